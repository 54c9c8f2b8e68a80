/*
 * Converts text to and from one byte per character in code page 1252, using the 32-entry table for
 * bytes 80 to 9F. It counts and cuts text by code point, never by UTF-16 unit, so a surrogate pair
 * stays whole. It also upper-cases within the code page, compares names without regard to case,
 * and shows control characters as visible marks.
 */
#include "platform/code_page_1252.h"

#include <optional>

namespace {

// The characters of bytes 80 to 9F; every other byte is the character of its own number.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t charOfByte(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    // Byte 80 gives U+20AC from the table, and 41 gives 'A' unchanged.
    return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b);
}

std::optional<char> byteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // A linear search over the 32 entries; the unassigned bytes stand in the table as their own
    // control characters, so 81 maps back to 81.
    for (int i = 0; i < 32; ++i)
        if (High[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

// Whether a character of two units (a surrogate pair) starts at `i`.
bool pairAt(QStringView text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

} // namespace

QByteArray toBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair goes out as one '?' and both of its units are skipped.
        if (pairAt(text, i)) {
            bytes.append('?');
            ++i;
        } else {
            bytes.append(byteOf(text[i].unicode()).value_or('?'));
        }
    }
    return bytes;
}

qsizetype characterCount(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (pairAt(text, i))
            --count, ++i;
    return count;
}

qsizetype unitsOfCharacters(QStringView text, qsizetype count) {
    qsizetype i = 0;
    // Stops at the end of the text, so a `count` past the length gives text.size().
    for (; i < text.size() && count > 0; --count)
        i += pairAt(text, i) ? 2 : 1;
    return i;
}

QString firstCharacters(const QString& text, qsizetype count) {
    return text.first(unitsOfCharacters(text, count));
}

QString lastCharacters(const QString& text, qsizetype count) {
    qsizetype i = text.size();
    for (; i > 0 && count > 0; --count)
        i -= i > 1 && pairAt(text, i - 2) ? 2 : 1;
    return text.sliced(i);
}

QString asSent(const QString& text) {
    return fromBytes(toBytes(text));
}

QString fromBytes(QByteArrayView bytes) {
    if (bytes.isNull())
        return {};
    QString text(bytes.size(), Qt::Uninitialized);
    // Filled in place, one unit per byte, since every byte maps to a single basic-plane unit.
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (char b : bytes)
        *out++ = charOfByte(b);
    return text;
}

QString upperOneToOne(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // A capital that is no single character (ß) comes back as the character itself.
        const QChar upper = c.toUpper();
        // ÿ (FF) becomes Ÿ (U+0178, byte 9F), which the table holds; a capital without a byte is
        // skipped.
        if (upper != c && byteOf(upper.unicode()))
            c = upper;
    }
    return out;
}

bool sameNameIgnoringCase(QByteArrayView bytes, QStringView text) {
    // One byte is one UTF-16 unit, and case folding keeps the length.
    if (bytes.size() != text.size())
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char16_t a = charOfByte(bytes[i]), b = text[i].unicode();
        if (a != b && QChar::toCaseFolded(a) != QChar::toCaseFolded(b))
            return false;
    }
    return true;
}

bool isControlCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString shownText(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        // Byte 0A becomes U+240A.
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (isControlCharacter(c))
            c = QChar::ReplacementCharacter;
    }
    return shown;
}
