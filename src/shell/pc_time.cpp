/*
 * Builds the PC-time frames sent to the clocks and times when they go out. The local and UTC
 * frames share the same six date and time fields and differ only in their fixed tails. pcTimeStep
 * ties these together: it marks its step to wait for the next second and builds the frame from the
 * time the step input carries.
 */
#include "shell/pc_time.h"

#include <chrono>
#include <thread>

namespace {

// Always two characters, because rightJustified pads with '0' and truncates; for example 7 gives
// "07".
QByteArray twoDigits(int n) {
    return QByteArray::number(n).rightJustified(2, '0', true);
}

// Seconds come first and the year last; for example, 14:05:09 begins the fields with "090514".
QByteArray dateTimeFields(const QDateTime& t) {
    const QDate d = t.date();
    const QTime h = t.time();
    return twoDigits(h.second()) + twoDigits(h.minute()) + twoDigits(h.hour()) + twoDigits(d.day()) +
           twoDigits(d.month()) + QByteArray::number(d.year()).rightJustified(4, '0', true);
}

// How long before the second the sleep ends; the rest is a precise look at the clock.
constexpr int SpinMarginMs = 3; // a loaded system oversleeps by a millisecond or two

} // namespace

QByteArray PcTimeFrame(const QDateTime& localTime) {
    return QByteArrayLiteral("*") + dateTimeFields(localTime) + QByteArrayLiteral("         1         #");
}

QByteArray UtcTimeFrame(const QDateTime& utcTime) {
    return QByteArrayLiteral("*") + dateTimeFields(utcTime) + QByteArrayLiteral("0000000001000000000#");
}

QDateTime localToUtc(const QDateTime& localTime) {
    // Whole seconds, as the frame carries them; the zone rules are the system's.
    const QTime t = localTime.time();
    // Milliseconds are dropped before conversion, so the UTC seconds match the whole seconds the
    // frame carries.
    const QDateTime whole(localTime.date(), QTime(t.hour(), t.minute(), t.second()), Qt::LocalTime);
    return whole.toUTC();
}

QByteArray timeFrame(TimeBase base, const QDateTime& localTime) {
    return base == TimeBase::Utc ? UtcTimeFrame(localToUtc(localTime)) : PcTimeFrame(localTime);
}

QString clockLabelText(TimeBase base, const QDateTime& localTime) {
    const QDateTime shown = base == TimeBase::Utc ? localToUtc(localTime) : localTime;
    return shown.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime waitForNextSecond() {
    const QDateTime start = QDateTime::currentDateTime();
    const int second = start.time().second();
    // For example, a start at .400 s sleeps 597 ms and wakes about 3 ms before the change. Within
    // the last 3 ms of a second, no sleep is made.
    const int leftMs = 1000 - start.time().msec() - SpinMarginMs;
    if (leftMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(leftMs));
    // Busy-reads the clock and returns the first reading whose second differs, which is at once if
    // the sleep overshot.
    for (;;) {
        const QDateTime now = QDateTime::currentDateTime();
        if (now.time().second() != second)
            return now;
    }
}

SendStep pcTimeStep(TimeBase base) {
    SendStep step;
    step.atNextSecond = true;
    step.frame = [base](const StepInput& in) { return timeFrame(base, in.time); };
    return step;
}
