#include "platform/qsettings_ini.h"

#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QVariantList>

// Each rule below is QSettings's own, odd cases included (a ')' inside "@Rect(...)", a line end
// inside quotes, a UTF-8 sequence cut by an escape): the store must read every file as QSettings
// reads it and write the bytes QSettings writes. The tests compare both with QSettings itself.

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

int hexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octalValue(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// One line of the file: where its text starts, its length, and its first '=' outside quotes.
struct IniLine {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
};

// The next line from `pos` on. Blanks and line ends before it are skipped, and so is a line that
// begins with ';'. A line ends at a line end or at a ';' outside quotes (a comment after a value);
// a line end inside quotes, or after a backslash, continues it. False when no line is left.
bool nextLine(QByteArrayView data, qsizetype& pos, IniLine& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < size && (isBlank(data[start]) || isLineEnd(data[start])))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (isLineEnd(c)) {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size && isLineEnd(escaped) && isLineEnd(data[i]) && data[i] != escaped)
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && !isLineEnd(data[i]))
                    ++i;
                while (i < size && (isBlank(data[i]) || isLineEnd(data[i])))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

// A key or group name: UTF-8, with "\" standing for "/" and "%XX" or "%UXXXX" for a character.
QString unescapedKey(QByteArrayView key) {
    const QString text = QString::fromUtf8(key);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == text.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype digitsAt = i + 1;
        qsizetype digits = 2;
        if (text[digitsAt] == u'U') {
            ++digitsAt;
            digits = 4;
        }
        bool ok = false;
        ushort code = 0;
        if (digitsAt + digits <= text.size())
            code = QStringView(text).sliced(digitsAt, digits).toUShort(&ok, 16);
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = digitsAt + digits;
    }
    return out;
}

void appendEscapedKey(const QString& key, QByteArray& out) {
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (c == '/')
            out += '\\';
        else if (plain)
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
}

// A value's text: one string, or the items of a list (a ',' outside quotes makes one).
struct ValueText {
    QString text;
    QStringList items;
    bool isList = false;
};

char escapedCharacter(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// Blanks around an item are dropped, except those inside quotes or written as escapes; "\x41",
// "\101" and the C escapes give their character, a backslash before a line end continues the
// line, any other escaped character is dropped.
ValueText unescapedValue(QByteArrayView s) {
    ValueText value;
    QString& item = value.text;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype size = s.size();
    qsizetype i = 0;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keepBefore = 0; // the item's blanks before this index are kept
    const auto skipBlanks = [&] {
        while (i < size && isBlank(s[i]))
            ++i;
        keepBefore = item.size();
    };
    const auto dropTrailingBlanks = [&] {
        qsizetype end = item.size();
        while (end > keepBefore && (item[end - 1] == u' ' || item[end - 1] == u'\t'))
            --end;
        item.truncate(end);
    };
    bool endedInEscape = false; // the value's end cut an escape short: nothing is dropped then
    skipBlanks();
    while (i < size) {
        const char c = s[i];
        if (c == '\\') {
            if (++i >= size) {
                endedInEscape = true;
                break;
            }
            const char escaped = s[i++];
            if (const char character = escapedCharacter(escaped)) {
                item += QLatin1Char(character);
            } else if (escaped == 'x' || octalValue(escaped) >= 0) {
                const bool hex = escaped == 'x';
                if (hex && i >= size) {
                    endedInEscape = true;
                    break;
                }
                if (!hex || hexValue(uchar(s[i])) >= 0) {
                    char16_t code = hex ? 0 : char16_t(octalValue(escaped));
                    for (; i < size; ++i) {
                        const int digit = hex ? hexValue(uchar(s[i])) : octalValue(s[i]);
                        if (digit < 0)
                            break;
                        code = char16_t((code << (hex ? 4 : 3)) + digit);
                    }
                    item += QChar(code);
                    if (i >= size) {
                        endedInEscape = true;
                        break;
                    }
                }
            } else if (isLineEnd(escaped)) {
                if (i < size && isLineEnd(s[i]) && s[i] != escaped)
                    ++i;
            }
            keepBefore = item.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                dropTrailingBlanks();
            value.isList = true;
            value.items.append(item);
            item.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype end = i + 1;
            while (end < size && s[end] != '\\' && s[end] != '"' && s[end] != ',')
                ++end;
            item += utf8(s.sliced(i, end - i));
            i = end;
        }
    }
    if (!endedInEscape && !quoted)
        dropTrailingBlanks();
    if (value.isList)
        value.items.append(item);
    return value;
}

// "@Rect(1 2 3 4)": the texts between the blanks.
QStringList argumentsOf(const QString& s, qsizetype open) {
    QStringList arguments;
    QString argument;
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u')') {
            arguments.append(argument);
        } else if (c == u' ') {
            arguments.append(argument);
            argument.clear();
        } else {
            argument += c;
        }
    }
    return arguments;
}

