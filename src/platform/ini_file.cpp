#include "platform/ini_file.h"
#include "platform/atomic_file.h"
#include "platform/code_page_1252.h"
#include "platform/file_read.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int MaxValueLength = 749;

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedBlanks(QByteArrayView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// The file as it is, bytes and line ends and a leading UTF-8 byte-order mark alike: its lines are
// found in place (a line's text, then its own end: "\r\n", "\n", or for the last line "\r" or
// nothing), so a file costs its own size and nothing per line, and a write changes only the bytes
// of the lines it writes. The mark is no part of the first section name.
const QByteArray Utf8Bom = "\xEF\xBB\xBF";

// A section: the start of its "[name]" line, and its end (the next section line or the file's end).
struct Section {
    qsizetype start = -1, end = -1;
    bool found() const { return start >= 0; }
};

struct IniText {
    QByteArray bytes;
    qsizetype begin = 0; // the first line's start: after the byte-order mark
    // The first section of each name asked for, by the name as asked: a batch answers many reads
    // of a few sections, each of which would otherwise walk every section line of the file. Kept
    // in step with each change (apply).
    mutable QHash<QString, Section> sections;

    IniText() = default;
    explicit IniText(QByteArray content)
        : bytes(std::move(content)), begin(bytes.startsWith(Utf8Bom) ? Utf8Bom.size() : 0) {}
    qsizetype size() const { return bytes.size(); }
};

// A line's text is [start, textEnd), its end [textEnd, next).
struct Line {
    qsizetype start = -1, textEnd = -1, next = -1;
    bool found() const { return start >= 0; }
};

QByteArrayView textOf(const IniText& t, const Line& line) {
    return QByteArrayView(t.bytes).sliced(line.start, line.textEnd - line.start);
}

// The offset of the first `c` in [from, to), or `to`.
qsizetype find(const IniText& t, char c, qsizetype from, qsizetype to) {
    const void* found = std::memchr(t.bytes.constData() + from, c, size_t(to - from));
    return found ? static_cast<const char*>(found) - t.bytes.constData() : to;
}

Line lineAt(const IniText& t, qsizetype start) {
    const qsizetype lf = find(t, '\n', start, t.size());
    Line line{start, lf, std::min(lf + 1, t.size())};
    // The LF, and one CR before it (or at the very end of the file), are the line end.
    if (line.textEnd > start && t.bytes[line.textEnd - 1] == '\r')
        --line.textEnd;
    return line;
}

// A line "[name]", blanks allowed around: where it starts, where its "]" ends, and the name.
struct SectionLine {
    qsizetype start = -1, after = -1;
    QByteArrayView name;
};

// The first section line from `from` on. Found by its "[" (a line whose first byte but blanks it
// is), so that the lines between cost no more than a search for one byte, however many they are.
SectionLine nextSectionLine(const IniText& t, qsizetype from) {
    const char* data = t.bytes.constData();
    const qsizetype size = t.size();
    while (from < size) {
        const qsizetype open = find(t, '[', from, size);
        if (open == size)
            break;
        qsizetype start = open;
        while (start > t.begin && isBlank(data[start - 1]))
            --start;
        qsizetype close = open + 1;
        if (start == t.begin || data[start - 1] == '\n') {
            while (close < size && data[close] != ']' && data[close] != '\n')
                ++close;
            if (close < size && data[close] == ']')
                return {start, close + 1, trimmedBlanks(QByteArrayView(data + open + 1, close - open - 1))};
        }
        from = find(t, '\n', close, size) + 1; // no section line: on to the next line
    }
    return {};
}

// Each section of that name (`name` without blanks around it), until `visit` returns false.
template <typename Visit> void forEachSectionNamed(const IniText& t, QStringView name, Visit visit) {
    SectionLine line = nextSectionLine(t, t.begin);
    while (line.start >= 0) {
        const SectionLine next = nextSectionLine(t, line.after);
        if (sameNameIgnoringCase(line.name, name) &&
            !visit(Section{line.start, next.start >= 0 ? next.start : t.size()}))
            return;
        line = next;
    }
}

// The first section of that name, which is the one that counts.
Section firstSection(const IniText& t, const QString& name) {
    if (const auto known = t.sections.constFind(name); known != t.sections.cend())
        return *known;
    Section first;
    forEachSectionNamed(t, name, [&](const Section& section) {
        first = section;
        return false;
    });
    t.sections.insert(name, first);
    return first;
}

// Each "key=value" line of a section with its key (the line's start, and the key without blanks
// around), until `visit` returns false. Lines are walked byte by byte up to their "=", as keys
// are short, and skipped past it with a search for their end, as values may be long.
template <typename Visit> void forEachKey(const IniText& t, const Section& section, Visit visit) {
    const char* data = t.bytes.constData();
    const qsizetype to = section.end;
    for (qsizetype at = lineAt(t, section.start).next; at < to; ++at) {
        const qsizetype start = at;
        while (at < to && data[at] != '=' && data[at] != '\n')
            ++at;
        if (at == to || data[at] == '\n')
            continue;
        const QByteArrayView key = trimmedBlanks(QByteArrayView(data + start, at - start));
        if (!key.startsWith(';') && !visit(start, key)) // not a comment
            return;
        // The value: a few bytes looked at in turn, then a search, which costs more than a short
        // value but much less than a long one.
        for (const qsizetype near = std::min(to, at + 64); at < near && data[at] != '\n';)
            ++at;
        if (at < to && data[at] != '\n')
            at = find(t, '\n', at, to);
    }
}

struct Location {
    Section section; // the first of that name
    Line key;        // the key's first line within it
};

Location locate(const IniText& t, const QString& section, const QString& key) {
    Location loc{firstSection(t, section.trimmed()), {}};
    if (!loc.section.found())
        return loc;
    const QString wantedKey = key.trimmed();
    forEachKey(t, loc.section, [&](qsizetype start, QByteArrayView k) {
        if (k.size() != wantedKey.size() || !sameNameIgnoringCase(k, wantedKey)) // one byte a character
            return true;
        loc.key = lineAt(t, start);
        return false;
    });
    return loc;
}

// Where a line added at the end of a section goes: after its last line that is not blank (only
// blanks and tabs), or after its section line.
qsizetype afterLastEntry(const IniText& t, const Section& section) {
    const char* data = t.bytes.constData();
    const qsizetype first = lineAt(t, section.start).next;
    for (qsizetype at = section.end; at > first; --at) {
        const char c = data[at - 1];
        if (isBlank(c) || c == '\n' || (c == '\r' && (at == t.size() || data[at] == '\n')))
            continue; // a blank or a line end
        const void* lf = ::memrchr(data + first, '\n', size_t(at - first));
        return lineAt(t, lf ? static_cast<const char*>(lf) - data + 1 : first).next;
    }
    return first;
}

// The line end for the lines a write adds: the file's first one, LF when it has none. (The line
// with the first LF starts the file, as only the last line may end without one.)
QByteArray lineEndOf(const IniText& t) {
    const qsizetype lf = find(t, '\n', t.begin, t.size());
    return lf < t.size() && lf > t.begin && t.bytes[lf - 1] == '\r' ? "\r\n" : "\n";
}

// A change of the file: its bytes [at, at + length) replaced by `text`. Lines added (`addsLines`,
// each with its line end) give the line before them a line end if it had none: the file's line
// end, or LF after a lone CR at the end of the file, which a reader ends the line at just the same.
struct Splice {
    qsizetype at = 0, length = 0;
    QByteArray text;
    bool addsLines = false;
};

// The line end that the last line of `before` lacks, when lines are added after it.
QByteArray missingLineEnd(QByteArrayView before, qsizetype begin, const QByteArray& eol) {
    if (before.size() <= begin || before.back() == '\n')
        return {};
    return before.back() == '\r' ? QByteArray("\n") : eol;
}

// Splices at distinct places; at one place the lines added come before the line replaced there.
// One splice is made in place, so a write of one line does not copy the file; more are made in one
// pass. The known sections move with the bytes before them, or are forgotten when a line written
// may start one.
void apply(IniText& t, std::vector<Splice> splices) {
    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return std::pair(a.at, a.length > 0) < std::pair(b.at, b.length > 0);
    });
    const QByteArray eol = lineEndOf(t);
    std::vector<std::pair<qsizetype, qsizetype>> moved; // (splice's place, how far the bytes after it moved)
    moved.reserve(splices.size());
    if (splices.size() == 1) {
        Splice& s = splices.front();
        if (s.addsLines)
            s.text.prepend(missingLineEnd(QByteArrayView(t.bytes).first(s.at), t.begin, eol));
        // Room made ahead, for this write and many more: a reserve grows the block in place, where
        // an insertion at the end without room would copy the whole file into fresh memory.
        const qsizetype grows = s.text.size() - s.length;
        if (grows > 0 && t.bytes.capacity() - t.size() < grows)
            t.bytes.reserve(t.size() + grows + t.size() / 16 + 4096);
        t.bytes.replace(s.at, s.length, s.text);
        moved.emplace_back(s.at, s.text.size() - s.length);
    } else {
        qsizetype size = t.size();
        for (const Splice& s : splices)
            size += s.text.size() - s.length + (s.addsLines ? 2 : 0);
        QByteArray out;
        out.reserve(size);
        qsizetype from = 0;
        for (const Splice& s : splices) {
            out.append(QByteArrayView(t.bytes).sliced(from, s.at - from));
            if (s.addsLines)
                out += missingLineEnd(out, t.begin, eol);
            out += s.text;
            from = s.at + s.length;
            moved.emplace_back(s.at, out.size() - from);
        }
        out.append(QByteArrayView(t.bytes).sliced(from));
        t.bytes = std::move(out);
    }
    if (std::any_of(splices.cbegin(), splices.cend(), [](const Splice& s) { return s.text.contains('['); })) {
        t.sections.clear();
        return;
    }
    // A line added at a section's line goes before it: the section moves, the one before ends later.
    const auto movedTo = [&](qsizetype offset) {
        const auto after = std::upper_bound(moved.cbegin(), moved.cend(), offset,
                                            [](qsizetype o, const auto& m) { return o < m.first; });
        return after == moved.cbegin() ? offset : offset + std::prev(after)->second;
    };
    for (Section& section : t.sections)
        if (section.found())
            section = {movedTo(section.start), movedTo(section.end)};
}

