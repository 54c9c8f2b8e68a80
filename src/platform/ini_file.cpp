#include "platform/ini_file.h"
#include "platform/atomic_file.h"
#include "platform/latin1.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace {

constexpr int MaxValueLength = 749;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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
    int sectionLine = -1; // the "[section]" line
    int keyLine = -1;     // the key's line within it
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

} // namespace

QString ReadIni(const QString& section, const QString& key, const QString& filePath) {
    const IniText t = split(readAll(filePath));
    const Location loc = locate(t, section, key);
    if (loc.keyLine < 0)
        return {};
    const QByteArray& line = t.lines[loc.keyLine];
    QByteArray value = trimmedBlanks(line.mid(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return fromBytes(value.left(MaxValueLength));
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath) {
    bool readOk = true;
    const QByteArray content = readAll(filePath, &readOk);
    if (!readOk)
        return; // an unreadable file is left alone rather than replaced by a fragment

    QString cut = value;
    const qsizetype lineBreak = cut.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineBreak >= 0)
        cut.truncate(lineBreak);
    const QByteArray entry = toBytes(key.toUpper()) + '=' + toBytes(cut);

    IniText t = split(content);
    const Location loc = locate(t, section, key);
    if (loc.keyLine >= 0) {
        t.lines[loc.keyLine] = entry;
    } else if (loc.sectionLine >= 0) {
        t.lines.insert(loc.lastEntryLine + 1, entry);
    } else {
        t.lines.append('[' + toBytes(section) + ']');
        t.lines.append(entry);
    }

    QByteArray out = t.lines.join(t.eol);
    out += t.eol;
    replaceFileContents(filePath, out); // a failed write is not reported, and changes nothing
}
