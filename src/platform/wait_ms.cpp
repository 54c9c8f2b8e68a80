#include "platform/wait_ms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <thread>

namespace {
// The event loop's timers are only millisecond-exact: the last stretch of a wait is slept
// precisely instead, after one last dispatch.
constexpr qint64 FinalStretchNs = 2'000'000;
} // namespace

int WaitMs(int ms) {
    if (ms < -1)
        return WaitTimedOut;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms == 0)
        return WaitTimedOut;

    // A monotonic deadline: the wait lasts at least `ms` whatever the handlers run inside it do.
    const QDeadlineTimer deadline = ms == -1
                                        ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(std::chrono::milliseconds(ms), Qt::PreciseTimer);
    std::optional<QEventLoop> loop;
    std::optional<QTimer> timer;
    bool justDispatched = true;
    while (!deadline.hasExpired()) {
        if (!deadline.isForever() && deadline.remainingTimeNSecs() < FinalStretchNs) {
            if (!justDispatched)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 left = deadline.remainingTimeNSecs();
            if (left > 0)
                std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            break;
        }
        if (!loop) {
            loop.emplace();
            timer.emplace();
            timer->setTimerType(Qt::PreciseTimer);
            timer->setSingleShot(true);
            QObject::connect(&*timer, &QTimer::timeout, &*loop, &QEventLoop::quit);
        }
        if (!deadline.isForever())
            timer->start(int((deadline.remainingTimeNSecs() - FinalStretchNs) / 1'000'000) + 1);
        loop->exec(QEventLoop::AllEvents);
        justDispatched = false;
    }
    return WaitTimedOut;
}
