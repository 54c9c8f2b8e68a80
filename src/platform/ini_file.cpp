#include "platform/ini_file.h"
#include "platform/atomic_file.h"
#include "platform/code_page_1252.h"
#include "platform/file_read.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <algorithm>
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

// Lines are looked at in place: every read or write walks the whole file, whose lines may be long.
QByteArrayView trimmedBlanks(QByteArrayView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// The file as lines: each line's text as a reader sees it, and its own line end kept byte for byte
// ("\r\n", "\n", or for the last line "\r" or nothing), so a write changes only the lines it
// writes. A leading UTF-8 byte-order mark is kept aside: it is no part of the first section name.
struct Line {
    QByteArray text;
    QByteArray end;
};

struct IniText {
    QByteArray bom;
    QList<Line> lines;
    QByteArray eol = "\n"; // for the lines a write adds: the file's first line end
};

const QByteArray Utf8Bom = "\xEF\xBB\xBF";

// The line end for the lines a write adds: the first one of the file, LF when it has none.
void takeLineEnd(IniText& t) {
    const auto first = std::find_if(t.lines.cbegin(), t.lines.cend(),
                                    [](const Line& line) { return line.end.endsWith('\n'); });
    t.eol = first == t.lines.cend() ? QByteArray("\n") : first->end;
}

IniText split(const QByteArray& content) {
    IniText t;
    qsizetype at = 0;
    if (content.startsWith(Utf8Bom)) {
        t.bom = Utf8Bom;
        at = Utf8Bom.size();
    }
    while (at < content.size()) {
        const qsizetype lf = content.indexOf('\n', at);
        const qsizetype next = lf < 0 ? content.size() : lf + 1;
        // The LF, and one CR before it (or at the very end of the file), are the line end.
        qsizetype textEnd = lf < 0 ? next : lf;
        if (textEnd > at && content[textEnd - 1] == '\r')
            --textEnd;
        t.lines.append(Line{content.mid(at, textEnd - at), content.mid(textEnd, next - textEnd)});
        at = next;
    }
    takeLineEnd(t);
    return t;
}

// "[name]" with blanks allowed around: the name, or nothing for another kind of line.
std::optional<QByteArrayView> sectionName(QByteArrayView line) {
    const QByteArrayView t = trimmedBlanks(line);
    if (t.size() < 2 || t[0] != '[')
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmedBlanks(t.sliced(1, close - 1));
}

// `b` without blanks around it, as the callers give it.
bool sameName(QByteArrayView a, QStringView b) {
    return sameNameIgnoringCase(a, b);
}

// The key of a "key=value" line, if it is one.
std::optional<QByteArrayView> keyOf(QByteArrayView line) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || trimmedBlanks(line).startsWith(';'))
        return std::nullopt;
    return trimmedBlanks(line.first(eq));
}

struct Location {
    int sectionLine = -1;   // the "[section]" line
    int keyLine = -1;       // the key's line within it
    int lastEntryLine = -1; // the last non-blank line of the section
};

