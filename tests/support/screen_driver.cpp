#include "support/screen_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

void whenModalShown(std::function<void(QWidget*)> action, int timeoutMs, int watchdogMs) {
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action, timeoutMs, watchdogMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            poll->stop();
            QPointer<QWidget> watched = modal;
            QTimer::singleShot(watchdogMs, [watched] {
                if (watched && watched->isVisible()) {
                    qWarning("watchdog: closing a modal dialog left open");
                    if (auto* d = qobject_cast<QDialog*>(watched.data()))
                        d->done(0);
                    else
                        watched->close();
                }
            });
            action(modal);
            poll->deleteLater();
            delete clock;
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            delete clock;
        }
    });
    poll->start(10);
}

void clickChild(QWidget* parent, const QString& name) {
    auto* button = parent->findChild<QAbstractButton*>(name);
    if (!button)
        qFatal("no button %s", qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}
