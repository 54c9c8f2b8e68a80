#include "platform/ini_file.h"
#include "platform/atomic_file.h"
#include "platform/latin1.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace {

constexpr int MaxValueLength = 749;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(const QByteArray& s) {
    int b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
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

IniText split(const QByteArray& content) {
    IniText t;
    qsizetype at = 0;
    if (content.startsWith(Utf8Bom)) {
        t.bom = Utf8Bom;
        at = Utf8Bom.size();
    }
    bool eolFound = false;
    while (at < content.size()) {
        const qsizetype lf = content.indexOf('\n', at);
        const qsizetype next = lf < 0 ? content.size() : lf + 1;
        // The LF, and one CR before it (or at the very end of the file), are the line end.
        qsizetype textEnd = lf < 0 ? next : lf;
        if (textEnd > at && content[textEnd - 1] == '\r')
            --textEnd;
        Line line{content.mid(at, textEnd - at), content.mid(textEnd, next - textEnd)};
        if (!eolFound && line.end.endsWith('\n')) {
            t.eol = line.end;
            eolFound = true;
        }
        t.lines.append(std::move(line));
        at = next;
    }
    return t;
}

// "[name]" with blanks allowed around: the name, or nothing for another kind of line.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArray t = trimmedBlanks(line);
    if (t.size() < 2 || t[0] != '[')
        return std::nullopt;
    const int close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmedBlanks(t.mid(1, close - 1));
}

bool sameName(const QByteArray& a, const QString& b) {
    return fromBytes(a).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, if it is one.
std::optional<QByteArray> keyOf(const QByteArray& line) {
    const int eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QByteArray t = trimmedBlanks(line);
    if (t.startsWith(';'))
        return std::nullopt;
    return trimmedBlanks(line.left(eq));
}

struct Location {
    int sectionLine = -1;   // the "[section]" line
    int keyLine = -1;       // the key's line within it
    int lastEntryLine = -1; // the last non-blank line of the section
};

Location locate(const IniText& t, const QString& section, const QString& key) {
    Location loc;
    bool inSection = false;
    for (int i = 0; i < t.lines.size(); ++i) {
        if (auto name = sectionName(t.lines[i].text)) {
            if (loc.sectionLine >= 0)
                break; // the first section of that name is the one that counts
            inSection = sameName(*name, section);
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
            if (auto k = keyOf(t.lines[i].text); k && sameName(*k, key))
                loc.keyLine = i;
        }
    }
    return loc;
}

QByteArray readAll(const QString& path, QString* error = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error && f.exists())
            *error = f.errorString();
        return {};
    }
    const QByteArray content = f.readAll();
    if (error && f.error() != QFileDevice::NoError)
        *error = f.errorString();
    return content;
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
QByteArray valueOf(const QByteArray& line) {
    QByteArray value = trimmedBlanks(line.mid(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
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
    QByteArray out = t.bom;
    for (const Line& line : t.lines)
        out += line.text + line.end;
    return out;
}

QString firstLineOf(const QString& value) {
    QString cut = value;
    const qsizetype lineBreak = cut.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineBreak >= 0)
        cut.truncate(lineBreak);
    return cut;
}

QString continuationKey(const QString& key, int number) {
    return key + QLatin1Char('.') + QString::number(number);
}

// A further line that a reader would change (blanks at an edge, a pair of enclosing quotes)
// goes inside double quotes, which the reader drops again.
QByteArray storedLine(const QByteArray& line) {
    if (line.isEmpty())
        return line;
    const bool edgeBlank = isBlank(line.front()) || isBlank(line.back());
    const bool enclosed =
        line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front();
    return edgeBlank || enclosed ? '"' + line + '"' : line;
}

} // namespace

QString ReadIni(const QString& section, const QString& key, const QString& filePath) {
    const IniText t = split(readAll(filePath));
    const Location loc = locate(t, section, key);
    if (loc.keyLine < 0)
        return {};
    return fromBytes(valueOf(t.lines[loc.keyLine].text).left(MaxValueLength));
}

void setIniWriteFailureHandler(IniWriteFailureHandler handler) {
    failureHandler() = std::move(handler);
}

bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath) {
    QByteArray content;
    if (!readForWrite(filePath, content))
        return false;
    IniText t = split(content);
    setEntry(t, section, key, toBytes(firstLineOf(value)));
    return replaceReported(filePath, joined(t));
}

QString readIniText(const QString& section, const QString& key, const QString& filePath) {
    const IniText t = split(readAll(filePath));
    Location loc = locate(t, section, key);
    if (loc.keyLine < 0)
        return {};
    QByteArray text = valueOf(t.lines[loc.keyLine].text);
    for (int number = 2;; ++number) {
        loc = locate(t, section, continuationKey(key, number));
        if (loc.keyLine < 0)
            break;
        text += "\r\n" + valueOf(t.lines[loc.keyLine].text);
    }
    return fromBytes(text);
}

bool writeIniText(const QString& section, const QString& key, const QString& text, const QString& filePath) {
    QByteArray content;
    if (!readForWrite(filePath, content))
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    IniText t = split(content);
    int line = setEntry(t, section, key, toBytes(lines.front()));
    for (int number = 2; number <= lines.size(); ++number)
        line =
            setEntry(t, section, continuationKey(key, number), storedLine(toBytes(lines[number - 1])), line);

    // Continuation keys beyond the last line go (whatever their number, so no stale line can
    // come back when the text grows again).
    const QByteArray prefix = toBytes(key.trimmed()).toLower() + '.';
    bool inSection = false;
    for (int i = 0; i < t.lines.size();) {
        if (auto name = sectionName(t.lines[i].text)) {
            inSection = sameName(*name, section);
            ++i;
            continue;
        }
        if (inSection) {
            if (auto k = keyOf(t.lines[i].text); k && k->toLower().startsWith(prefix)) {
                const QByteArray rest = k->mid(prefix.size());
                bool isNumber = false;
                const int number = rest.toInt(&isNumber);
                if (isNumber && rest == QByteArray::number(number) && number > lines.size()) {
                    t.lines.removeAt(i);
                    continue;
                }
            }
        }
        ++i;
    }
    return replaceReported(filePath, joined(t));
}
