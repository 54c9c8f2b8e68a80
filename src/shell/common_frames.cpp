/*
 * Builds the frames that carry only a code, and the mode write frame, whose data is two address
 * fields and two value fields laid out one after another.
 */
#include "shell/common_frames.h"
#include "platform/code_page_1252.h"
#include "shell/command_frame.h"

QByteArray SaveConfigFrame(const QByteArray& address) {
    return CommandFrame(address, "11");
}
QByteArray ResetClockFrame(const QByteArray& address) {
    return CommandFrame(address, "16");
}
QByteArray IdleDisplayFrame(const QByteArray& address) {
    return CommandFrame(address, "17");
}

namespace {
QString dropTrailingBlanks(const QString& text) {
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.left(e);
}
} // namespace

QByteArray modeAddressField(const QString& box) {
    return rightJustified(toBytes(dropTrailingBlanks(box)), 2);
}
QByteArray modeValueField(const QString& box) {
    return rightJustified(toBytes(dropTrailingBlanks(box)), 9);
}

QByteArray ModeWriteFrame(const QByteArray& address, const QString& addr1, const QString& addr2,
                          const QString& value1, const QString& value2) {
    // The data takes 2 + 2 + 9 + 9 = 22 characters, which leaves 35 - 4 - 2 - 22 - 1 = 6 'x'. A
    // longer box text keeps only its last characters.
    return CommandFrame(address, "99",
                        modeAddressField(addr1) + modeAddressField(addr2) + modeValueField(value1) +
                            modeValueField(value2));
}