// A text of the "@" forms QSettings writes for values that are not plain text.
QVariant variantOf(const QString& s) {
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1StringView("@ByteArray(")))
            return QStringView(s).sliced(11).chopped(1).toLatin1();
        if (s.startsWith(QLatin1StringView("@String(")))
            return QStringView(s).sliced(8).chopped(1).toString();
        if (s.startsWith(QLatin1StringView("@Variant(")) || s.startsWith(QLatin1StringView("@DateTime("))) {
            const bool dateTime = s[1] == u'D';
            QByteArray bytes = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant result;
            stream >> result;
            return result;
        }
        if (s.startsWith(QLatin1StringView("@Rect("))) {
            const QStringList a = argumentsOf(s, 5);
            if (a.size() == 4)
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        } else if (s.startsWith(QLatin1StringView("@Size("))) {
            const QStringList a = argumentsOf(s, 5);
            if (a.size() == 2)
                return QSize(a[0].toInt(), a[1].toInt());
        } else if (s.startsWith(QLatin1StringView("@Point("))) {
            const QStringList a = argumentsOf(s, 6);
            if (a.size() == 2)
                return QPoint(a[0].toInt(), a[1].toInt());
        } else if (s == QLatin1StringView("@Invalid()")) {
            return {};
        }
    }
    if (s.startsWith(QLatin1StringView("@@")))
        return s.sliced(1);
    return s;
}

// A list stays a list of texts unless an item is in an "@" form ("@@" only escapes an '@').
QVariant variantOf(const QStringList& items) {
    QStringList texts = items;
    for (QString& text : texts) {
        if (!text.startsWith(u'@'))
            continue;
        if (text.size() < 2 || text[1] != u'@') {
            QVariantList variants;
            variants.reserve(items.size());
            for (const QString& original : items)
                variants.append(variantOf(original));
            return variants;
        }
        text.remove(0, 1);
    }
    return texts;
}

QString textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return QLatin1StringView("@ByteArray(") + QLatin1StringView(v.toByteArray()) + u')';
    case QMetaType::QKeySequence:
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = v.toString();
        if (text.contains(QChar::Null))
            return QLatin1StringView("@String(") + text + u')';
        if (text.startsWith(u'@'))
            text.prepend(u'@');
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize size = v.toSize();
        return QString::asprintf("@Size(%d %d)", size.width(), size.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool dateTime = v.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << v;
        }
        return QLatin1StringView(dateTime ? "@DateTime(" : "@Variant(") + QLatin1StringView(bytes) + u')';
    }
    }
}

