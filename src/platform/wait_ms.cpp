#include "platform/wait_ms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

int WaitMs(int ms) {
    if (ms < -1)
        return WaitTimedOut;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms == 0)
        return WaitTimedOut;

    // A monotonic deadline: the wait lasts at least `ms` whatever the handlers run inside it do.
    const QDeadlineTimer deadline = ms == -1 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                             : QDeadlineTimer(std::chrono::milliseconds(ms), Qt::PreciseTimer);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!deadline.hasExpired()) {
        if (!deadline.isForever()) {
            // Round the remaining time up, so the timer never fires before the deadline.
            const qint64 ns = deadline.remainingTimeNSecs();
            timer.start(int((ns + 999'999) / 1'000'000));
        }
        loop.exec(QEventLoop::AllEvents);
    }
    return WaitTimedOut;
}
