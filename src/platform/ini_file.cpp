#include "platform/ini_file.h"
#include "platform/atomic_file.h"
#include "platform/latin1.h"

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

// The file's lines without their line ends, and the line end it uses.
struct IniText {
    QList<QByteArray> lines;
    QByteArray eol = "\n";
    bool endsWithNewline = true;
};

IniText split(const QByteArray& content) {
    IniText t;
    if (content.contains("\r\n"))
        t.eol = "\r\n";
    if (content.isEmpty())
        return t;
    t.endsWithNewline = content.endsWith('\n');
    t.lines = content.split('\n');
    if (t.endsWithNewline)
        t.lines.removeLast();
    for (QByteArray& line : t.lines)
        if (line.endsWith('\r'))
            line.chop(1);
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
        if (auto name = sectionName(t.lines[i])) {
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
        if (!trimmedBlanks(t.lines[i]).isEmpty())
            loc.lastEntryLine = i;
        if (loc.keyLine < 0) {
            if (auto k = keyOf(t.lines[i]); k && sameName(*k, key))
                loc.keyLine = i;
        }
    }
    return loc;
}

QByteArray readAll(const QString& path, bool* ok = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = !f.exists();
        return {};
    }
    const QByteArray content = f.readAll();
    if (ok)
        *ok = f.error() == QFileDevice::NoError;
    return content;
}

// The value of a "key=value" line as a reader sees it: blanks around dropped, then one pair of
// enclosing quotes.
QByteArray valueOf(const QByteArray& line) {
    QByteArray value = trimmedBlanks(line.mid(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Sets `key` of `section` to `entryValue` (as it goes into the file), creating the key after
// `afterLine` (or at the section's end) and the section when missing; returns the key's line.
int setEntry(IniText& t, const QString& section, const QString& key, const QByteArray& entryValue,
             int afterLine = -1) {
    const QByteArray entry = toBytes(key.toUpper()) + '=' + entryValue;
    const Location loc = locate(t, section, key);
    if (loc.keyLine >= 0) {
        t.lines[loc.keyLine] = entry;
        return loc.keyLine;
    }
    if (loc.sectionLine >= 0) {
        const int at = (afterLine >= 0 ? afterLine : loc.lastEntryLine) + 1;
        t.lines.insert(at, entry);
        return at;
    }
    t.lines.append('[' + toBytes(section) + ']');
    t.lines.append(entry);
    return int(t.lines.size()) - 1;
}

QByteArray joined(const IniText& t) {
    QByteArray out = t.lines.join(t.eol);
    out += t.eol;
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
    return fromBytes(valueOf(t.lines[loc.keyLine]).left(MaxValueLength));
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath) {
    bool readOk = true;
    const QByteArray content = readAll(filePath, &readOk);
    if (!readOk)
        return; // an unreadable file is left alone rather than replaced by a fragment
    IniText t = split(content);
    setEntry(t, section, key, toBytes(firstLineOf(value)));
    replaceFileContents(filePath, joined(t)); // a failed write is not reported, and changes nothing
}

QString readIniText(const QString& section, const QString& key, const QString& filePath) {
    const IniText t = split(readAll(filePath));
    Location loc = locate(t, section, key);
    if (loc.keyLine < 0)
        return {};
    QByteArray text = valueOf(t.lines[loc.keyLine]);
    for (int number = 2;; ++number) {
        loc = locate(t, section, continuationKey(key, number));
        if (loc.keyLine < 0)
            break;
        text += "\r\n" + valueOf(t.lines[loc.keyLine]);
    }
    return fromBytes(text);
}

void writeIniText(const QString& section, const QString& key, const QString& text, const QString& filePath) {
    bool readOk = true;
    const QByteArray content = readAll(filePath, &readOk);
    if (!readOk)
        return;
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
        if (auto name = sectionName(t.lines[i])) {
            inSection = sameName(*name, section);
            ++i;
            continue;
        }
        if (inSection) {
            if (auto k = keyOf(t.lines[i]); k && k->toLower().startsWith(prefix)) {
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
    replaceFileContents(filePath, joined(t));
}
