/*
 * Builds the code-90 frames of the NTP server list and the plan that sends it: an address store,
 * then one frame per filled row, then the list end.
 */
#include "network/ntp_frames.h"

#include "platform/code_page_1252.h"
#include "shell/command_frame.h"
#include "shell/leading_number.h"

namespace {
const QByteArray Code = QByteArrayLiteral("90");

QByteArray subCommandFrame(const QByteArray& address, char letter) {
    // The 21 x's put the letter at the same data position as the server frame's I. Four
    // three-digit octets and three dots make 15 characters, and six x's bring that to 21.
    return CommandFrame(address, Code, QByteArray(21, 'x') + letter + QByteArray(6, 'x'));
}
} // namespace

QByteArray OctetField(const QString& box) {
    return (QByteArrayLiteral("000") + toBytes(trimBlanks(box))).right(3);
}

QByteArray NtpServerFrame(const QByteArray& address, const QStringList& octets) {
    QByteArray data;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            data += '.';
        data += OctetField(octets.value(i));
    }
    return CommandFrame(address, Code, data + QByteArray(6, 'x') + 'I' + QByteArray(6, 'x'));
}

QByteArray NtpListEndFrame(const QByteArray& address) {
    return subCommandFrame(address, 'K');
}

QByteArray NtpDefaultsFrame(const QByteArray& address) {
    return subCommandFrame(address, 'A');
}

bool ntpRowSent(const QString& firstBox) {
    QString compact = firstBox;
    compact.remove(QLatin1Char(' '));
    return leadingNumber(compact).value > 0;
}

namespace {

// One row of the list, its number shown; a row left out builds no frame and so takes no pause.
SendStep ntpRowStep(const NtpRowSource& rows, int row, int delayMs) {
    SendStep step;
    step.status = QString::number(row);
    // rows and row are copied into the step, and the boxes are read only when the frame is built.
    // An edit made during an earlier row's pause is therefore sent.
    step.frame = [rows, row](const StepInput& in) {
        const QStringList boxes = rows(row);
        if (!ntpRowSent(boxes.value(0)))
            return QByteArray();
        return NtpServerFrame(in.address, boxes);
    };
    step.pause = StepPause{.ms = delayMs, .when = StepPause::When::WithFrame};
    return step;
}

} // namespace

SendPlan ntpListPlan(const NtpRowSource& rows, int delayMs) {
    SendPlan plan;
    SendStep store;
    // The first step only stores ClockAddress, before any frame uses it.
    store.storeRule = &ZeroPaddedAddress;
    plan.push_back(store);
    for (int row = 1; row <= NtpRowCount; ++row)
        plan.push_back(ntpRowStep(rows, row, delayMs));
    SendStep end;
    end.frame = toAddress(&NtpListEndFrame);
    plan.push_back(end);
    return plan;
}
