#!/bin/sh
# Runs a test in a private network namespace that holds nothing but loopback.
#   netns_run.sh --probe               exit 0 when namespaces can be made here
#   netns_run.sh [--broadcast] CMD...  run CMD inside one; --broadcast also routes
#                                      255.255.255.255 to loopback and lifts the loopback-only guard
set -eu
if [ "$(id -u)" -eq 0 ]; then UNSHARE="unshare -n"; else UNSHARE="unshare -rn"; fi
if [ "${1:-}" = "--probe" ]; then
  exec $UNSHARE sh -c 'ip link set lo up'
fi
broadcast=0
if [ "${1:-}" = "--broadcast" ]; then broadcast=1; shift; fi
exec $UNSHARE sh -c '
  set -eu
  ip link set lo up
  if [ "$1" = 1 ]; then
    # Only loopback may be here before the guard is lifted.
    others=$(ip -o link show | grep -v ": lo:" || true)
    if [ -n "$others" ]; then echo "namespace holds more than loopback: $others" >&2; exit 1; fi
    ip route add broadcast 255.255.255.255 dev lo table local src 127.0.0.1
    unset PELLIX_LOOPBACK_ONLY
  fi
  shift
  exec "$@"
' sh "$broadcast" "$@"
