#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// Runs `step` once, from inside whatever event loop runs next (a write's or a poll's wait, say),
// as soon as `ready` holds. The look ends with the returned timer: keep it for the wait, so that a
// condition that never holds cannot run the step in a later test, its references gone.
[[nodiscard]] inline std::unique_ptr<QTimer> whenReady(QObject* context, std::function<bool()> ready,
                                                       std::function<void()> step) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(1);
    QTimer* look = timer.get();
    QObject::connect(look, &QTimer::timeout, context, [look, ready, step] {
        if (!ready())
            return;
        look->stop();
        step();
    });
    timer->start();
    return timer;
}
