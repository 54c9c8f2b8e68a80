#include "support/screen_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// The test function and data row running now.
QByteArray currentTest() {
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(tag ? tag : "");
}

// Closes a modal as its close box would: a device screen runs its closing, which also ends a pause
// its send sits in (ending the dialog alone would leave that pause, and so exec(), running). A
// dialog that refuses the close is ended directly.
void closeModal(QWidget* modal) {
    const QPointer<QWidget> watched = modal;
    watched->close();
    if (watched && watched->isVisible())
        if (auto* dialog = qobject_cast<QDialog*>(watched.data()))
            dialog->done(0);
}

class ModalLookout : public QObject {
  public:
    ModalLookout(std::function<void(QWidget*)> action, int watchdogMs)
        : m_action(std::move(action)), m_watchdogMs(watchdogMs), m_test(currentTest()) {
        connect(&m_tick, &QTimer::timeout, this, &ModalLookout::look);
        m_tick.start(10);
    }

  private:
    void look() {
        if (currentTest() != m_test) { // its test is over
            end();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        m_tick.stop();
        armWatchdog(modal, m_watchdogMs);
        const std::function<void(QWidget*)> action = std::move(m_action);
        action(modal);
        end();
    }

    static void armWatchdog(QWidget* modal, int watchdogMs) {
        const QPointer<QWidget> watched = modal;
        QTimer::singleShot(watchdogMs, modal, [watched] {
            if (watched && watched->isVisible()) {
                qWarning("watchdog: closing a modal dialog left open");
                closeModal(watched);
            }
        });
    }

    void end() {
        m_tick.stop();
        deleteLater();
    }

    std::function<void(QWidget*)> m_action;
    const int m_watchdogMs;
    const QByteArray m_test;
    QTimer m_tick;
};

} // namespace

void whenModalShown(std::function<void(QWidget*)> action, int watchdogMs) {
    new ModalLookout(std::move(action), watchdogMs);
}

void clickChild(QWidget* parent, const QString& name) {
    auto* button = parent->findChild<QAbstractButton*>(name);
    if (!button)
        qFatal("no button %s", qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void keyLater(QLineEdit* box, Qt::Key key, std::function<void()> after) {
    QMetaObject::invokeMethod(
        box,
        [box, key, after] {
            QTest::keyClick(box, key);
            if (after)
                after();
        },
        Qt::QueuedConnection);
}

void typeText(QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        // A character of two units (an emoji) is one key.
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n;
    }
}
