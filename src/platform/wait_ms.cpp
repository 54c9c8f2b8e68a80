#include "platform/wait_ms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <optional>
#include <thread>

void WaitStop::raise() {
    m_raised = true;
    emit raisedNow();
}

WaitStep nextWaitStep(qint64 remainingNs) {
    if (remainingNs <= 0)
        return {WaitStep::Kind::Done};
    if (remainingNs < WaitFinalStretchNs)
        return {WaitStep::Kind::FinalStretch};
    // The timer ends the loop just inside the final stretch; the stretch is then slept.
    const qint64 ms = (remainingNs - WaitFinalStretchNs) / 1'000'000 + 1;
    return {WaitStep::Kind::Timer, int(std::clamp<qint64>(ms, 1, std::numeric_limits<int>::max()))};
}

bool WaitMs(int ms, const WaitStop* stop) {
    if (ms < -1)
        return true;
    if (stop && stop->raised())
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms == 0)
        return !(stop && stop->raised());

    // A monotonic deadline: the wait lasts at least `ms` whatever the handlers run inside it do.
    const QDeadlineTimer deadline = ms == -1
                                        ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(std::chrono::milliseconds(ms), Qt::PreciseTimer);
    std::optional<QEventLoop> loop;
    std::optional<QTimer> timer;
    bool justDispatched = true;
    for (;;) {
        if (stop && stop->raised())
            return false;
        // The time left is read once per round: two readings could disagree on a loaded machine.
        const WaitStep step = deadline.isForever() ? WaitStep{WaitStep::Kind::Timer, 0}
                                                   : nextWaitStep(deadline.remainingTimeNSecs());
        if (step.kind == WaitStep::Kind::Done)
            return true;
        if (step.kind == WaitStep::Kind::FinalStretch) {
            if (!justDispatched)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (stop && stop->raised())
                return false;
            const qint64 left = deadline.remainingTimeNSecs();
            if (left > 0)
                std::this_thread::sleep_for(std::chrono::nanoseconds(left));
            return true;
        }
        if (!loop) {
            loop.emplace();
            timer.emplace();
            timer->setTimerType(Qt::PreciseTimer);
            timer->setSingleShot(true);
            QObject::connect(&*timer, &QTimer::timeout, &*loop, &QEventLoop::quit);
            if (stop)
                QObject::connect(stop, &WaitStop::raisedNow, &*loop, &QEventLoop::quit);
        }
        if (!deadline.isForever())
            timer->start(step.timerMs);
        loop->exec(QEventLoop::AllEvents);
        justDispatched = false;
        // Our loop ended while its timer still runs and nothing raised the stop: the application
        // is quitting (it ends every loop, and any loop started after that returns at once).
        if ((deadline.isForever() || timer->isActive()) && !(stop && stop->raised()))
            return false;
    }
}
