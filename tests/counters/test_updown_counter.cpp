#include "counter_steps.h"

#include "counters/updown_counter_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/program_values.h"
#include "shell/serial_poll.h"
#include "support/reply_burst.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {
using Switches = ScreenRig::Switches;
const QByteArray x9 = QByteArray(9, ' ');

void storeQuietCounter(TestFolder& folder, const QString& address) {
    const QString s = QStringLiteral("Counter");
    folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), address);
    folder.write(s, QStringLiteral("UpCounter"), QStringLiteral("False"));
    folder.write(s, QStringLiteral("DownCounter"), QStringLiteral("False"));
    folder.write(s, QStringLiteral("Reset"), QStringLiteral("0"));
    folder.write(s, QStringLiteral("Preset"), QStringLiteral("0"));
}
} // namespace

class TestUpDownCounter : public QObject {
    Q_OBJECT
  private slots:
    // Every control's frame with the box's address (SpacePaddedAddress), then the closing frame
    // with the trimmed address.
    void actionsSendTheirFrames_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::newRow("increment to 5")
            << "5"
            << "click:Command1" << QList<QByteArray>{expectedFrame(" 5", "61"), expectedFrame(" 5", "11")};
        QTest::newRow("decrement, 5 and a blank")
            << ""
            << "set:Address1:5 ,click:Command2"
            << QList<QByteArray>{expectedFrame("5 ", "62"), expectedFrame(" 5", "11")};
        QTest::newRow("reset, empty box")
            << ""
            << "click:Command3" << QList<QByteArray>{expectedFrame("  ", "63"), expectedFrame("  ", "11")};
        QTest::newRow("starting count typed")
            << "7"
            << "clear:Reset,type:Reset:123,clear:Reset"
            << QList<QByteArray>{
                   expectedFrame(" 7", "56", x9),          expectedFrame(" 7", "56", "        1"),
                   expectedFrame(" 7", "56", "       12"), expectedFrame(" 7", "56", "      123"),
                   expectedFrame(" 7", "56", x9),          expectedFrame(" 7", "11")};
        QTest::newRow("ending count with a sign")
            << "7"
            << "set:Preset:-250"
            << QList<QByteArray>{expectedFrame(" 7", "55", "     -250"), expectedFrame(" 7", "11")};
        QTest::newRow("up, then down: one frame each")
            << "0"
            << "click:Option1,click:Option2,click:Option2"
            << QList<QByteArray>{expectedFrame(" 0", "104"), expectedFrame(" 0", "105"),
                                 expectedFrame(" 0", "11")};
        QTest::newRow("address typed after opening")
            << ""
            << "type:Address1:12,click:Command1"
            << QList<QByteArray>{expectedFrame("12", "61"), expectedFrame("12", "11")};
    }
    void actionsSendTheirFrames() {
        QFETCH(QString, address);
        QFETCH(QString, steps);
        QFETCH(QList<QByteArray>, frames);
        ScreenRig rig(Switches::Ethernet);
        storeQuietCounter(rig.folder, address);
        auto screen = rig.open<UpDownCounterScreen>();
        rig.settle();
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{}); // nothing differs from the boxes' "0"
        perform(screen, steps);
        screen->closeScreen();
        QCOMPARE(rig.datagrams(frames.size()), frames);
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // What restoring sends at opening, in order, and what an unusable option key writes back.
    void openingSendsRestoredValues_data() {
        QTest::addColumn<QStringList>("stored"); // UpCounter, DownCounter, Reset, Preset; "-" missing
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("keysAfterOpening");
        QTest::addColumn<QString>("selected");
        QTest::newRow("up, starting count 100")
            << QStringList{"True", "False", "100", "0"}
            << QList<QByteArray>{expectedFrame(" 3", "104"), expectedFrame(" 3", "56", "      100")}
            << QStringList{"True", "False", "100", "0"} << "Option1";
        QTest::newRow("both true: down ends selected")
            << QStringList{"true", "-1", "0", "0"}
            << QList<QByteArray>{expectedFrame(" 3", "104"), expectedFrame(" 3", "105")}
            << QStringList{"true", "-1", "0", "0"} << "Option2";
        QTest::newRow("no keys") << QStringList{"-", "-", "-", "-"}
                                 << QList<QByteArray>{expectedFrame(" 3", "56", x9),
                                                      expectedFrame(" 3", "55", x9)}
                                 << QStringList{"False", "False", "", ""} << "";
        QTest::newRow("unusable options")
            << QStringList{"yes", "2x", "0", "5"} << QList<QByteArray>{expectedFrame(" 3", "55", "        5")}
            << QStringList{"False", "False", "0", "5"} << "";
    }
    void openingSendsRestoredValues() {
        QFETCH(QStringList, stored);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QStringList, keysAfterOpening);
        QFETCH(QString, selected);
        ScreenRig rig(Switches::Ethernet);
        const QStringList keys{"UpCounter", "DownCounter", "Reset", "Preset"};
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
        for (int i = 0; i < keys.size(); ++i)
            if (stored[i] != QLatin1String("-"))
                rig.folder.write(QStringLiteral("Counter"), keys[i], stored[i]);
        auto screen = rig.open<UpDownCounterScreen>();
        QCOMPARE(rig.datagrams(frames.size()), frames);
        rig.settle();
        QCOMPARE(rig.device.payloads().size(), frames.size());
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(rig.folder.read(QStringLiteral("Counter"), keys[i]), keysAfterOpening[i]);
        for (const char* option : {"Option1", "Option2"})
            QCOMPARE(screen->findChild<QRadioButton*>(option)->isChecked(),
                     selected == QLatin1String(option));
        screen->closeScreen();
        QCOMPARE(rig.folder.read(QStringLiteral("Counter"), QStringLiteral("UpCounter")),
                 selected == QLatin1String("Option1") ? QStringLiteral("True") : QStringLiteral("False"));
        QCOMPARE(rig.folder.read(QStringLiteral("Counter"), QStringLiteral("DownCounter")),
                 selected == QLatin1String("Option2") ? QStringLiteral("True") : QStringLiteral("False"));
    }

    // Serial ticked but the port cannot be opened: the buttons and the closing frame report their
    // serial write and still send the datagram; the boxes and options skip the serial copy silently.
    void serialCopyRulesWithAClosedPort() {
        ScreenRig rig(Switches::Both, ScreenRig::Port::Missing);
        storeQuietCounter(rig.folder, QStringLiteral("5"));
        auto screen = rig.open<UpDownCounterScreen>();
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].icon, MessageIcon::Exclamation);
        QCOMPARE(rig.messages.messages[0].title, QStringLiteral("ERROR"));
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        QVERIFY(screen->findChild<QLineEdit*>("Text1")->isHidden());
        QVERIFY(!screen->findChild<QLabel*>("Label8")->isHidden());
        rig.messages.clear();

        perform(screen, QStringLiteral("set:Reset:9,click:Option2"));
        QCOMPARE(rig.datagrams(2).size(), 2);
        QVERIFY(rig.messages.messages.isEmpty());
        perform(screen, QStringLiteral("click:Command1"));
        screen->closeScreen();
        QCOMPARE(rig.datagrams(4),
                 (QList<QByteArray>{expectedFrame(" 5", "56", "        9"), expectedFrame(" 5", "105"),
                                    expectedFrame(" 5", "61"), expectedFrame(" 5", "11")}));
        QCOMPARE(rig.messages.messages.size(), 2);
        for (const auto& m : rig.messages.messages) {
            QCOMPARE(m.icon, MessageIcon::Critical);
            QCOMPARE(m.title, QString::number(ErrorNumber::SerialPortNotOpen));
        }
    }

    // A port left open by an earlier screen takes the restored frames; the screen then closes and
    // reopens it, reads back, and as it closes writes the serial copy, closes the port, then sends
    // the datagram.
    void portAtOpeningAndClosing() {
        ScreenRig rig(Switches::Both);
        storeQuietCounter(rig.folder, QStringLiteral("5"));
        rig.folder.write(QStringLiteral("Counter"), QStringLiteral("Reset"), QStringLiteral("100"));
        SerialPort& port = app().serial();
        QVERIFY(port.open().ok());
        auto screen = rig.open<UpDownCounterScreen>();
        QVERIFY(port.PortOpen());
        QVERIFY(!screen->findChild<QLineEdit*>("Text1")->isHidden());
        QVERIFY(screen->findChild<QLabel*>("Label8")->isHidden());
        QCOMPARE(screen->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("0"));
        rig.datagrams(1); // the wire records each datagram with the serial bytes before it
        screen->closeScreen();
        QVERIFY(!port.PortOpen());
        rig.datagrams(2);
        const QByteArray restored = expectedFrame(" 5", "56", "      100");
        const QByteArray save = expectedFrame(" 5", "11");
        QCOMPARE(rig.device.wire.size(), 4);
        QCOMPARE(rig.device.wire[0].kind, WireEvent::Serial);
        QCOMPARE(rig.device.wire[0].bytes, restored);
        QCOMPARE(rig.device.wire[1].bytes, restored);
        QCOMPARE(rig.device.wire[2].kind, WireEvent::Serial);
        QCOMPARE(rig.device.wire[2].bytes, save);
        QCOMPARE(rig.device.wire[3].kind, WireEvent::Datagram);
        QCOMPARE(rig.device.wire[3].bytes, save);
        QVERIFY(rig.messages.messages.isEmpty());
    }

    // The count as received, its blanks included, also at 2400 baud where the reply needs longer
    // than 35 ms to arrive.
    void countReadBack_data() {
        QTest::addColumn<int>("baud");
        QTest::newRow("19200") << 19200;
        QTest::newRow("9600") << 9600;
        QTest::newRow("2400") << 2400;
    }
    void countReadBack() {
        QFETCH(int, baud);
        ScreenRig rig(Switches::Serial);
        storeQuietCounter(rig.folder, QStringLiteral("1"));
        QVERIFY(app().serial().setSettings(QStringLiteral("%1,n,8,1").arg(baud)));
        auto screen = rig.open<UpDownCounterScreen>();
        auto* count = screen->findChild<QLineEdit*>("Text1");
        auto* poll = screen->findChild<SerialReplyPoll*>();
        QVERIFY(poll);
        // The poll reads "*", 14 characters it does not look at and the count in 9; the rest of a
        // longer reply is discarded. A 35 ms pause would leave the count empty at 2400 baud.
        constexpr int read = 24;
        QVERIFY(sendReplyAtPace(*rig.peer, poll, "*!01xxxxxxxxxxx      123#xxxxxxxxxx", baud, read));
        QCOMPARE(count->text(), QStringLiteral("      123"));
        // Stray characters ahead of a reply: the whole batch is dropped and the count stays.
        QVERIFY(lineSettles(poll));
        rig.peer->write("zz*!01xxxxxxxxxxx      456#");
        QVERIFY(lineSettles(poll));
        QCOMPARE(count->text(), QStringLiteral("      123"));
        QVERIFY(sendReplyAtPace(*rig.peer, poll, "*!01xxxxxxxxxxx     -789#", baud, read));
        QCOMPARE(count->text(), QStringLiteral("     -789"));
        screen->closeScreen();
    }

    // A device that sends without a break: more frames follow the reply in the same write, or
    // arrive at the line's pace inside the poll's pause. The count is the reply's.
    void countReadBackWithMoreBehind_data() {
        QTest::addColumn<int>("more");
        QTest::addColumn<int>("pace"); // 0: all in one write
        QTest::newRow("30 more, one write") << 30 << 0;
        QTest::newRow("75 more, one write") << 75 << 0;
        QTest::newRow("200 more, one write") << 200 << 0;
        QTest::newRow("200 more, at 38400 baud") << 200 << 38400;
    }
    void countReadBackWithMoreBehind() {
        QFETCH(int, more);
        QFETCH(int, pace);
        ScreenRig rig(Switches::Serial);
        storeQuietCounter(rig.folder, QStringLiteral("1"));
        if (pace)
            QVERIFY(app().serial().setSettings(QStringLiteral("%1,n,8,1").arg(pace)));
        auto screen = rig.open<UpDownCounterScreen>();
        auto* count = screen->findChild<QLineEdit*>("Text1");
        auto* poll = screen->findChild<SerialReplyPoll*>();
        QVERIFY(poll);
        const QByteArray later = QByteArray("*!01xxxxxxxxxxx      999#").repeated(more / 25 + 1).left(more);
        const QByteArray bytes = "*!01xxxxxxxxxxx      123#" + later;
        if (pace) {
            QVERIFY(sendReplyAtPace(*rig.peer, poll, bytes, pace, 24));
        } else {
            QVERIFY(lineSettles(poll));
            rig.peer->write(bytes);
            QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("      123"), PatientWaitMs);
        }
        QVERIFY(lineSettles(poll));
        QCOMPARE(count->text(), QStringLiteral("      123"));
        screen->closeScreen();
    }

    // A reply with thousands of bytes behind it in one burst (the device's later frames, noise),
    // all at the port before the poll first looks: the count shown is the reply's.
    void countReadBackWithABurstBehind_data() {
        QTest::addColumn<QByteArray>("behind");
        const QByteArray later = QByteArray("*!01xxxxxxxxxxx      999#");
        QTest::newRow("5,000 bytes of later frames") << later.repeated(200);
        QTest::newRow("50,000 bytes of later frames") << later.repeated(2000);
        QTest::newRow("8,000 bytes of noise") << lineNoise(8000);
    }
    void countReadBackWithABurstBehind() {
        QFETCH(QByteArray, behind);
        ScreenRig rig(Switches::Serial);
        storeQuietCounter(rig.folder, QStringLiteral("1"));
        auto screen = rig.open<UpDownCounterScreen>();
        auto* poll = screen->findChild<SerialReplyPoll*>();
        QVERIFY(lineSettles(poll));
        QCOMPARE(firstShownAfterBurst(*rig.peer, screen->findChild<QLineEdit*>("Text1"),
                                      "*!01xxxxxxxxxxx      123#" + behind),
                 QStringLiteral("      123"));
        QVERIFY(lineSettles(poll));
        screen->closeScreen();
    }

    // Closing inside the poll's pause: the closing runs once, the poll ends without reading, and
    // what arrives later is read by nobody.
    void closingDuringThePollsPause() {
        ScreenRig rig(Switches::Serial);
        storeQuietCounter(rig.folder, QStringLiteral("1"));
        auto screen = rig.open<UpDownCounterScreen>();
        auto* poll = screen->findChild<SerialReplyPoll*>();
        auto* count = screen->findChild<QLineEdit*>("Text1");
        QTimer watch;
        watch.setInterval(1);
        bool closedInPause = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (poll->isPolling()) {
                watch.stop();
                screen->findChild<QLineEdit*>("Reset")->setText(QStringLiteral("42"));
                screen->closeScreen();
                closedInPause = true;
            }
        });
        watch.start();
        rig.peer->write("*");
        QTRY_VERIFY_WITH_TIMEOUT(closedInPause, PatientWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!poll->isPolling(), PatientWaitMs);
        rig.peer->write("!01xxxxxxxxxxx      123#");
        rig.settle(200);
        QCOMPARE(count->text(), QStringLiteral("0"));
        QVERIFY(!app().serial().PortOpen());
        QCOMPARE(rig.folder.read(QStringLiteral("Counter"), QStringLiteral("Reset")), QStringLiteral("42"));
        // One closing frame only, the serial copy of the box's change having gone first.
        QCOMPARE(rig.peer->frames(),
                 (QList<QByteArray>{expectedFrame(" 1", "56", "       42"), expectedFrame(" 1", "11")}));
        screen->closeScreen();
        rig.settle();
        QCOMPARE(rig.peer->frames().size(), 2);
    }
};

QTEST_MAIN(TestUpDownCounter)
#include "test_updown_counter.moc"
