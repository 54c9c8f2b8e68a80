#include "counters/counter_frames.h"

#include "platform/latin1.h"
#include "setup/setup_frames.h"
#include "shell/command_frame.h"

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
    return {};
}

QByteArray counterFrame(CounterFrameKind kind, const QByteArray& address, const QByteArray& field) {
    const QByteArray data = kind == CounterFrameKind::SetTimerToRealTime ? QByteArrayLiteral("01") : field;
    return CommandFrameTo(address, counterFrameCode(kind), data);
}

namespace {
QByteArray twoCharacterNumber(int n) {
    return rightJustified(QByteArray::number(n), 2);
}
} // namespace

QByteArray ValueField(const QString& boxText) {
    return textField(boxText, 9);
}

QByteArray TimeField(const QTime& time) {
    return twoCharacterNumber(time.second()) + twoCharacterNumber(time.minute()) +
           twoCharacterNumber(time.hour());
}

QByteArray DateField(const QDate& date) {
    return twoCharacterNumber(date.day()) + twoCharacterNumber(date.month()) +
           rightJustified(QByteArray::number(date.year()), 4);
}

QByteArray MinutesTimeField(const QString& minutesText) {
    return QByteArrayLiteral("00") + rightJustified(toBytes(minutesText), 2) + QByteArrayLiteral("00");
}
