/*
 * Drives ShortTimerScreen through ScreenRig. It checks the frames sent for buttons, the three time
 * pickers and the up/down options, and what opening and closing store in data.ini. Each case seeds
 * the folder, opens the screen, runs perform() steps and compares rig.datagrams() or rig.frames()
 * with expectedFrame() values. With serial alone, a SerialReplyPoll reads the device's
 * elapsed-time reply from the port, and the test peer feeds it paced replies, noise and large
 * bursts. The Switches and Port choices decide which transports send, whether the port opens and
 * whether it stays open at closing.
 */
#include "counter_steps.h"

#include "counters/short_timer_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/controls/date_time_picker.h"
#include "shell/serial_poll.h"
#include "support/reply_burst.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {
using Switches = ScreenRig::Switches;
const QString section = QStringLiteral("ShortTimer");

// Writes an address and stored times and options under which opening sends nothing, as
// actionsSendTheirFrames checks after settling.
void storeQuietTimer(TestFolder& folder) {
    folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
    folder.write(section, QStringLiteral("StartingTime"), QStringLiteral("12:05:29"));
    folder.write(section, QStringLiteral("EndingTime"), QStringLiteral("00:00:01"));
    folder.write(section, QStringLiteral("WarningTime"), QStringLiteral("23:59:59"));
    folder.write(section, QStringLiteral("UpTimer"), QStringLiteral("False"));
    folder.write(section, QStringLiteral("DownTimer"), QStringLiteral("False"));
}
} // namespace

