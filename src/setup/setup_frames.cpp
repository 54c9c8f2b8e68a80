#include "setup/setup_frames.h"

#include "platform/latin1.h"
#include "shell/command_frame.h"

QByteArray textField(const QString& text, int width) { return rightJustified(toBytes(trimBlanks(text)), width); }

QByteArray indexField(int index) { return (' ' + QByteArray::number(index)).right(1); }

QByteArray RestoreUserFrame() { return CommandFrame("13"); }
QByteArray ZoneNumbersFrame() { return CommandFrame("14"); }
QByteArray AllOnFrame() { return CommandFrame("15"); }
QByteArray IdleDisplayFrame() { return CommandFrame("17"); }
QByteArray RestoreFactoryFrame() { return CommandFrame("71"); }

QByteArray EraseTitleFrame(int zone) { return CommandFrame("32", ZoneNumberBlankPadded(zone) + QByteArray(16, ' ')); }

namespace {
QString dropTrailingBlanks(const QString& text) {
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.left(e);
}

ModeValues valuesOf(const QByteArray& reply) { return {reply.mid(10, 9), reply.mid(19, 9)}; }
} // namespace

QByteArray modeAddressField(const QString& box) { return rightJustified(toBytes(dropTrailingBlanks(box)), 2); }
QByteArray modeValueField(const QString& box) { return rightJustified(toBytes(dropTrailingBlanks(box)), 9); }

QByteArray ModeWriteFrame(const QString& addr1, const QString& addr2, const QString& value1,
                          const QString& value2) {
    return CommandFrame("99", modeAddressField(addr1) + modeAddressField(addr2) + modeValueField(value1)
                                  + modeValueField(value2));
}

QByteArray ModeReadFrame(const QString& addr1, const QString& addr2) {
    return CommandFrame("99", modeAddressField(addr1) + modeAddressField(addr2) + QByteArray(18, ' ') + '1');
}

std::optional<ModeValues> parseModeReplyDatagram(const QByteArray& datagram) {
    if (datagram.size() < 35 || !datagram.startsWith("*!") || datagram[34] != '#' || datagram[28] != '2')
        return std::nullopt;
    return valuesOf(datagram);
}

std::optional<ModeValues> parseModeReplySerial(const QByteArray& reply) {
    if (reply.size() != 35 || !reply.startsWith("*!") || reply[34] != '#')
        return std::nullopt;
    return valuesOf(reply);
}

QByteArray SunLocationFrame(const SunLocation& s) {
    return CommandFrame("70", textField(s.zone, 2) + textField(s.latDegrees, 3) + textField(s.latMinutes, 2)
                                  + indexField(s.latDirection) + textField(s.longDegrees, 3)
                                  + textField(s.longMinutes, 2) + indexField(s.longDirection)
                                  + indexField(s.indicator) + textField(s.nightIntensity, 2));
}