Location locate(const IniText& t, const QString& section, const QString& key) {
    Location loc;
    const QString wantedSection = section.trimmed(), wantedKey = key.trimmed();
    bool inSection = false;
    for (int i = 0; i < t.lines.size(); ++i) {
        if (auto name = sectionName(t.lines[i].text)) {
            if (loc.sectionLine >= 0)
                break; // the first section of that name is the one that counts
            inSection = sameName(*name, wantedSection);
            if (inSection) {
                loc.sectionLine = i;
                loc.lastEntryLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmedBlanks(t.lines[i].text).isEmpty())
            loc.lastEntryLine = i;
        if (loc.keyLine < 0) {
            if (auto k = keyOf(t.lines[i].text); k && sameName(*k, wantedKey))
                loc.keyLine = i;
        }
    }
    return loc;
}

// Far above any real settings file (a stored message of 10 MB still opens), far below what would
// exhaust memory.
constexpr qint64 MaxFileSize = qint64(256) << 20;

QByteArray readAll(const QString& path, QString* error = nullptr) {
    return readRegularFile(path, MaxFileSize, error);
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

bool replaceReported(const QString& filePath, const QByteArray& content) {
    QString error;
    if (replaceFileContents(filePath, content, &error))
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

// A line is added after line `at - 1`: that line gets a line end if it had none (a lone CR at
// the end of the file becomes CR LF, which a reader ends the line at just the same).
void insertLine(IniText& t, int at, const QByteArray& text) {
    if (at > 0) {
        QByteArray& before = t.lines[at - 1].end;
        if (before.isEmpty())
            before = t.eol;
        else if (before == "\r")
            before = "\r\n";
    }
    t.lines.insert(at, Line{text, t.eol});
}

// Sets `key` of `section` to `entryValue` (as it goes into the file), creating the key after
// `afterLine` (or at the section's end) and the section when missing; returns the key's line.
int setEntry(IniText& t, const QString& section, const QString& key, const QByteArray& entryValue,
             int afterLine = -1) {
    const QByteArray entry = toBytes(key.toUpper()) + '=' + entryValue;
    const Location loc = locate(t, section, key);
    if (loc.keyLine >= 0) {
        t.lines[loc.keyLine].text = entry;
        return loc.keyLine;
    }
    if (loc.sectionLine >= 0) {
        const int at = (afterLine >= 0 ? afterLine : loc.lastEntryLine) + 1;
        insertLine(t, at, entry);
        return at;
    }
    insertLine(t, int(t.lines.size()), '[' + toBytes(section) + ']');
    insertLine(t, int(t.lines.size()), entry);
    return int(t.lines.size()) - 1;
}

QByteArray joined(const IniText& t) {
    qsizetype size = t.bom.size();
    for (const Line& line : t.lines)
        size += line.text.size() + line.end.size();
    QByteArray out;
    out.reserve(size);
    out += t.bom;
    for (const Line& line : t.lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The lines of a text split at CR LF, CR or LF, an empty text being one empty line.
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
        !sameName(lineKey.first(stem.size()), stem))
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
    int sectionLine = -1;
    int lastEntryLine = -1;
    int keyLine = -1;
    QHash<int, int> lineOfNumber;             // continuation number -> its line in the text's section
    QList<std::pair<int, int>> continuations; // (line, number) in every section of that name
};

TextLocation locateText(const IniText& t, const QString& section, const QString& key) {
    TextLocation loc;
    const QString stem = key.trimmed(), wantedSection = section.trimmed();
    bool inSection = false, inFirst = false;
    for (int i = 0; i < t.lines.size(); ++i) {
        const QByteArray& text = t.lines[i].text;
        if (auto name = sectionName(text)) {
            inSection = sameName(*name, wantedSection);
            inFirst = inSection && loc.sectionLine < 0;
            if (inFirst) {
                loc.sectionLine = i;
                loc.lastEntryLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (inFirst && !trimmedBlanks(text).isEmpty())
            loc.lastEntryLine = i;
        const auto k = keyOf(text);
        if (!k)
            continue;
        if (const int number = continuationNumber(*k, stem)) {
            loc.continuations.append({i, number});
            if (inFirst && !loc.lineOfNumber.contains(number))
                loc.lineOfNumber.insert(number, i);
        } else if (inFirst && loc.keyLine < 0 && sameName(*k, stem)) {
            loc.keyLine = i;
        }
    }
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

// The file with a text's keys written: the first line in the key, further lines in "<Key>.2", ...
IniText withText(IniText t, const QString& section, const QString& key, const QStringList& lines) {
    const TextLocation loc = locateText(t, section, key);

    // Key names as WriteIni writes them: "<KEY>", then "<KEY>.2", ... (made once, not per line).
    const QByteArray firstKey = toBytes(key.toUpper()) + '=';
    const QByteArray continuationStem = toBytes(key.trimmed().toUpper()) + '.';
    const auto entry = [&](int number) {
        const QByteArray value = storedLine(toBytes(lines[number - 1]));
        return number == 1 ? firstKey + value : continuationStem + QByteArray::number(number) + '=' + value;
    };
    // Keys already in the file are replaced in place; a missing one goes after the key numbered
    // before it (the first key at the section's end, or in a new section at the file's end).
    QHash<int, QList<QByteArray>> addedAfter;
    QList<QByteArray> addedAtEnd;
    int previous = -1;
    const auto add = [&](QByteArray line) {
        (previous < 0 ? addedAtEnd : addedAfter[previous]).append(std::move(line));
    };
    if (loc.keyLine >= 0) {
        t.lines[loc.keyLine].text = entry(1);
        previous = loc.keyLine;
    } else if (loc.sectionLine >= 0) {
        previous = loc.lastEntryLine;
        add(entry(1));
    } else {
        add('[' + toBytes(section) + ']');
        add(entry(1));
    }
    for (int number = 2; number <= lines.size(); ++number) {
        if (const auto line = loc.lineOfNumber.constFind(number); line != loc.lineOfNumber.cend()) {
            t.lines[*line].text = entry(number);
            previous = *line;
        } else {
            add(entry(number));
        }
    }
    // Continuation keys beyond the last line go (whatever their number, so no stale line can
    // come back when the text grows again).
    std::vector<bool> removed(t.lines.size());
    for (const auto& [line, number] : loc.continuations)
        removed[line] = number > lines.size();

    IniText out;
    out.bom = t.bom;
    out.eol = t.eol;
    out.lines.reserve(t.lines.size() + lines.size() + 1);
    const auto append = [&](const QList<QByteArray>& added) {
        for (const QByteArray& line : added)
            insertLine(out, int(out.lines.size()), line);
    };
    for (int i = 0; i < t.lines.size(); ++i) {
        if (!removed[i])
            out.lines.append(std::move(t.lines[i]));
        if (const auto added = addedAfter.constFind(i); added != addedAfter.cend())
            append(*added);
    }
    append(addedAtEnd);
    return out;
}

// A batch open on a file (IniBatch): the file as it read it, and as the batch's writes left it.
struct Batch {
    int depth = 0;
    QByteArray original;
    QString readError; // the file is there but could not be read
    // `original` as lines with the batch's writes applied, split once when a read or write asks:
    // each later read or write is a walk over these lines, not a new split and join of the file.
    std::optional<IniText> view;
    std::vector<std::function<void(IniText&)>> edits;
};

IniText& viewOf(Batch& batch) {
    if (!batch.view)
        batch.view = split(batch.original);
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
    return read(split(readAll(filePath)));
}

// One write: read, edit, replace; in a batch, the edit is applied to the batch's view and kept
// for its replacement (a file the batch could not read keeps its view, as a write would fail).
bool edit(const QString& filePath, std::function<void(IniText&)> change) {
    if (Batch* batch = openBatch(filePath)) {
        if (batch->readError.isEmpty()) {
            IniText& view = viewOf(*batch);
            change(view);
            takeLineEnd(view); // as the next write would find it in the file this one left
        }
        batch->edits.push_back(std::move(change));
        return true;
    }
    QByteArray content;
    if (!readForWrite(filePath, content))
        return false;
    IniText t = split(content);
    change(t);
    return replaceReported(filePath, joined(t));
}

// The end of the outermost batch: one replacement with every write of it. A file that changed
// meanwhile gets the writes applied to it as it stands now, as separate writes would have.
void commit(const QString& filePath, const Batch& batch) {
    if (batch.edits.empty())
        return;
    QByteArray current;
    if (!readForWrite(filePath, current))
        return;
    if (batch.readError.isEmpty() && current == batch.original) {
        replaceReported(filePath, joined(*batch.view));
        return;
    }
    for (const auto& change : batch.edits) {
        IniText t = split(current);
        change(t);
        current = joined(t);
    }
    replaceReported(filePath, current);
}

} // namespace

namespace {
// The value's bytes as a reader sees them, at most `cap` of them.
QByteArray valueBytes(const QString& section, const QString& key, const QString& filePath, qsizetype cap) {
    return readText(filePath, [&](const IniText& t) {
        const Location loc = locate(t, section, key);
        if (loc.keyLine < 0)
            return QByteArray();
        const QByteArrayView value = valueOf(t.lines[loc.keyLine].text);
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
        if (loc.keyLine < 0)
            return QString();
        QByteArray text = valueOf(t.lines[loc.keyLine].text).toByteArray();
        for (int number = 2;; ++number) {
            const auto line = loc.lineOfNumber.constFind(number);
            if (line == loc.lineOfNumber.cend())
                break;
            text += "\r\n";
            text += valueOf(t.lines[*line].text);
        }
        return fromBytes(text);
    });
}

bool writeIniText(const QString& section, const QString& key, const QString& text, const QString& filePath) {
    return edit(filePath, [section, key, lines = linesOf(text)](IniText& t) {
        t = withText(std::move(t), section, key, lines);
    });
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
    const Batch done = std::move(batch->second);
    batches().erase(batch);
    commit(m_filePath, done);
}
