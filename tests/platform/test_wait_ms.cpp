#include "platform/wait_ms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestWaitMs : public QObject {
    Q_OBJECT
  private slots:
    void clickRunsInsideTheWaitAndTheWaitLastsItsTime() {
        QPushButton button(QStringLiteral("Other"));
        button.show();
        QElapsedTimer clock;
        qint64 clickedAt = -1;
        connect(&button, &QPushButton::clicked, [&] { clickedAt = clock.elapsed(); });
        QTimer::singleShot(200, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
        clock.start();
        QCOMPARE(WaitMs(1000), WaitTimedOut);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(clickedAt >= 150 && clickedAt < 1000, qPrintable(QString::number(clickedAt)));
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
    }

    void handlerThatOutlastsTheWaitEndsIt() {
        QElapsedTimer clock;
        QTimer::singleShot(10, [] { QTest::qSleep(150); });
        clock.start();
        WaitMs(50);
        QVERIFY(clock.elapsed() >= 150);
    }

    void zeroDispatchesWhatIsPending() {
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        WaitMs(0);
        QVERIFY(ran);
        QVERIFY(clock.elapsed() < 50);
    }

    void negativeTimeReturnsAtOnce() {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(WaitMs(-5), WaitTimedOut);
        QVERIFY(clock.elapsed() < 50);
    }
};

QTEST_MAIN(TestWaitMs)
#include "test_wait_ms.moc"
