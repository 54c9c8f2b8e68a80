#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

// Runs `step` once, from inside whatever event loop runs next (a write's or a poll's wait, say),
// as soon as `ready` holds.
inline void whenReady(QObject* context, std::function<bool()> ready, std::function<void()> step) {
    auto* timer = new QTimer(context);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready, step] {
        if (!ready())
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}