class TestShortTimer : public QObject {
    Q_OBJECT
  private slots:
    void actionsSendTheirFrames_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<QByteArray>>("frames");
        // Wraps one frame addressed to " 5", the stored "5" padded with a leading blank.
        const auto one = [](const char* code, const QByteArray& data = {}) {
            return QList<QByteArray>{expectedFrame(" 5", code, data)};
        };
        QTest::newRow("start") << "click:Command1" << one("62");
        QTest::newRow("stop/resume") << "click:Command2" << one("61");
        QTest::newRow("reset") << "click:Command3" << one("63");
        // Picker frames carry seconds, minutes and hours, two places each with a blank for a
        // leading zero. For example, 12:05:29 stepped to 12:05:30 sends "30 512".
        QTest::newRow("starting time to 12:05:30") << "step:DTPicker11(1):second:up" << one("53", "30 512");
        // 00:00:01 stepped down becomes 00:00:00, sent as " 0 0 0".
        QTest::newRow("ending time to 00:00:00") << "step:DTPicker12(2):second:down" << one("52", " 0 0 0");
        // 23:59:59 with the hours stepped down becomes 22:59:59, sent as "595922".
        QTest::newRow("warning time, hours stepped") << "step:DTPicker13(0):hour:down" << one("59", "595922");
        QTest::newRow("up, then down")
            << "click:Option1,click:Option2"
            << QList<QByteArray>{expectedFrame(" 5", "660"), expectedFrame(" 5", "661")};
    }
    void actionsSendTheirFrames() {
        QFETCH(QString, steps);
        QFETCH(QList<QByteArray>, frames);
        ScreenRig rig(Switches::Ethernet);
        storeQuietTimer(rig.folder);
        auto screen = rig.open<ShortTimerScreen>();
        rig.settle();
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{}); // restored pickers send nothing
        perform(screen, steps);
        QCOMPARE(rig.datagrams(frames.size()), frames);
        rig.settle();
        QCOMPARE(rig.device.payloads().size(), frames.size());
        screen->closeScreen();
    }

    // A first opening: the pickers keep 23:59:59 and store it, the options store "False"; an
    // unusable time keeps the picker's value and writes it back; a true option sends its frame.
    void openingRestoresAndWritesBack() {
        // storeQuietTimer is not called here, so no address or StartingTime is stored and frames
        // go to "  ".
        ScreenRig rig(Switches::Ethernet);
        // 25 is no hour, so this picker keeps 23:59:59 and writes it back.
        rig.folder.write(section, QStringLiteral("EndingTime"), QStringLiteral("25:00:00"));
        rig.folder.write(section, QStringLiteral("WarningTime"), QStringLiteral("00:10:20"));
        rig.folder.write(section, QStringLiteral("UpTimer"), QStringLiteral("True"));
        auto screen = rig.open<ShortTimerScreen>();
        // The true UpTimer is the only thing that sends at opening.
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{expectedFrame("  ", "660")});
        QCOMPARE(rig.folder.read(section, QStringLiteral("StartingTime")), QStringLiteral("23:59:59"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("EndingTime")), QStringLiteral("23:59:59"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("DownTimer")), QStringLiteral("False"));
        QCOMPARE(screen->findChild<DateTimePicker*>("DTPicker13(0)")->value().time(), QTime(0, 10, 20));
        QVERIFY(screen->findChild<QRadioButton*>("Option1")->isChecked());
        // The warning time goes from 00:10:20 to 00:11:20 and is stored at closing.
        perform(screen, QStringLiteral("step:DTPicker13(0):minute:up"));
        screen->closeScreen();
        QCOMPARE(rig.folder.read(section, QStringLiteral("WarningTime")), QStringLiteral("00:11:20"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("UpTimer")), QStringLiteral("True"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("DownTimer")), QStringLiteral("False"));
    }

    // Serial ticked, the port not to be opened: buttons and pickers report their serial write and
    // still send the datagram, options skip their serial copy silently.
    void serialCopyRulesWithAClosedPort() {
        ScreenRig rig(Switches::Both, ScreenRig::Port::Missing);
        storeQuietTimer(rig.folder);
        auto screen = rig.open<ShortTimerScreen>();
        QCOMPARE(rig.messages.messages.size(), 1);
        // With Ethernet ticked the elapsed box Text1 is hidden; with serial alone,
        // elapsedTimeReadBack finds it shown.
        QVERIFY(screen->findChild<QLineEdit*>("Text1")->isHidden());
        perform(screen, QStringLiteral("click:Option2"));
        QCOMPARE(rig.datagrams(1).size(), 1);
        QCOMPARE(rig.messages.messages.size(), 1);
        // Start and the picker each add a message; the later one is titled with
        // ErrorNumber::SerialPortNotOpen.
        perform(screen, QStringLiteral("click:Command1,step:DTPicker11(1):second:up"));
        QCOMPARE(rig.datagrams(3).size(), 3);
        QCOMPARE(rig.messages.messages.size(), 3);
        QCOMPARE(rig.messages.messages[2].title, QString::number(ErrorNumber::SerialPortNotOpen));
        screen->closeScreen();
    }

    // The elapsed time as hours:minutes:seconds, each part cleaned.
    void elapsedTimeReadBack_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // After the star come seconds, minutes and hours in pairs, shown in reverse order:
        // "051201" gives 01:12:05, and the trailing "xxxx" is dropped.
        QTest::newRow("whole reply") << 9600 << QByteArray("*051201#xxxx") << "01:12:05";
        QTest::newRow("whole reply at 2400") << 2400 << QByteArray("*051201#") << "01:12:05";
        // The parts "5 ", " 3" and "1" each lose their blanks and gain a leading zero: 05, 03 and
        // 01.
        QTest::newRow("blanks and a lone digit") << 19200 << QByteArray("*5  31") << "01:03:05";
        // With no digits at all, each part shows as " 0".
        QTest::newRow("a lone star") << 9600 << QByteArray("*") << " 0: 0: 0";
    }
    void elapsedTimeReadBack() {
        QFETCH(int, baud);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        ScreenRig rig(Switches::Serial);
        storeQuietTimer(rig.folder);
        // The rate is set before the screen opens, so the port and the paced reply below share it.
        QVERIFY(app().serial().setSettings(QStringLiteral("%1,n,8,1").arg(baud)));
        auto screen = rig.open<ShortTimerScreen>();
        auto* elapsed = screen->findChild<QLineEdit*>("Text1");
        QVERIFY(!elapsed->isHidden());
        QVERIFY(screen->findChild<QLabel*>("Label8")->isHidden());
        QCOMPARE(elapsed->text(), QStringLiteral("00:00:00"));
        auto* poll = screen->findChild<SerialReplyPoll*>();
        QVERIFY(poll);
        // The poll reads "*" and six characters; the rest of a longer reply is discarded.
        QVERIFY(sendReplyAtPace(*rig.peer, poll, reply, baud, 7));
        QCOMPARE(elapsed->text(), shown);
        // Noise first: nothing shown, nothing left waiting.
        QVERIFY(lineSettles(poll));
        // A reply that does not start with the star is treated as noise: the display keeps its
        // text and the input buffer ends empty.
        rig.peer->write("x*595923");
        QVERIFY(lineSettles(poll));
        QCOMPARE(elapsed->text(), shown);
        QCOMPARE(app().serial().InBufferCount(), 0);
        screen->closeScreen();
        QVERIFY(!app().serial().PortOpen()); // Ethernet not ticked
    }

    // A reply with thousands of bytes behind it in one burst (the device's later frames, noise),
    // all at the port before the poll first looks: the time shown is the reply's.
    void elapsedTimeReadBackWithABurstBehind_data() {
        QTest::addColumn<QByteArray>("behind");
        // 625 copies of the eight-byte frame make the 5,000 bytes; 6,250 copies make 50,000.
        QTest::newRow("5,000 bytes of later frames") << QByteArray("*595923#").repeated(625);
        QTest::newRow("50,000 bytes of later frames") << QByteArray("*595923#").repeated(6250);
        QTest::newRow("8,000 bytes of noise") << lineNoise(8000);
    }
    void elapsedTimeReadBackWithABurstBehind() {
        QFETCH(QByteArray, behind);
        ScreenRig rig(Switches::Serial);
        storeQuietTimer(rig.folder);
        auto screen = rig.open<ShortTimerScreen>();
        auto* poll = screen->findChild<SerialReplyPoll*>();
        // The line must be quiet before the burst, so nothing sent earlier can be what is shown.
        QVERIFY(lineSettles(poll));
        // The text shown first must come from the leading reply, not from any later frame in the
        // same burst.
        QCOMPARE(firstShownAfterBurst(*rig.peer, screen->findChild<QLineEdit*>("Text1"), "*051201#" + behind),
                 QStringLiteral("01:12:05"));
        QVERIFY(lineSettles(poll));
        screen->closeScreen();
    }

    void closingKeepsThePortOpenWithEthernet() {
        ScreenRig rig(Switches::Both);
        storeQuietTimer(rig.folder);
        auto screen = rig.open<ShortTimerScreen>();
        // With both transports ticked, the port opens at opening and closing leaves it open.
        QVERIFY(app().serial().PortOpen());
        screen->closeScreen();
        QVERIFY(app().serial().PortOpen());
        // The closing frame goes out once over serial and once as a datagram.
        QCOMPARE(rig.frames(1), QList<QByteArray>{expectedFrame(" 5", "11")});
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{expectedFrame(" 5", "11")});
    }
};

// QTEST_MAIN supplies main(), which creates the application object the screen needs and runs every
// private slot.
QTEST_MAIN(TestShortTimer)
#include "test_short_timer.moc"
