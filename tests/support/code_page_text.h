#pragma once
// Bytes and characters as a Western Windows system (code page 1252) takes them, written out here
// apart from the program's own table, so that a fault in it shows as a difference. Bytes 80 to 9F
// are the characters below, the five unassigned ones the control characters of the same number;
// every other byte is the character of its own number. A character with no byte becomes '?'.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace cp1252 {

inline const QString& bytes80To9F() {
    static const QString table = QStringLiteral("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    return table;
}

inline QString text(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += b >= 0x80 && b <= 0x9F ? bytes80To9F()[b - 0x80] : QChar(char16_t(b));
    }
    return out;
}

inline QByteArray bytes(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const qsizetype high = bytes80To9F().indexOf(c);
        out += u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? char(u) : high >= 0 ? char(0x80 + high) : '?';
    }
    return out;
}

} // namespace cp1252
