#include "platform/wait_ms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {
// Keeps every core busy, more threads than cores, so the waiting thread is taken off the processor
// at any moment (as on a loaded machine or under a sanitizer).
class BusyThreads {
  public:
    explicit BusyThreads(int perCore) {
        const int count = perCore * int(std::max(1U, std::thread::hardware_concurrency()));
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long sink = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    sink = sink + 1;
            });
    }
    ~BusyThreads() {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

  private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Reports a wait that never ends as a failure of its own, long before any test-runner time-out.
class HangWatchdog {
  public:
    explicit HangWatchdog(std::chrono::seconds quiet) : m_quiet(quiet), m_thread([this] { watch(); }) {}
    ~HangWatchdog() {
        m_done = true;
        m_thread.join();
    }
    void progress() { m_count.fetch_add(1, std::memory_order_relaxed); }

  private:
    void watch() {
        long seen = -1;
        auto lastChange = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long now = m_count.load(std::memory_order_relaxed);
            if (now != seen) {
                seen = now;
                lastChange = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - lastChange > m_quiet) {
                std::fprintf(stderr, "FAIL: wait number %ld did not end (hang)\n", now + 1);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }
    std::chrono::seconds m_quiet;
    std::atomic<long> m_count{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
} // namespace

class TestWaitMs : public QObject {
    Q_OBJECT
  private slots:
    void clickRunsInsideTheWaitAndTheWaitLastsItsTime() {
        QPushButton button(QStringLiteral("Other"));
        button.show();
        QElapsedTimer clock;
        qint64 clickedAt = -1;
        bool waiting = false;
        bool clickedInsideTheWait = false;
        connect(&button, &QPushButton::clicked, [&] {
            clickedAt = clock.elapsed();
            clickedInsideTheWait = waiting;
        });
        clock.start(); // before the timer: a busy machine may hold the thread between the two
        QTimer::singleShot(200, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
        waiting = true;
        QVERIFY(WaitMs(1000, nullptr));
        waiting = false;
        const qint64 elapsed = clock.elapsed();
        QVERIFY(clickedInsideTheWait);
        QVERIFY2(clickedAt >= 200, qPrintable(QString::number(clickedAt)));
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
    }

    void handlerThatOutlastsTheWaitEndsIt() {
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(10, [] { QTest::qSleep(150); });
        WaitMs(50, nullptr);
        QVERIFY(clock.elapsed() >= 150);
    }

    void zeroDispatchesWhatIsPending() {
        bool ran = false;
        bool longTimerFired = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        QTimer::singleShot(30'000, [&] { longTimerFired = true; });
        WaitMs(0, nullptr);
        QVERIFY(ran);
        QVERIFY(!longTimerFired); // it did not wait for anything
    }

    void negativeTimeReturnsAtOnce() {
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(WaitMs(-5, nullptr));
        QVERIFY(!ran); // nothing dispatched: it returned at once
        QCoreApplication::processEvents();
    }

    // The next step of a wait from the time left, read once.
    void nextStep_data() {
        QTest::addColumn<qint64>("remainingNs");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("timerMs");
        const int done = int(WaitStep::Kind::Done), stretch = int(WaitStep::Kind::FinalStretch),
                  timer = int(WaitStep::Kind::Timer);
        QTest::newRow("nothing left") << qint64(0) << done << 0;
        QTest::newRow("overdue") << qint64(-5'000'000) << done << 0;
        QTest::newRow("1 ns") << qint64(1) << stretch << 0;
        QTest::newRow("just below the stretch") << WaitFinalStretchNs - 1 << stretch << 0;
        QTest::newRow("at the stretch: the shortest timer") << WaitFinalStretchNs << timer << 1;
        QTest::newRow("2.5 ms") << qint64(2'500'000) << timer << 1;
        QTest::newRow("3 ms") << qint64(3'000'000) << timer << 2;
        QTest::newRow("1 s") << qint64(1'000'000'000) << timer << 999;
        QTest::newRow("the longest delay") << qint64(2147483647) * 1'000'000 << timer << 2147483646;
        QTest::newRow("beyond an int of ms") << (qint64(1) << 62) << timer << 2147483647;
    }
    void nextStep() {
        QFETCH(qint64, remainingNs);
        QFETCH(int, kind);
        QFETCH(int, timerMs);
        const WaitStep step = nextWaitStep(remainingNs);
        QCOMPARE(int(step.kind), kind);
        if (step.kind == WaitStep::Kind::Timer) {
            QCOMPARE(step.timerMs, timerMs);
            QVERIFY(step.timerMs >= 1);
        }
    }

    // Many short waits while every core is busy: each one ends. A wait whose timer was refused
    // would never end; the watchdog names it instead of leaving the run to a time-out. The suite
    // runs a few hundred; PELLIX_WAIT_STRESS=20000 runs a long soak.
    void shortWaitsBesideBusyThreadsAllEnd() {
        const int count = qEnvironmentVariableIntValue("PELLIX_WAIT_STRESS") > 0
                              ? qEnvironmentVariableIntValue("PELLIX_WAIT_STRESS")
                              : 250;
        HangWatchdog watchdog(std::chrono::seconds(60));
        BusyThreads busy(4);
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> ms(1, 3);
        for (int i = 0; i < count; ++i) {
            QElapsedTimer clock;
            clock.start();
            const int wait = ms(random);
            WaitMs(wait, nullptr);
            QVERIFY(clock.nsecsElapsed() >= qint64(wait) * 1'000'000);
            watchdog.progress();
        }
    }

    void stopEndsTheWaitAtOnce() {
        WaitStop stop;
        bool lateTimerFired = false;
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(20, &stop, &WaitStop::raise);
        QTimer::singleShot(30'000, [&] { lateTimerFired = true; });
        QVERIFY(!WaitMs(60'000, &stop));
        QVERIFY(clock.elapsed() >= 20);
        QVERIFY(!lateTimerFired);
        // Raised, it ends every later wait at once until cleared.
        QVERIFY(!WaitMs(60'000, &stop));
        QVERIFY(!WaitMs(-1, &stop));
        stop.clear();
        QVERIFY(WaitMs(5, &stop));
    }

    // A stop raised inside a nested wait ends the outer wait too, as soon as the inner returns.
    void stopRaisedInANestedWait() {
        WaitStop outer;
        bool innerWhole = false;
        QTimer::singleShot(5, [&] {
            QTimer::singleShot(5, &outer, &WaitStop::raise);
            innerWhole = WaitMs(30, nullptr);
        });
        QVERIFY(!WaitMs(60'000, &outer));
        QVERIFY(innerWhole);
    }

    // Last: the application quitting ends a wait without limit and every later one. (quit() acts
    // only inside the application's own loop, which a test does not run; it calls exit().)
    void quittingEndsTheWait() {
        QTimer::singleShot(20, qApp, [] { QCoreApplication::exit(0); });
        QVERIFY(!WaitMs(-1, nullptr));
        QVERIFY(!WaitMs(60'000, nullptr));
    }
};

QTEST_MAIN(TestWaitMs)
#include "test_wait_ms.moc"