QByteArray readAll(const QString& path, QString* error = nullptr) {
    return readRegularFile(path, MaxIniFileSize, error);
}

IniWriteFailureHandler& failureHandler() {
    static IniWriteFailureHandler handler;
    return handler;
}

// Reads the file for a write; false (reported) when it exists but cannot be read, which leaves it
// alone rather than replacing it by a fragment.
bool readForWrite(const QString& filePath, QByteArray& content) {
    QString error;
    content = readAll(filePath, &error);
    if (error.isEmpty())
        return true;
    if (failureHandler())
        failureHandler()(
            filePath,
            QStringLiteral("\"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(filePath), error));
    return false;
}

// A file larger than the bound is never written: it could not be read back.
bool replaceReported(const QString& filePath, const QByteArray& content) {
    QString error;
    if (content.size() > MaxIniFileSize)
        error = QStringLiteral("\"%1\" cannot be written: it would be larger than %2 MB")
                    .arg(QDir::toNativeSeparators(filePath))
                    .arg(MaxIniFileSize >> 20);
    else if (replaceFileContents(filePath, content, &error))
        return true;
    if (failureHandler())
        failureHandler()(filePath, error);
    return false;
}

// The value of a "key=value" line as a reader sees it: blanks around dropped, then one pair of
// enclosing quotes.
QByteArrayView valueOf(QByteArrayView line) {
    QByteArrayView value = trimmedBlanks(line.sliced(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

// Sets `key` of `section` to `entryValue` (as it goes into the file), adding the key at the
// section's end, and the section at the file's end, when missing.
void setEntry(IniText& t, const QString& section, const QString& key, const QByteArray& entryValue) {
    const QByteArray entry = toBytes(key.toUpper()) + '=' + entryValue;
    const Location loc = locate(t, section, key);
    if (loc.key.found())
        return apply(t, {{loc.key.start, loc.key.textEnd - loc.key.start, entry}});
    const QByteArray eol = lineEndOf(t);
    if (loc.section.found())
        return apply(t, {{afterLastEntry(t, loc.section), 0, entry + eol, true}});
    apply(t, {{t.size(), 0, '[' + toBytes(section) + ']' + eol + entry + eol, true}});
}

// The lines of a text split at CR LF or any other line break, an empty text being one empty line.
QStringList linesOf(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

// The number n of a continuation key "<key>.<n>" (n written plainly, 2 or more), or 0 for any
// other key. `stem` is the text's key without blanks around it.
int continuationNumber(QByteArrayView lineKey, const QString& stem) {
    if (lineKey.size() <= stem.size() + 1 || lineKey[stem.size()] != '.' ||
        !sameNameIgnoringCase(lineKey.first(stem.size()), stem))
        return 0;
    const QByteArrayView digits = lineKey.sliced(stem.size() + 1);
    if (digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return 0;
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    return isNumber && number >= 2 ? number : 0;
}

// Where a text's keys stand, found in one pass: its section is the first of that name, as for
// ReadIni, and in it the first line of each key counts; continuation lines of every section of
// that name are listed too, for a write to remove the ones no longer needed.
struct TextLocation {
    Section section;
    Line key;
    QHash<int, Line> lineOfNumber;             // continuation number -> its line in the text's section
    QList<std::pair<Line, int>> continuations; // (line, number) in every section of that name
};

TextLocation locateText(const IniText& t, const QString& section, const QString& key) {
    TextLocation loc;
    const QString stem = key.trimmed();
    forEachSectionNamed(t, section.trimmed(), [&](const Section& named) {
        const bool first = !loc.section.found();
        if (first)
            loc.section = named;
        forEachKey(t, named, [&](qsizetype start, QByteArrayView k) {
            if (const int number = continuationNumber(k, stem)) {
                const Line line = lineAt(t, start);
                loc.continuations.append({line, number});
                if (first && !loc.lineOfNumber.contains(number))
                    loc.lineOfNumber.insert(number, line);
            } else if (first && !loc.key.found() && sameNameIgnoringCase(k, stem)) {
                loc.key = lineAt(t, start);
            }
            return true;
        });
        return true;
    });
    return loc;
}

// A line that a reader would change (blanks at an edge, a pair of enclosing quotes) goes inside
// double quotes, which the reader drops again; any other line is stored as it is.
QByteArray storedLine(const QByteArray& line) {
    if (line.isEmpty())
        return line;
    const bool edgeBlank = isBlank(line.front()) || isBlank(line.back());
    const bool enclosed =
        line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front();
    return edgeBlank || enclosed ? '"' + line + '"' : line;
}

// Writes a text's keys: the first line in the key, further lines in "<Key>.2", ... in one pass
// over the file, however many lines the text has.
void setText(IniText& t, const QString& section, const QString& key, const QStringList& lines) {
    const TextLocation loc = locateText(t, section, key);
    const QByteArray eol = lineEndOf(t);

    // Key names as WriteIni writes them: "<KEY>", then "<KEY>.2", ... (made once, not per line).
    const QByteArray firstKey = toBytes(key.toUpper()) + '=';
    const QByteArray continuationStem = toBytes(key.trimmed().toUpper()) + '.';
    const auto entry = [&](int number) {
        const QByteArray value = storedLine(toBytes(lines[number - 1]));
        return number == 1 ? firstKey + value : continuationStem + QByteArray::number(number) + '=' + value;
    };
    // Keys already in the file are replaced in place; a missing one goes after the key numbered
    // before it (the first key at the section's end, or in a new section at the file's end).
    std::vector<Splice> splices;
    std::map<qsizetype, QByteArray> added; // the lines added at each place, in order
    qsizetype previous = t.size();
    const auto replace = [&](const Line& line, QByteArray text) {
        splices.push_back({line.start, line.textEnd - line.start, std::move(text)});
        previous = line.next;
    };
    const auto add = [&](const QByteArray& text) { added[previous] += text + eol; };
    if (loc.key.found()) {
        replace(loc.key, entry(1));
    } else if (loc.section.found()) {
        previous = afterLastEntry(t, loc.section);
        add(entry(1));
    } else {
        add('[' + toBytes(section) + ']');
        add(entry(1));
    }
    for (int number = 2; number <= lines.size(); ++number) {
        if (const auto line = loc.lineOfNumber.constFind(number); line != loc.lineOfNumber.cend())
            replace(*line, entry(number));
        else
            add(entry(number));
    }
    // Continuation keys beyond the last line go (whatever their number, so no stale line can
    // come back when the text grows again).
    for (const auto& [line, number] : loc.continuations)
        if (number > lines.size())
            splices.push_back({line.start, line.next - line.start, {}});
    for (auto& [at, text] : added)
        splices.push_back({at, 0, std::move(text), true});
    apply(t, std::move(splices));
}

// A batch open on a file (IniBatch): the file as it read it, and as the batch's writes left it.
struct Batch {
    int depth = 0;
    QByteArray original;
    QString readError; // the file is there but could not be read
    // `original` with the batch's writes applied: its bytes are shared with `original` until the
    // first write, which copies them once and is then made in place like every later one.
    std::optional<IniText> view;
    std::vector<std::function<void(IniText&)>> edits;
};

IniText& viewOf(Batch& batch) {
    if (!batch.view)
        batch.view.emplace(batch.original);
    return *batch.view;
}

// By path as given; std::map keeps each batch in place while others open.
std::map<QString, Batch>& batches() {
    static std::map<QString, Batch> open;
    return open;
}

Batch* openBatch(const QString& filePath) {
    auto& open = batches();
    if (open.empty())
        return nullptr;
    const auto batch = open.find(filePath);
    return batch == open.end() ? nullptr : &batch->second;
}

// `read` of the file as a reader sees it: the open batch's view, or else the file as it stands now.
template <typename Read> auto readText(const QString& filePath, Read read) {
    if (Batch* batch = openBatch(filePath))
        return read(std::as_const(viewOf(*batch)));
    return read(IniText(readAll(filePath)));
}

// One write: read, edit, replace; in a batch, the edit is applied to the batch's view and kept
// for its replacement (a file the batch could not read keeps its view, as a write would fail).
bool edit(const QString& filePath, std::function<void(IniText&)> change) {
    if (Batch* batch = openBatch(filePath)) {
        if (batch->readError.isEmpty())
            change(viewOf(*batch));
        batch->edits.push_back(std::move(change));
        return true;
    }
    QByteArray content;
    if (!readForWrite(filePath, content))
        return false;
    IniText t(std::move(content));
    change(t);
    return replaceReported(filePath, t.bytes);
}

// The end of the outermost batch: one replacement with every write of it. A file that changed
// meanwhile gets the writes applied to it as it stands now, as separate writes would have.
void commit(const QString& filePath, Batch& batch) {
    if (batch.edits.empty())
        return;
    QByteArray current;
    if (!readForWrite(filePath, current))
        return;
    if (batch.readError.isEmpty() && current == batch.original) {
        current.clear(); // only the view is written: the bytes read are let go first
        batch.original.clear();
        replaceReported(filePath, batch.view->bytes);
        return;
    }
    IniText t(std::move(current));
    for (const auto& change : batch.edits)
        change(t);
    replaceReported(filePath, t.bytes);
}

} // namespace

namespace {
// The value's bytes as a reader sees them, at most `cap` of them.
QByteArray valueBytes(const QString& section, const QString& key, const QString& filePath, qsizetype cap) {
    return readText(filePath, [&](const IniText& t) {
        const Location loc = locate(t, section, key);
        if (!loc.key.found())
            return QByteArray();
        const QByteArrayView value = valueOf(textOf(t, loc.key));
        return value.first(std::min(value.size(), cap)).toByteArray();
    });
}
} // namespace

QString ReadIni(const QString& section, const QString& key, const QString& filePath) {
    return fromBytes(valueBytes(section, key, filePath, MaxValueLength));
}

QByteArray readIniBytes(const QString& section, const QString& key, const QString& filePath) {
    return valueBytes(section, key, filePath, std::numeric_limits<qsizetype>::max());
}

void setIniWriteFailureHandler(IniWriteFailureHandler handler) {
    failureHandler() = std::move(handler);
}

bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath) {
    return writeIniBytes(section, key, toBytes(value), filePath);
}

bool writeIniBytes(const QString& section, const QString& key, const QByteArray& value,
                   const QString& filePath) {
    const auto lineBreak =
        std::find_if(value.cbegin(), value.cend(), [](char c) { return c == '\r' || c == '\n'; });
    return edit(filePath, [section, key, entryValue = value.first(lineBreak - value.cbegin())](IniText& t) {
        setEntry(t, section, key, entryValue);
    });
}

QString readIniText(const QString& section, const QString& key, const QString& filePath) {
    return readText(filePath, [&](const IniText& t) {
        const TextLocation loc = locateText(t, section, key);
        if (!loc.key.found())
            return QString();
        QByteArray text = valueOf(textOf(t, loc.key)).toByteArray();
        for (int number = 2;; ++number) {
            const auto line = loc.lineOfNumber.constFind(number);
            if (line == loc.lineOfNumber.cend())
                break;
            text += "\r\n";
            text += valueOf(textOf(t, *line));
        }
        return fromBytes(text);
    });
}

bool writeIniText(const QString& section, const QString& key, const QString& text, const QString& filePath) {
    return edit(filePath,
                [section, key, lines = linesOf(text)](IniText& t) { setText(t, section, key, lines); });
}

IniBatch::IniBatch(QString filePath) : m_filePath(std::move(filePath)) {
    Batch& batch = batches()[m_filePath];
    if (batch.depth++ > 0)
        return;
    batch.original = readAll(m_filePath, &batch.readError);
}

IniBatch::~IniBatch() {
    const auto batch = batches().find(m_filePath);
    if (--batch->second.depth > 0)
        return;
    // Closed before the replacement: a failure reported from it meets no batch.
    Batch done = std::move(batch->second);
    batches().erase(batch);
    commit(m_filePath, done);
}
