#include "platform/serial_port.h"
#include "platform/wait_ms.h"
#include "shell/serial_poll.h"
#include "support/patience.h"
#include "support/process_time.h"
#include "support/serial_peer.h"
#include "support/when_ready.h"

#include <QtTest>

namespace {

// A mode read reply as a clock sends it: 35 characters.
const QByteArray Reply = "*! 099"
                         "23 4"
                         "       24"
                         "         "
                         "2xxxxx#";

} // namespace

class TestSerialPoll : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<SerialPeer> m_peer;
    std::unique_ptr<SerialPort> m_port;
    QList<QByteArray> m_read;

    SerialReadPlan modeReadPlan(int pauseMs = 40) {
        SerialReadPlan plan;
        plan.tickMs = 10;
        plan.pauseMs = pauseMs;
        plan.stray = SerialReadPlan::Stray::DropToLead;
        plan.replyLength = 35;
        plan.parseWith(
            +[](const QByteArray& reply) { return std::optional<QByteArray>(reply); },
            [this](const QByteArray& reply) { m_read << reply; });
        return plan;
    }

  private slots:
    void init() {
        m_peer = std::make_unique<SerialPeer>(3);
        m_port = std::make_unique<SerialPort>();
        QVERIFY(m_port->setCommPort(3));
        QVERIFY(m_port->open().ok());
        m_read.clear();
    }
    void cleanup() {
        m_port.reset();
        m_peer.reset();
    }

    // A reply behind noise: the noise goes, the reply is read whole and what follows it is
    // discarded.
    void readsReplyBehindNoise() {
        SerialReplyPoll poll(*m_port, modeReadPlan());
        poll.start();
        m_peer->write("ab" + Reply + "tail");
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 1, PatientWaitMs);
        QCOMPARE(m_read.first(), Reply);
        QCOMPARE(m_port->InBufferCount(), 0);
    }

    // A reply already taken in from the line before the poll started brings no arrival signal:
    // the start looks for it.
    void readsReplyWaitingBeforeStart() {
        SerialReplyPoll poll(*m_port, modeReadPlan());
        m_peer->write(Reply);
        QTRY_COMPARE_WITH_TIMEOUT(m_port->InBufferCount(), int(Reply.size()), PatientWaitMs);
        poll.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 1, PatientWaitMs);
        QCOMPARE(m_read.first(), Reply);
    }

    // An idle poll does not tick: an arrival starts the ticks, and they stop once nothing waits.
    void ticksOnlyWhileBytesWait() {
        SerialReplyPoll poll(*m_port, modeReadPlan());
        poll.start();
        QVERIFY(!poll.isTicking());
        WaitMs(30, nullptr);
        QVERIFY(!poll.isTicking());
        m_peer->write("a" + Reply);
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 1, PatientWaitMs);
        QCOMPARE(m_read.first(), Reply);
        QTRY_VERIFY_WITH_TIMEOUT(!poll.isTicking(), PatientWaitMs);
        m_peer->write(Reply); // a second reply wakes it again
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 2, PatientWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!poll.isTicking(), PatientWaitMs);
        m_port->close();
        m_peer->write(Reply);
        WaitMs(30, nullptr);
        QVERIFY(!poll.isTicking());
        QCOMPARE(m_read.size(), 2);
    }

    // Stray characters go at once, up to the next lead, which waits for the next tick: a stray
    // character does not take the reply's lead with it, and noise with no lead goes whole.
    void straysGoUpToTheNextLead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("left");
        QTest::newRow("two strays") << QByteArray("ab*") << 1;
        QTest::newRow("a stray before a reply") << "a" + Reply << int(Reply.size());
        QTest::newRow("noise with no lead") << lineNoise(3000) << 0;
    }
    void straysGoUpToTheNextLead() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, left);
        SerialReplyPoll poll(*m_port, modeReadPlan());
        m_peer->write(bytes);
        QTRY_COMPARE_WITH_TIMEOUT(m_port->InBufferCount(), int(bytes.size()), PatientWaitMs);
        poll.start();
        poll.pollOnce(); // before any tick can run
        QCOMPARE(m_port->InBufferCount(), left);
        QVERIFY(m_read.isEmpty());
    }

    // The plan of the counters: a stray character discards everything waiting, the reply too.
    void discardAllOnStray() {
        SerialReadPlan plan = modeReadPlan(35);
        plan.stray = SerialReadPlan::Stray::DiscardAll;
        SerialReplyPoll poll(*m_port, plan);
        m_peer->write("a" + Reply);
        QTRY_COMPARE_WITH_TIMEOUT(m_port->InBufferCount(), int(Reply.size()) + 1, PatientWaitMs);
        poll.start();
        poll.pollOnce();
        QCOMPARE(m_port->InBufferCount(), 0);
        QVERIFY(m_read.isEmpty());
    }

    // Ticks that fall inside a poll's pause start no second poll, which would eat the reply.
    void noSecondPollDuringPause() {
        SerialReplyPoll poll(*m_port, modeReadPlan(150));
        poll.start();
        m_peer->write("*");
        bool readDuringPause = true;
        const auto look = whenReady(
            this, [&] { return poll.isPolling(); },
            [&] {
                m_peer->write(Reply.mid(1));
                WaitMs(60, nullptr); // several ticks inside the pause
                readDuringPause = !m_read.isEmpty();
            });
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 1, PatientWaitMs);
        QVERIFY(!readDuringPause);
        QCOMPARE(m_read.first(), Reply);
        QVERIFY(!poll.isPolling());
    }

    // A reply shorter than the frame by the end of the pause is still handed over as it stands;
    // characters that come later wait for the following ticks.
    void takesWhatArrivedByTheEndOfThePause() {
        SerialReplyPoll poll(*m_port, modeReadPlan());
        poll.start();
        m_peer->write(Reply.left(20));
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 1, PatientWaitMs);
        QCOMPARE(m_read.first(), Reply.left(20));
    }

    // The screen closing (the poll stopped) or the port closing during the pause: nothing more
    // is read or discarded.
    void stopsWhenClosedDuringPause_data() {
        QTest::addColumn<bool>("closePort");
        QTest::newRow("poll stopped") << false;
        QTest::newRow("port closed") << true;
    }
    void stopsWhenClosedDuringPause() {
        QFETCH(bool, closePort);
        SerialReplyPoll poll(*m_port, modeReadPlan(100));
        poll.start();
        m_peer->write("*");
        bool closed = false;
        const auto look = whenReady(
            this, [&] { return poll.isPolling(); },
            [&] {
                m_peer->write(Reply.mid(1));
                if (closePort)
                    m_port->close();
                else
                    poll.stop();
                closed = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(closed, PatientWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!poll.isPolling(), PatientWaitMs);
        WaitMs(50, nullptr);
        QVERIFY(m_read.isEmpty());
        if (!closePort)
            QCOMPARE(m_port->InBufferCount(), int(Reply.size()) - 1);
    }

    void closedPortReadsNothing() {
        SerialReplyPoll poll(*m_port, modeReadPlan());
        m_port->close();
        poll.start();
        m_peer->write(Reply);
        WaitMs(60, nullptr);
        QVERIFY(m_read.isEmpty());
    }

    // Waiting for a reply costs no processor time worth the name.
    void idlePollDoesNotSpin() {
        SerialReplyPoll poll(*m_port, modeReadPlan());
        poll.start();
        const double busy = busyShareOver(400);
        QVERIFY2(busy < 0.25, qPrintable(QStringLiteral("%1 of the processor").arg(busy)));
    }

    // The reply is read to its named length, the lead "*" included; what follows is discarded.
    void readsTheNamedReplyLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("the lead alone") << 1 << QByteArray("*");
        QTest::newRow("an elapsed time") << 7 << QByteArray("*051201");
        QTest::newRow("no length") << 0 << QByteArray("*");
    }
    void readsTheNamedReplyLength() {
        QFETCH(int, length);
        QFETCH(QByteArray, reply);
        SerialReadPlan plan = modeReadPlan();
        plan.replyLength = length;
        SerialReplyPoll poll(*m_port, plan);
        poll.start();
        m_peer->write("*051201#xxxx");
        QTRY_COMPARE_WITH_TIMEOUT(m_read.size(), 1, PatientWaitMs);
        QCOMPARE(m_read.first(), reply);
        QTRY_COMPARE_WITH_TIMEOUT(m_port->InBufferCount(), 0, PatientWaitMs);
        QVERIFY(!poll.isPolling());
    }

    // A parsed reply: the screen gets each value, and nothing for bytes that are no reply.
    void parsedReplyGivesTheScreenOnlyValues() {
        SerialReadPlan plan;
        QList<int> shown;
        plan.parseWith(
            +[](const QByteArray& reply) {
                return reply.startsWith("*7") ? std::optional<int>(int(reply.size())) : std::nullopt;
            },
            [&shown](int value) { shown << value; });
        plan.takeReply("*7abc");
        plan.takeReply("*x");
        plan.takeReply("*7");
        QCOMPARE(shown, QList<int>({5, 2}));
    }
};

QTEST_GUILESS_MAIN(TestSerialPoll)
#include "test_serial_poll.moc"
