/*
 * Drives MediumTimerScreen through ScreenRig and checks the frames it sends and what it writes to
 * data.ini. Frames are checked for each operator action, at opening and at closing. Each case
 * seeds the folder, mostly with storeQuietTimer, opens the screen and runs a perform() step
 * script. It then compares rig.datagrams() or rig.frames() with expectedFrame() values and reads
 * stored keys back. rig.settle() followed by a payload count confirms that no frame went beyond
 * those awaited. The Switches and Port choices select Ethernet, serial or both, and whether the
 * serial port can be opened.
 */
#include "counter_steps.h"

#include "counters/medium_timer_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/controls/date_time_picker.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {
using Switches = ScreenRig::Switches;
const QString section = QStringLiteral("MediumTimer");
// Nine blanks: the data part sent for an emptied or missing Reset or HourReset box.
const QByteArray x9 = QByteArray(9, ' ');

// Writes a clock address and values under which opening the screen sends nothing, which
// actionsSendTheirFrames checks before acting. Reset and HourReset hold "0", which restores
// without a frame, whereas "5" in openingAndClosing sends one.
void storeQuietTimer(TestFolder& folder) {
    folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
    folder.write(section, QStringLiteral("StartingTime"), QStringLiteral("2004-02-17 09:15:12"));
    folder.write(section, QStringLiteral("UpTimer"), QStringLiteral("False"));
    folder.write(section, QStringLiteral("DownTimer"), QStringLiteral("False"));
    folder.write(section, QStringLiteral("Reset"), QStringLiteral("0"));
    folder.write(section, QStringLiteral("HourReset"), QStringLiteral("0"));
}
} // namespace

