/*
 * Builds the frames and send plans of the counter and timer displays. counterFrameCode maps a kind
 * to its code, and counterFrame wraps that code and a data field in a command frame for one
 * address. Each long-timer plan is a list of steps. Most steps store the address by a padding
 * rule, build a frame from it and then pause.
 */
#include "counters/counter_frames.h"

#include "platform/code_page_1252.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/pc_time.h"

QByteArray counterFrameCode(CounterFrameKind kind) {
    switch (kind) {
    case CounterFrameKind::SetTimerToRealTime:
        return QByteArrayLiteral("10");
    case CounterFrameKind::TargetDate:
        return QByteArrayLiteral("51");
    case CounterFrameKind::EndingTime:
        return QByteArrayLiteral("52");
    case CounterFrameKind::StartingTime:
        return QByteArrayLiteral("53");
    case CounterFrameKind::StartingDays:
        return QByteArrayLiteral("54");
    case CounterFrameKind::EndingCount:
        return QByteArrayLiteral("55");
    case CounterFrameKind::StartingCount:
        return QByteArrayLiteral("56");
    case CounterFrameKind::WarningTime:
        return QByteArrayLiteral("59");
    case CounterFrameKind::StartingHours:
        return QByteArrayLiteral("60");
    case CounterFrameKind::Increment:
        return QByteArrayLiteral("61");
    case CounterFrameKind::Decrement:
        return QByteArrayLiteral("62");
    case CounterFrameKind::ResetCount:
        return QByteArrayLiteral("63");
    case CounterFrameKind::UpCounterMode:
        return QByteArrayLiteral("104");
    case CounterFrameKind::DownCounterMode:
        return QByteArrayLiteral("105");
    case CounterFrameKind::UpTimerMode:
        return QByteArrayLiteral("660");
    case CounterFrameKind::DownTimerMode:
        return QByteArrayLiteral("661");
    }
    // Reached only for a value outside the enum, which gives an empty code.
    return {};
}

QByteArray counterFrame(CounterFrameKind kind, const QByteArray& address, const QByteArray& field) {
    // Any field passed in with the real-time kind is dropped.
    const QByteArray data = kind == CounterFrameKind::SetTimerToRealTime ? QByteArrayLiteral("01") : field;
    return CommandFrame(address, counterFrameCode(kind), data);
}

QByteArray MinutesTimeField(const QString& minutesText) {
    // For "45" the field is "004500": the two characters fill the width, so there is no padding.
    return QByteArrayLiteral("00") + rightJustified(toBytes(minutesText), 2) + QByteArrayLiteral("00");
}

// The time step is the only one whose address box is trimmed. The date, save and reset steps each
// store the address padded with spaces.
SendPlan longTimerStartPlan(std::function<QTime()> targetTime, std::function<QDate()> targetDate) {
    SendStep time;
    time.status = QStringLiteral("Sending the Target Time");
    time.storeRule = &TrimmedSpacePaddedAddress;
    time.frame = [targetTime](const StepInput& in) {
        return counterFrame(CounterFrameKind::EndingTime, in.address, TimeField(targetTime()));
    };
    time.pause = StepPause{.ms = LongTimerStepPauseMs};
    SendStep date;
    date.status = QStringLiteral("Sending the Target Date");
    date.storeRule = &SpacePaddedAddress;
    date.frame = [targetDate](const StepInput& in) {
        return counterFrame(CounterFrameKind::TargetDate, in.address, DateField(targetDate()));
    };
    date.pause = StepPause{.ms = LongTimerStepPauseMs};
    SendStep save;
    save.status = QStringLiteral("Save Parameters");
    save.storeRule = &SpacePaddedAddress;
    save.frame = toAddress(&SaveConfigFrame);
    save.pause = StepPause{.ms = LongTimerStepPauseMs};
    // With no frame and no store rule, this step only shows "Restart Timer" and waits the shorter
    // pause before the reset.
    SendStep restart;
    restart.status = QStringLiteral("Restart Timer");
    restart.pause = StepPause{.ms = LongTimerRestartPauseMs};
    SendStep reset;
    reset.storeRule = &SpacePaddedAddress;
    reset.frame = toAddress(&ResetClockFrame);
    return {time, date, save, restart, reset};
}

SendPlan longTimerRealTimePlan() {
    SendStep realTime;
    realTime.status = QStringLiteral("Set Timer to Real Time");
    realTime.storeRule = &TrimmedSpacePaddedAddress;
    realTime.frame = [](const StepInput& in) {
        return counterFrame(CounterFrameKind::SetTimerToRealTime, in.address);
    };
    realTime.pause = StepPause{.ms = LongTimerStepPauseMs};
    // pcTimeStep supplies the frame and whatever address rule it carries; only the status and
    // pause are set here.
    SendStep pcTime = pcTimeStep(TimeBase::Local);
    pcTime.status = QStringLiteral("Sending PC Time");
    pcTime.pause = StepPause{.ms = LongTimerStepPauseMs};
    SendStep restart;
    restart.status = QStringLiteral("Restart Timer");
    restart.pause = StepPause{.ms = LongTimerRestartPauseMs};
    SendStep reset; // the address last stored, by whichever handler stored it
    reset.frame = toAddress(&ResetClockFrame);
    return {realTime, pcTime, restart, reset};
}
