#!/usr/bin/env bash
# Fails when a source under src/ includes a header from a folder that its line in the allowed list
# does not name, or a header that its line names with "!" (a header of an allowed folder that the
# folder still may not include), and says which file, which line and which include.
# Usage: check_layering.sh <src folder> <allowed list>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <src folder> <allowed list>" >&2; exit 2; }
src=$(cd "$1" && pwd -P)
list=$2

declare -A may=() mayNot=()
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    [[ $line =~ ^[[:space:]]*$ ]] && continue
    if [[ ! $line =~ ^[[:space:]]*([A-Za-z0-9_]+)[[:space:]]*:(.*)$ ]]; then
        echo "$list: cannot read the line '$line'" >&2
        exit 2
    fi
    folder=${BASH_REMATCH[1]}
    read -r -a targets <<<"${BASH_REMATCH[2]}"
    may[$folder]=" "
    mayNot[$folder]=" "
    for target in ${targets[@]+"${targets[@]}"}; do
        if [[ $target == !* ]]; then
            mayNot[$folder]+="${target#!} "
        else
            may[$folder]+="$target "
        fi
    done
done <"$list"

bad=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    if [ -z "${may[$folder]+set}" ]; then
        echo "src/$folder/: has no line in $list (say which folders it may include)"
        bad=$((bad + 1))
    fi
done

# Sets `to` to the folder under src/ that an include names and `header` to its path under src/, or
# both to nothing for a header from outside (Qt, the system).
target_folder() { # <including file> <include text>
    local path
    to=
    header=
    if [ -f "${1%/*}/$2" ]; then
        path=${1%/*}/$2
    else
        path=$src/$2
    fi
    if [[ $2 == *..* ]]; then path=$(realpath -m -- "$path"); fi
    path=${path#"$src"/}
    case $path in
    /* | ../* | */../*) return 0 ;;
    */*) ;;
    *) return 0 ;;
    esac
    # A folder still to be written counts once it has its line in the list.
    if [ -d "$src/${path%%/*}" ] || [ -n "${may[${path%%/*}]+set}" ]; then
        to=${path%%/*}
        header=$path
    fi
}

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    lineno=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
    inc=${BASH_REMATCH[1]}
    rel=${file#"$src"/}
    from=${rel%%/*}
    [ "$from" != "$rel" ] || continue
    target_folder "$file" "$inc"
    if [ -z "$to" ] || [ "$to" = "$from" ]; then continue; fi
    if [[ ${mayNot[$from]-} == *" $header "* ]]; then
        echo "src/$rel:$lineno: $text"
        echo "    $from may not include $header"
        bad=$((bad + 1))
        continue
    fi
    allowed=${may[$from]-}
    [[ $allowed == *" * "* || $allowed == *" $to "* ]] && continue
    [ -n "${may[$from]+set}" ] || continue # already reported above
    echo "src/$rel:$lineno: $text"
    read -r -a targets <<<"$allowed"
    echo "    $from may not include $to (it may include: ${targets[*]:-nothing but itself})"
    bad=$((bad + 1))
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$src" \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' | sort -t: -k1,1 -k2,2n)

if [ "$bad" -gt 0 ]; then
    echo "$bad layering fault(s); the allowed arrows are in $list"
    exit 1
fi
echo "layering: every include under src/ follows $list"