class TestMediumTimer : public QObject {
    Q_OBJECT
  private slots:
    void actionsSendTheirFrames_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<QByteArray>>("frames");
        // Every frame goes to address " 5", the stored "5" padded to two places with a leading
        // blank.
        const auto f = [](const char* code, const QByteArray& data = {}) {
            return expectedFrame(" 5", code, data);
        };
        QTest::newRow("start") << "click:Command1" << QList<QByteArray>{f("62")};
        QTest::newRow("stop/resume") << "click:Command2" << QList<QByteArray>{f("61")};
        QTest::newRow("reset") << "click:Command3" << QList<QByteArray>{f("63")};
        // Each edit sends the whole box right-aligned in nine places. The clear sends blanks, and
        // typing 1, 2, 3 sends "1", "12" and "123". The backspace sends "12" again and the last
        // clear sends blanks, six frames in all.
        QTest::newRow("days typed, one deleted, emptied")
            << "clear:Reset,type:Reset:123,type:Reset:\b,clear:Reset"
            << QList<QByteArray>{f("54", x9),          f("54", "        1"), f("54", "       12"),
                                 f("54", "      123"), f("54", "       12"), f("54", x9)};
        // A lone minus sign goes out as typed, so partial input is sent before the number is
        // whole.
        QTest::newRow("negative hours")
            << "clear:HourReset,type:HourReset:-4"
            << QList<QByteArray>{f("60", x9), f("60", "        -"), f("60", "       -4")};
        // Min1 sits right-aligned in the middle two places of six. "7" gives "00 700", while
        // typing "07" goes out first as "0" ("00 000") and then as "07" ("000700").
        QTest::newRow("minutes 7, 07, emptied")
            << "clear:Min1,type:Min1:7,clear:Min1,type:Min1:07,clear:Min1"
            << QList<QByteArray>{f("53", "00  00"), f("53", "00 700"), f("53", "00  00"),
                                 f("53", "00 000"), f("53", "000700"), f("53", "00  00")};
        // The picker shows 09:15; its seconds (12) go out with every change.
        QTest::newRow("picker hours 09 to 10")
            << "step:DTPicker11(1):hour:up" << QList<QByteArray>{f("53", "121510")};
        // Option1 and then Option2 send one frame each, in click order.
        QTest::newRow("up, then down")
            << "click:Option1,click:Option2" << QList<QByteArray>{f("660"), f("661")};
    }
    void actionsSendTheirFrames() {
        QFETCH(QString, steps);
        QFETCH(QList<QByteArray>, frames);
        ScreenRig rig(Switches::Ethernet);
        storeQuietTimer(rig.folder);
        auto screen = rig.open<MediumTimerScreen>();
        // Settling first proves that opening sent nothing, so every frame counted below comes from
        // the steps.
        rig.settle();
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{});
        perform(screen, steps);
        // datagrams(n) waits for the n frames; the later settle and payload count show that
        // nothing more followed.
        QCOMPARE(rig.datagrams(frames.size()), frames);
        rig.settle();
        QCOMPARE(rig.device.payloads().size(), frames.size());
        screen->closeScreen();
    }

    // What restoring sends at opening and what the closing stores: the picker's whole value, date
    // and seconds included; Min1 is not stored.
    void openingAndClosing_data() {
        QTest::addColumn<QStringList>("stored"); // UpTimer, DownTimer, Reset, HourReset; "-" missing
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::newRow("days 5") << QStringList{"False", "False", "5", "0"}
                                << QList<QByteArray>{expectedFrame(" 5", "54", "        5")};
        // Missing boxes restore as empty and send blanks, where a stored "0" sends nothing.
        QTest::newRow("boxes missing")
            << QStringList{"False", "False", "-", "-"}
            << QList<QByteArray>{expectedFrame(" 5", "54", x9), expectedFrame(" 5", "60", x9)};
        QTest::newRow("both options")
            << QStringList{"True", "True", "0", "0"}
            << QList<QByteArray>{expectedFrame(" 5", "660"), expectedFrame(" 5", "661")};
    }
    void openingAndClosing() {
        QFETCH(QStringList, stored);
        QFETCH(QList<QByteArray>, frames);
        ScreenRig rig(Switches::Ethernet);
        storeQuietTimer(rig.folder);
        const QStringList keys{"UpTimer", "DownTimer", "Reset", "HourReset"};
        // "-" deletes the key's line straight from the raw bytes. The match is the upper-cased key
        // followed by "=0", so it finds only keys that storeQuietTimer left at 0, such as Reset
        // and HourReset.
        for (int i = 0; i < keys.size(); ++i) {
            if (stored[i] == QLatin1String("-"))
                rig.folder.setDataIniBytes(
                    rig.folder.dataIniBytes().replace("\n" + keys[i].toUpper().toLatin1() + "=0", ""));
            else
                rig.folder.write(section, keys[i], stored[i]);
        }
        auto screen = rig.open<MediumTimerScreen>();
        QCOMPARE(rig.datagrams(frames.size()), frames);
        rig.settle();
        QCOMPARE(rig.device.payloads().size(), frames.size());
        // Min1 is set and the picker's minute stepped from 15 to 16, so closing stores the picker
        // change but writes no Min1 key.
        perform(screen, QStringLiteral("set:Min1:9,step:DTPicker11(1):minute:up"));
        screen->closeScreen();
        // The whole picker value is written back, keeping the date 2004-02-17 and the seconds 12.
        QCOMPARE(rig.folder.read(section, QStringLiteral("StartingTime")),
                 QStringLiteral("2004-02-17 09:16:12"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("Min1")), QString());
    }

    void firstOpening() {
        // With the FirstStart folder, the screen writes its own starting picker and option values
        // back.
        ScreenRig rig(Switches::Ethernet, ScreenRig::Port::Peer, ScreenRig::Folder::FirstStart);
        auto screen = rig.open<MediumTimerScreen>();
        QCOMPARE(rig.folder.read(section, QStringLiteral("StartingTime")),
                 QStringLiteral("2004-02-17 13:58:12"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("UpTimer")), QStringLiteral("False"));
        QCOMPARE(rig.folder.read(section, QStringLiteral("DownTimer")), QStringLiteral("False"));
        QCOMPARE(screen->findChild<QLineEdit*>("Min1")->text(), QStringLiteral("0"));
        QCOMPARE(screen->findChild<DateTimePicker*>("DTPicker11(1)")->text(), QStringLiteral("13:58"));
        // No address is stored, so frames carry two blanks, and Reset and HourReset open empty and
        // send nine blanks each.
        QCOMPARE(rig.datagrams(2),
                 (QList<QByteArray>{expectedFrame("  ", "54", x9), expectedFrame("  ", "60", x9)}));
        screen->closeScreen();
    }

    // The port closed (opening it failed): "Start" and Min1 report their serial write, the options and
    // the value boxes skip it silently; every datagram still goes.
    void serialCopyRulesWithAClosedPort() {
        // Port::Missing makes opening the port fail, which yields the one message counted at
        // opening.
        ScreenRig rig(Switches::Both, ScreenRig::Port::Missing);
        storeQuietTimer(rig.folder);
        auto screen = rig.open<MediumTimerScreen>();
        QCOMPARE(rig.messages.messages.size(), 1);
        // The option and the two value boxes send their three datagrams without adding a message.
        perform(screen, QStringLiteral("click:Option1,set:Reset:2,set:HourReset:3"));
        QCOMPARE(rig.datagrams(3).size(), 3);
        QCOMPARE(rig.messages.messages.size(), 1);
        // Start and the Min1 change each add a message for their failed serial write, bringing the
        // count to three.
        perform(screen, QStringLiteral("click:Command1,set:Min1:4"));
        QCOMPARE(rig.datagrams(5).size(), 5);
        QCOMPARE(rig.messages.messages.size(), 3);
        screen->closeScreen();
    }

    // A port left open stays open; typing stops at the box's limit, a longer stored text stays whole.
    void portKeptAndTypingLimits() {
        ScreenRig rig(Switches::Both);
        storeQuietTimer(rig.folder);
        // Twelve characters, more than typing allows, to show that a restored text is kept whole.
        rig.folder.write(section, QStringLiteral("HourReset"), QStringLiteral("123456789012"));
        // The port is opened before the screen, so the check after closing shows that an already
        // open port stays open.
        QVERIFY(app().serial().open().ok());
        auto screen = rig.open<MediumTimerScreen>();
        QVERIFY(app().serial().PortOpen());
        auto* hours = screen->findChild<QLineEdit*>("HourReset");
        QCOMPARE(hours->text(), QStringLiteral("123456789012"));
        // Typing into the full HourReset adds nothing, and Min1 takes only its first two digits,
        // "12".
        perform(screen, QStringLiteral("type:HourReset:5,clear:Min1,type:Min1:123"));
        QCOMPARE(hours->text(), QStringLiteral("123456789012"));
        QCOMPARE(screen->findChild<QLineEdit*>("Min1")->text(), QStringLiteral("12"));
        screen->closeScreen();
        QVERIFY(app().serial().PortOpen());
        // Of the twelve stored characters, only the last nine, "456789012", fit the hours frame
        // sent at opening.
        QCOMPARE(rig.folder.read(section, QStringLiteral("HourReset")), QStringLiteral("123456789012"));
        // The restored hours went over the open port first, then the minutes and the closing frame.
        QCOMPARE(rig.frames(5).first(), expectedFrame(" 5", "60", "456789012"));
    }
};

// QTEST_MAIN supplies main(), which creates the application object the screen needs and runs every
// private slot.
QTEST_MAIN(TestMediumTimer)
#include "test_medium_timer.moc"
