/*
 * Builds the setup screens' command frames through CommandFrame, picks the two values out of
 * mode-read replies, and assembles the erase-lettering send plan.
 */
#include "setup/setup_frames.h"

#include "platform/code_page_1252.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"

QByteArray RestoreUserFrame(const QByteArray& address) {
    return CommandFrame(address, "13");
}
QByteArray ZoneNumbersFrame(const QByteArray& address) {
    return CommandFrame(address, "14");
}
QByteArray AllOnFrame(const QByteArray& address) {
    return CommandFrame(address, "15");
}
QByteArray RestoreFactoryFrame(const QByteArray& address) {
    return CommandFrame(address, "71");
}

QByteArray EraseTitleFrame(const QByteArray& address, int zone) {
    return CommandFrame(address, "32", ZoneNumberBlankPadded(zone) + QByteArray(16, ' '));
}

namespace {
// Each value is nine bytes, from index 10 and from index 19. Callers have checked for at least 35
// bytes, so neither mid comes up short.
ModeValues valuesOf(const QByteArray& reply) {
    return {reply.mid(10, 9), reply.mid(19, 9)};
}
} // namespace

QByteArray ModeReadFrame(const QByteArray& address, const QString& addr1, const QString& addr2) {
    return CommandFrame(address, "99",
                        modeAddressField(addr1) + modeAddressField(addr2) + QByteArray(18, ' ') + '1');
}

std::optional<ModeValues> parseModeReplyDatagram(const QByteArray& datagram) {
    // Indices here count from 0, so [28] and [34] are characters 29 and 35 of the 1-based layout.
    // The size test comes first so neither index reads past the end, and a longer datagram passes
    // with the bytes after index 34 ignored.
    if (datagram.size() < 35 || !datagram.startsWith("*!") || datagram[34] != '#' || datagram[28] != '2')
        return std::nullopt;
    return valuesOf(datagram);
}

std::optional<ModeValues> parseModeReplySerial(const QByteArray& reply) {
    if (reply.size() != 35 || !reply.startsWith("*!") || reply[34] != '#')
        return std::nullopt;
    return valuesOf(reply);
}

QByteArray SunLocationFrame(const QByteArray& address, const SunLocation& s) {
    return CommandFrame(address, "70",
                        textField(s.zone, 2) + textField(s.latDegrees, 3) + textField(s.latMinutes, 2) +
                            indexField(s.latDirection) + textField(s.longDegrees, 3) +
                            textField(s.longMinutes, 2) + indexField(s.longDirection) +
                            indexField(s.indicator) + textField(s.nightIntensity, 2));
}

SendPlan eraseLetteringPlan() {
    SendPlan plan;
    for (int zone = 1; zone <= EraseZoneCount; ++zone) {
        SendStep step;
        step.status = QStringLiteral("Sending ") + fromBytes(ZoneNumberBlankPadded(zone));
        step.storeRule = &SpacePaddedAddress;
        // The lambda captures zone by value, so each step keeps its own zone. The address comes
        // from the step input when that step runs.
        step.frame = [zone](const StepInput& in) { return EraseTitleFrame(in.address, zone); };
        step.pause = StepPause{.ms = ErasePauseMs};
        plan.push_back(step);
    }
    SendPlan tail = saveAndResetTail({.pauseBeforeSave = ErasePauseMs});
    // This relies on saveAndResetTail returning at least one step.
    tail.front().status = QString();
    plan.insert(plan.end(), tail.begin(), tail.end());
    return plan;
}