// C escapes for control characters (and for every character past ASCII in the binary "@" forms),
// a backslash before '"' and '\', UTF-8 for the rest; quotes around a text holding ';', ',' or '='
// or with a blank at an edge.
void appendEscapedText(const QString& text, QByteArray& out) {
    const bool binary = text.startsWith(QLatin1StringView("@ByteArray(")) ||
                        text.startsWith(QLatin1StringView("@Variant(")) ||
                        text.startsWith(QLatin1StringView("@DateTime("));
    const qsizetype start = out.size();
    QStringEncoder utf8(QStringEncoder::Utf8);
    bool needsQuotes = false;
    bool escapeNextHexDigit = false; // after "\x.." or "\0" a hex digit would join the escape
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextHexDigit && hexValue(c) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextHexDigit = false;
        switch (c) {
        case 0:
            out += "\\0";
            escapeNextHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && binary)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextHexDigit = true;
            } else if (binary) {
                out += char(c);
            } else {
                out += utf8(QStringView(&qc, 1));
            }
        }
    }
    if (needsQuotes || (start < out.size() && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(const QVariant& value, QByteArray& out) {
    const bool list = value.typeId() == QMetaType::QStringList ||
                      (value.typeId() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list) {
        appendEscapedText(textOf(value), out);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        out += "@Invalid()"; // an empty list reads back as no value, as QSettings has it
        return;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendEscapedText(textOf(items[i]), out);
    }
}

// The keys of one group's lines (the lines of every "[Group]" of that name, in file order).
void readGroup(const QString& prefix, QByteArrayView data, SettingsValues& values) {
    qsizetype pos = 0;
    IniLine line;
    while (nextLine(data, pos, line)) {
        if (line.equals < 0)
            continue;
        const QByteArrayView key = data.sliced(line.start, line.equals - line.start).trimmed();
        const ValueText value =
            unescapedValue(data.sliced(line.equals + 1, line.start + line.length - line.equals - 1));
        values.insert(prefix + unescapedKey(key),
                      value.isList ? variantOf(value.items) : variantOf(value.text));
    }
}

} // namespace

SettingsValues readSettingsIni(QByteArrayView data) {
    // Each group's lines, gathered by the prefix its keys get ("" for [General]); the groups are
    // then read in the order of their names, so a key met twice keeps what that order gives last.
    QMap<QString, QByteArray> groups;
    QString prefix;
    qsizetype groupStart = 0;
    const auto gather = [&](qsizetype end) {
        QByteArray& lines = groups[prefix];
        if (!lines.isEmpty())
            lines += '\n';
        lines += data.sliced(groupStart, end - groupStart);
    };
    // A byte-order mark is passed over in looking for groups, but stays in the lines before the
    // first group: the UTF-8 decoding of a key there drops it, and blanks after it stay in the key.
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    IniLine line;
    while (nextLine(data, pos, line)) {
        const QByteArrayView text = data.sliced(line.start, line.length);
        if (!text.startsWith('['))
            continue;
        gather(line.start);
        qsizetype close = text.indexOf(']');
        if (close < 0)
            close = text.size();
        const QByteArrayView name = text.first(close).sliced(1).trimmed();
        if (name.compare("general", Qt::CaseInsensitive) == 0) {
            prefix.clear();
        } else {
            prefix = name.compare("%general", Qt::CaseInsensitive) == 0 ? QString::fromLatin1(name.sliced(1))
                                                                        : unescapedKey(name);
            prefix += u'/';
        }
        groupStart = pos;
    }
    gather(data.size());

    SettingsValues values;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        readGroup(group.key(), group.value(), values);
    return values;
}

QByteArray settingsIniBytes(const SettingsValues& values) {
    // A key's group is what comes before its first '/'; the rest is the key within the group.
    QMap<QString, SettingsValues> groups;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        const qsizetype slash = entry.key().indexOf(u'/');
        if (slash < 0)
            groups[QString()].insert(entry.key(), entry.value());
        else
            groups[entry.key().left(slash)].insert(entry.key().sliced(slash + 1), entry.value());
    }
    QByteArray out;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QByteArray name;
        appendEscapedKey(group.key(), name);
        if (group != groups.cbegin())
            out += '\n';
        if (name.isEmpty())
            out += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + name + ']';
        out += '\n';
        for (auto entry = group->cbegin(); entry != group->cend(); ++entry) {
            appendEscapedKey(entry.key(), out);
            out += '=';
            appendValue(entry.value(), out);
            out += '\n';
        }
    }
    return out;
}
