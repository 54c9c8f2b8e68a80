/*
 * Builds command frames: "*!", a two-character address, a code, data, 'x' fill up to FrameLength
 * and '#'. The address rules turn an address box into the two characters kept in ClockAddress, and
 * the zone and justify helpers size fixed data fields.
 */
#include "shell/command_frame.h"
#include "platform/code_page_1252.h"
#include "shell/program_values.h"

// A text that is too long keeps its right end, so rightJustified("123", 2) gives "23".
QByteArray rightJustified(const QByteArray& text, int width, char pad) {
    if (text.size() >= width)
        return text.right(width);
    return QByteArray(width - text.size(), pad) + text;
}

QByteArray leftJustified(const QByteArray& text, int width, char pad) {
    if (text.size() >= width)
        return text.left(width);
    return text + QByteArray(width - text.size(), pad);
}

QByteArray addressField(const QString& clockAddress) {
    const QByteArray address = toBytes(clockAddress);
    return address.isEmpty() ? QByteArray("  ") : address;
}

QByteArray CommandFrameWithFill(const QByteArray& address, const QByteArray& code, const QByteArray& data,
                                int fillLength) {
    // A negative fill counts as none, so data longer than the envelope gives a frame longer than
    // 35 characters rather than a cut one.
    return "*!" + address + code + data + QByteArray(std::max(0, fillLength), 'x') + '#';
}

QByteArray CommandFrame(const QByteArray& address, const QByteArray& code, const QByteArray& data) {
    // The 4 counts "*!" and a two-character address, and the 1 counts the '#'. Code "11" with no
    // data gets 35 - 4 - 2 - 0 - 1 = 28 'x'.
    const int fill = FrameLength - 4 - int(code.size()) - int(data.size()) - 1;
    return CommandFrameWithFill(address, code, data, fill);
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

namespace {
// Two characters, however many units they take: an emoji fills the field as the '?' it goes out as.
QString lastTwo(const QString& joined) {
    return lastCharacters(joined, 2);
}
} // namespace

// Each rule puts padding in front and keeps the last two characters. ZeroPaddedAddress(" 5 ")
// trims to "5" and turns " 05" into "05"; an empty box gives " 0" under the zero rules and "  "
// under the space rules.
QString SpacePaddedAddress(const QString& box) {
    return lastTwo(QStringLiteral("  ") + box);
}
QString TrimmedSpacePaddedAddress(const QString& box) {
    return lastTwo(QStringLiteral("  ") + trimBlanks(box));
}
QString ZeroPaddedAddress(const QString& box) {
    return lastTwo(QStringLiteral(" 0") + trimBlanks(box));
}
QString UntrimmedZeroPaddedAddress(const QString& box) {
    return lastTwo(QStringLiteral(" 0") + box);
}
QString DoubleZeroPaddedAddress(const QString& box) {
    return lastTwo(QStringLiteral("00") + box);
}
void storeClockAddress(const QString& address) {
    values().ClockAddress = address;
}

QByteArray ZoneNumberBlankPadded(int zone) {
    return rightJustified(QByteArray::number(zone), 2, ' ');
}
QByteArray ZoneNumberZeroPadded(int zone) {
    return rightJustified(QByteArray::number(zone), 2, '0');
}
