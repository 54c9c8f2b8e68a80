#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "setup/utility_screen.h"
#include "setup_test_util.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "shell/serial_poll.h"
#include "support/code_page_text.h"
#include "support/reply_burst.h"
#include "support/when_ready.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray Reply = "*! 09923 4" + blanks(7) + "24" + blanks(9) + "2xxxxx#";

using Switches = ScreenRig::Switches;

// Waits until the poll has dealt with `count` bytes just written to the line: first until they
// are at the port (nothing is dispatched meanwhile, so the poll cannot take them first), then
// until nothing waits there and no look is under way.
bool pollHasDealtWith(SerialReplyPoll* poll, qsizetype count) {
    SerialPort& port = app().serial();
    QDeadlineTimer arrival(PatientWaitMs);
    while (port.InBufferCount() < count) {
        if (arrival.hasExpired())
            return false;
        QThread::usleep(100);
    }
    return QTest::qWaitFor(
        [&] { return port.InBufferCount() == 0 && !poll->isPolling() && !poll->isTicking(); }, PatientWaitMs);
}

QLineEdit* box(QWidget* s, int n) {
    return child<QLineEdit>(s, QStringLiteral("Text%1").arg(n));
}

} // namespace

class TestUtilityScreen : public QObject {
    Q_OBJECT
  private slots:
    // Each fixed command, byte-exact, serial first and then the datagram.
    void fixedCommands_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("Reset") << "Command1"
                               << "5" << expectedReset(" 5");
        QTest::newRow("Zone Numbers") << "Command3"
                                      << "" << expectedFrame("  ", "14");
        QTest::newRow("Save") << "Command4"
                              << "5" << expectedSave(" 5");
        QTest::newRow("mode Save") << "Command12"
                                   << "5" << expectedSave(" 5");
        QTest::newRow("Restore User") << "Command6"
                                      << "5 " << expectedFrame(" 5", "13");
        QTest::newRow("All On") << "Command7"
                                << "0" << expectedFrame(" 0", "15");
        QTest::newRow("Restore") << "Command8"
                                 << "5" << expectedFrame(" 5", "71");
        QTest::newRow("Idle Display") << "Command9"
                                      << "12" << expectedFrame("12", "17");
    }
    void fixedCommands() {
        QFETCH(QString, button);
        QFETCH(QString, address);
        QFETCH(QByteArray, frame);
        ScreenRig s(Switches::Both);
        UtilityScreen& screen = *s.open<UtilityScreen>();
        screen.addressBox()->setText(address);
        QTest::mouseClick(child<QPushButton>(&screen, button), Qt::LeftButton);
        QVERIFY(s.device.waitForDatagrams(1));
        QCOMPARE(s.device.wire.size(), 2);
        QCOMPARE(s.device.wire[0].kind, WireEvent::Serial);
        QCOMPARE(s.device.wire[0].bytes, frame);
        QCOMPARE(s.device.wire[1].bytes, frame);
        QVERIFY(s.messages.messages.isEmpty());
        screen.closeScreen();
    }

    // Typing an address stores its zero-padded form; closing writes it and sends nothing.
    void addressAndClosing() {
        ScreenRig s(Switches::Both);
        s.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
        UtilityScreen& screen = *s.open<UtilityScreen>();
        QCOMPARE(screen.addressBox()->text(), QStringLiteral("3"));
        QCOMPARE(child<QLabel>(&screen, "Label20")->text(), QStringLiteral("Ethernet Active"));
        QCOMPARE(child<QLabel>(&screen, "Label21")->text(), QStringLiteral("Serial Active"));
        screen.addressBox()->clear();
        QTest::keyClicks(screen.addressBox(), QStringLiteral("5"));
        QCOMPARE(values().ClockAddress, QStringLiteral("05"));
        QVERIFY(s.folder.context().serial().PortOpen());
        QTest::mouseClick(screen.exitButton(), Qt::LeftButton);
        QVERIFY(!s.device.waitForDatagrams(1, 300));
        s.settle(0);
        QVERIFY(s.peer->received.isEmpty());
        QVERIFY(!s.folder.context().serial().PortOpen());
        QCOMPARE(s.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("5"));
    }

    // A port that cannot be opened: the message, and the stored address is still restored, so
    // closing does not overwrite it with "0" (which would address every clock).
    void portFailureKeepsTheStoredAddress() {
        ScreenRig rig(Switches::Both, ScreenRig::Port::Missing);
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("7"));
        const QList<MessageRecorder::Message>& messages = rig.messages.messages;
        UtilityScreen screen;
        screen.openScreen();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Please check your comm settings"));
        QCOMPARE(messages[0].title, QStringLiteral("ERROR"));
        QCOMPARE(screen.addressBox()->text(), QStringLiteral("7"));
        screen.closeScreen();
        QCOMPARE(messages.size(), 1); // no closing frame, so no serial write to fail
        QCOMPARE(rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("7"));
    }

    void modeWriteAndRead() {
        ScreenRig s(Switches::Both);
        UtilityScreen& screen = *s.open<UtilityScreen>();
        screen.addressBox()->setText(QStringLiteral("0"));
        QTest::keyClicks(box(&screen, 1), QStringLiteral("23"));
        QTest::keyClicks(box(&screen, 2), QStringLiteral("4"));
        QTest::keyClicks(box(&screen, 3), QStringLiteral("24"));
        QTest::mouseClick(child<QPushButton>(&screen, "Command5"), Qt::LeftButton);
        const QByteArray write = expectedFrame(" 0", "99", "23 4" + blanks(7) + "24" + blanks(9));
        QVERIFY(s.device.waitForDatagrams(1));
        QCOMPARE(s.device.wire[0].bytes, write);
        QCOMPARE(s.device.datagrams[0].data, write);

        screen.setDestination(QStringLiteral("127.0.0.9")); // the read points it back
        QTest::mouseClick(child<QPushButton>(&screen, "Command11"), Qt::LeftButton);
        QCOMPARE(box(&screen, 3)->text(), QString());
        const QByteArray read = expectedFrame(" 0", "99", "23 4" + blanks(18) + "1");
        QVERIFY(s.device.waitForDatagrams(2));
        QCOMPARE(s.device.wire[2].bytes, read);
        QCOMPARE(s.device.datagrams[1].data, read);
        screen.closeScreen();
    }

    // A reply datagram from the clock asked fills the value boxes; one from another clock, or one
    // failing a check, changes nothing.
    void udpReply_data() {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("shown");
        QByteArray readEcho = Reply;
        readEcho[28] = '1';
        const QString clock = QStringLiteral("127.0.0.2");
        QTest::newRow("well formed") << clock << clock << Reply << true;
        QTest::newRow("36 characters") << clock << clock << Reply + "z" << true;
        QTest::newRow("another clock") << clock << "127.0.0.3" << Reply << false;
        QTest::newRow("asked all clocks") << "255.255.255.255"
                                          << "127.0.0.3" << Reply << true;
        QTest::newRow("1 at 29") << clock << clock << readEcho << false;
        QTest::newRow("34 characters") << clock << clock << Reply.left(34) << false;
        QTest::newRow("no *! lead") << clock << clock << "*$" + Reply.mid(2) << false;
    }
    void udpReply() {
        QFETCH(QString, remote);
        QFETCH(QString, from);
        QFETCH(QByteArray, reply);
        QFETCH(bool, shown);
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), remote);
        FakeDevice device(16000, QHostAddress(from));
        UtilityScreen screen;
        screen.openScreen();
        box(&screen, 3)->setText(QStringLiteral("typed"));
        device.sendTo(reply, QHostAddress(QStringLiteral("127.0.0.1")), 16000);
        if (shown) {
            QTRY_COMPARE_WITH_TIMEOUT(box(&screen, 3)->text(), cp1252::text(blanks(7) + "24"), PatientWaitMs);
            QCOMPARE(box(&screen, 4)->text(), QString(9, QLatin1Char(' ')));
        } else {
            QTest::qWait(100); // its chance to arrive
            QCOMPARE(box(&screen, 3)->text(), QStringLiteral("typed"));
        }
        screen.closeScreen();
    }

    // A burst of well-formed replies from another host while the screen waits for its own: the
    // screen reads it a batch per turn of the event loop (a zero-time timer set at its first
    // datagram runs before the burst is drained), takes none of it, and shows the clock's reply
    // that comes after it.
    void burstWhileWaitingForAReply() {
        TestFolder folder;
        FakeDevice clock;
        FakeDevice stranger(16000, QHostAddress(QStringLiteral("127.0.0.3")));
        UtilityScreen screen;
        screen.openScreen();
        child<QPushButton>(&screen, QStringLiteral("Command11"))->click(); // Read
        QVERIFY(clock.waitForDatagrams(1));
        int handled = 0, handledBeforeTimer = -1;
        connect(child<UdpSocket>(&screen, QStringLiteral("udpBroadcast")), &UdpSocket::dataArrived, this,
                [&] {
                    if (handled++ == 0)
                        QTimer::singleShot(0, this, [&] { handledBeforeTimer = handled; });
                });
        constexpr int Burst = 2 * UdpSocket::ReadBatch; // well within the socket's buffer
        QByteArray forged = Reply;
        forged.replace(10, 9, "666666666");
        for (int n = 0; n < Burst; ++n)
            stranger.sendTo(forged, QHostAddress(QStringLiteral("127.0.0.1")), 16000);
        clock.sendTo(Reply, QHostAddress(QStringLiteral("127.0.0.1")), 16000);
        QTRY_COMPARE_WITH_TIMEOUT(handled, Burst + 1, PatientWaitMs);
        QVERIFY2(handledBeforeTimer > 0 && handledBeforeTimer <= UdpSocket::ReadBatch,
                 qPrintable(QString::number(handledBeforeTimer)));
        QCOMPARE(box(&screen, 3)->text(), cp1252::text(blanks(7) + "24"));
        QCOMPARE(box(&screen, 4)->text(), QString(9, QLatin1Char(' ')));
        screen.closeScreen();
    }

    // Over serial: "*" and 34 characters within the pause; character 29 is not looked at.
    // Replies sent without a break behind the first: in the same write, or arriving with the rest
    // of the first while the poll waits in its pause after the lead.
    void serialReply_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("leadAlone"); // the rest comes inside the poll's pause
        QByteArray readEcho = Reply;
        readEcho[28] = '1';
        QByteArray later = Reply;
        later.replace(blanks(7) + "24", blanks(7) + "77");
        const QByteArray laterReplies = later.repeated(6);
        QTest::newRow("well formed, behind noise") << "zz" + Reply << true << false;
        QTest::newRow("1 at 29") << readEcho << true << false;
        QTest::newRow("no # at 35") << Reply.left(34) + "x" << false << false;
        QTest::newRow("short") << Reply.left(30) << false << false;
        for (int more : {30, 75, 200})
            QTest::addRow("%d more bytes behind it", more)
                << Reply + laterReplies.left(more) << true << false;
        QTest::newRow("three replies behind it, in the pause") << Reply + later.repeated(3) << true << true;
    }
    void serialReply() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        QFETCH(bool, leadAlone);
        ScreenRig s(Switches::Serial);
        UtilityScreen& screen = *s.open<UtilityScreen>();
        box(&screen, 3)->setText(QStringLiteral("typed"));
        auto* poll = child<SerialReplyPoll>(&screen, "Timer2");
        if (leadAlone) {
            s.peer->write(bytes.left(1));
            bool inPause = false;
            const auto look = whenReady(
                this, [&] { return poll->isPolling(); },
                [&] {
                    inPause = true;
                    s.peer->write(bytes.mid(1));
                });
            QTRY_VERIFY_WITH_TIMEOUT(inPause && !poll->isPolling(), PatientWaitMs);
            QVERIFY(pollHasDealtWith(poll, 0));
        } else {
            s.peer->write(bytes);
            QVERIFY(pollHasDealtWith(poll, bytes.size()));
        }
        QCOMPARE(box(&screen, 3)->text(), shown ? cp1252::text(blanks(7) + "24") : QStringLiteral("typed"));
        QCOMPARE(s.folder.context().serial().InBufferCount(), 0);
        screen.closeScreen();
    }

    // Thousands of bytes in one burst with the reply (the device's later frames behind it, noise
    // behind or ahead of it), all at the port before the poll first looks: the values shown are
    // the reply's.
    void serialReplyInABurst_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray later = Reply;
        later.replace(blanks(7) + "24", blanks(7) + "77");
        QTest::newRow("5,000 bytes of later frames behind it") << Reply + later.repeated(143);
        QTest::newRow("50,000 bytes of later frames behind it") << Reply + later.repeated(1429);
        QTest::newRow("8,000 bytes of noise behind it") << Reply + lineNoise(8000);
        QTest::newRow("8,000 bytes of noise ahead of it") << lineNoise(8000) + Reply;
    }
    void serialReplyInABurst() {
        QFETCH(QByteArray, bytes);
        ScreenRig s(Switches::Serial);
        UtilityScreen& screen = *s.open<UtilityScreen>();
        box(&screen, 3)->setText(QStringLiteral("typed"));
        QCOMPARE(firstShownAfterBurst(*s.peer, box(&screen, 3), bytes), cp1252::text(blanks(7) + "24"));
        screen.closeScreen();
    }

    // A device babbling at the wrong rate: the noise costs no memory, and a reply that follows it
    // is shown at once, not once the noise has gone one character a tick.
    void replyAfterANoiseFloodIsShown() {
        ScreenRig s(Switches::Serial);
        UtilityScreen& screen = *s.open<UtilityScreen>();
        box(&screen, 3)->setText(QStringLiteral("typed"));
        s.peer->flood(lineNoise(1 << 20));
        QVERIFY(s.folder.context().serial().InBufferCount() <= SerialPort::KeptInputBytes);
        s.peer->write(Reply);
        QTRY_COMPARE_WITH_TIMEOUT(box(&screen, 3)->text(), cp1252::text(blanks(7) + "24"), PatientWaitMs);
        screen.closeScreen();
    }
};

QTEST_MAIN(TestUtilityScreen)
#include "tst_utility_screen.moc"
