/*
 * Tests the three-counter screen against a ScreenRig that records datagrams, serial bytes and
 * messages. Each control sends its frame to a fixed counter address, and the screen never touches
 * ClockAddress. On opening, the six boxes are restored from the "Counter" section in a fixed
 * order, and only values that differ from the boxes' "0" are sent. The keys are shared with the
 * up/down counter screen, so each screen shows what the other stored. With serial ticked, each
 * datagram is preceded by its serial copy.
 */
#include "counter_steps.h"

#include "counters/triple_counter_screen.h"
#include "counters/updown_counter_screen.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/program_values.h"

#include <QLineEdit>
#include <QTest>

namespace {
using Switches = ScreenRig::Switches;
// Nine blanks: the data an empty box sends, whether it was never restored or was just cleared.
const QByteArray x9 = QByteArray(9, ' ');
// Keys of the six boxes, listed in the order opening restores them: Reset→" 1"/56, Preset→" 4"/56,
// Reset2→" 2"/56, Preset2→" 2"/55, Reset3→" 3"/56, Preset3→" 3"/55.
const QStringList boxKeys{"Reset", "Preset", "Reset2", "Preset2", "Reset3", "Preset3"};

// With every key at "0", opening sends nothing, so a test sees only the frames its own steps
// cause.
void storeZeros(TestFolder& folder) {
    for (const QString& key : boxKeys)
        folder.write(QStringLiteral("Counter"), key, QStringLiteral("0"));
}
} // namespace

class TestTripleCounter : public QObject {
    Q_OBJECT
  private slots:
    // Each control's frame to its counter's fixed address; ClockAddress is left alone.
    void controlsSendToTheirCounters_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<QByteArray>>("frames");
        // Buttons send no data, so data defaults to empty.
        const auto one = [](const char* address, const char* code, const QByteArray& data = {}) {
            return QList<QByteArray>{expectedFrame(address, code, data)};
        };
        QTest::newRow("daily increment") << "click:Command1" << one(" 1", "61");
        QTest::newRow("daily decrement") << "click:Command2" << one(" 1", "62");
        QTest::newRow("daily reset") << "click:Command3" << one(" 1", "63");
        QTest::newRow("weekly increment") << "click:Command4" << one(" 2", "61");
        QTest::newRow("weekly decrement") << "click:Command6" << one(" 2", "62");
        QTest::newRow("weekly reset") << "click:Command8" << one(" 2", "63");
        QTest::newRow("monthly increment") << "click:Command5" << one(" 3", "61");
        QTest::newRow("monthly decrement") << "click:Command7" << one(" 3", "62");
        QTest::newRow("monthly reset") << "click:Command9" << one(" 3", "63");
        QTest::newRow("goal start/pause") << "click:Command11" << one(" 4", "61");
        QTest::newRow("goal reset") << "click:Command10" << one(" 4", "63");
        // The box text loses its surrounding blanks and is right-aligned in nine characters: " 42
        // " gives seven blanks then "42".
        QTest::newRow("goal starting count") << "set:Preset: 42 " << one(" 4", "56", "       42");
        // Twelve characters keep only the last nine, "defghijkl". Inner blanks are kept, as "1 2"
        // below shows.
        QTest::newRow("daily actual reset") << "set:Reset:abcdefghijkl" << one(" 1", "56", "defghijkl");
        // Every edit sends a frame: clearing sends blanks, then each typed keystroke sends the
        // text so far ("1", then "12").
        QTest::newRow("weekly goal typed")
            << "clear:Preset2,type:Preset2:12"
            << QList<QByteArray>{expectedFrame(" 2", "55", x9), expectedFrame(" 2", "55", "        1"),
                                 expectedFrame(" 2", "55", "       12")};
        QTest::newRow("weekly actual reset") << "set:Reset2:7" << one(" 2", "56", "        7");
        QTest::newRow("monthly goal") << "set:Preset3:1 2" << one(" 3", "55", "      1 2");
        QTest::newRow("monthly actual reset") << "set:Reset3:-3" << one(" 3", "56", "       -3");
    }
    void controlsSendToTheirCounters() {
        QFETCH(QString, steps);
        QFETCH(QList<QByteArray>, frames);
        ScreenRig rig(Switches::Ethernet);
        storeZeros(rig.folder);
        auto screen = rig.open<TripleCounterScreen>();
        // The screen has no address box; its four counters are at " 1" to " 4".
        QVERIFY(!screen->addressBox());
        // A value the screen must leave alone, checked after the steps and again after closing.
        values().ClockAddress = QStringLiteral("77");
        perform(screen, steps);
        QCOMPARE(rig.datagrams(frames.size()), frames);
        rig.settle();
        // After settling, the payload count equals the frame count, proving that no further frame
        // followed.
        QCOMPARE(rig.device.payloads().size(), frames.size());
        QCOMPARE(values().ClockAddress, QStringLiteral("77"));
        screen->closeScreen();
        // Closing adds one frame with code "11" to address " 0", whatever ClockAddress holds.
        QCOMPARE(rig.datagrams(frames.size() + 1).last(), expectedFrame(" 0", "11"));
        QCOMPARE(values().ClockAddress, QStringLiteral("77"));
    }

    // Opening without a Counter section empties the six boxes and sends them in the restore order;
    // every key "0" sends nothing.
    void openingSendsRestoredBoxes() {
        {
            ScreenRig rig(Switches::Ethernet);
            auto screen = rig.open<TripleCounterScreen>();
            const QList<QByteArray> expected{expectedFrame(" 1", "56", x9), expectedFrame(" 4", "56", x9),
                                             expectedFrame(" 2", "56", x9), expectedFrame(" 2", "55", x9),
                                             expectedFrame(" 3", "56", x9), expectedFrame(" 3", "55", x9)};
            QCOMPARE(rig.datagrams(6), expected);
            screen->closeScreen();
            for (const QString& key : boxKeys)
                QCOMPARE(rig.folder.read(QStringLiteral("Counter"), key), QString());
        }
        {
            ScreenRig rig(Switches::Ethernet);
            storeZeros(rig.folder);
            auto screen = rig.open<TripleCounterScreen>();
            rig.settle();
            // The boxes already hold "0", so restoring sends nothing.
            QCOMPARE(rig.device.payloads(), QList<QByteArray>{});
            screen->closeScreen();
        }
    }

    // The starting and ending counts the up/down counter stores are the daily "Actual Reset" and the
    // goal here, and what this screen stores the up/down counter shows.
    void countsSharedWithTheUpDownCounter() {
        ScreenRig rig(Switches::Ethernet);
        storeZeros(rig.folder);
        {
            auto counter = rig.open<UpDownCounterScreen>();
            // The up/down screen stores Reset 11, Preset 22 and its own address, 9. Closing it
            // sends three datagrams, which are discarded on the next lines.
            perform(counter, QStringLiteral("set:Reset:11,set:Preset:22,set:Address1:9"));
            counter->closeScreen();
        }
        rig.datagrams(3);
        rig.device.clear();
        {
            auto triple = rig.open<TripleCounterScreen>();
            // The up/down Reset becomes the daily actual reset (" 1"/56), and its Preset becomes
            // the goal's starting count (" 4"/56).
            QCOMPARE(rig.datagrams(2), (QList<QByteArray>{expectedFrame(" 1", "56", "       11"),
                                                          expectedFrame(" 4", "56", "       22")}));
            perform(triple, QStringLiteral("set:Reset:33,set:Reset2:44"));
            triple->closeScreen();
        }
        QCOMPARE(rig.folder.read(QStringLiteral("Counter"), QStringLiteral("Reset2")), QStringLiteral("44"));
        // Five datagrams are discarded: the two sent on opening, the two edits and the closing
        // frame.
        rig.datagrams(5);
        rig.device.clear();
        auto counter = rig.open<UpDownCounterScreen>();
        // Reopened, the up/down screen uses its stored address 9 and shows this screen's Reset 33,
        // while Preset 22 is sent as its ending count (55).
        QCOMPARE(rig.datagrams(2), (QList<QByteArray>{expectedFrame(" 9", "56", "       33"),
                                                      expectedFrame(" 9", "55", "       22")}));
        counter->closeScreen();
    }

    // Restored values reach a port left open; the screen closes and reopens it as it opens, and as
    // it closes writes the serial copy, closes the port, then sends the datagram. A button writes its
    // serial copy without asking, the boxes only while the port is open.
    void portAndSerialCopies() {
        ScreenRig rig(Switches::Both);
        storeZeros(rig.folder);
        // Only Preset3 differs from "0", so opening sends a single frame.
        rig.folder.write(QStringLiteral("Counter"), QStringLiteral("Preset3"), QStringLiteral("8"));
        QVERIFY(app().serial().open().ok());
        auto screen = rig.open<TripleCounterScreen>();
        // The port was open before the screen opened, and it is open again once the screen has
        // opened.
        QVERIFY(app().serial().PortOpen());
        rig.datagrams(1);
        perform(screen, QStringLiteral("click:Command4"));
        rig.datagrams(2);
        screen->closeScreen();
        QVERIFY(!app().serial().PortOpen());
        const QList<QByteArray> sent{expectedFrame(" 3", "55", "        8"), expectedFrame(" 2", "61"),
                                     expectedFrame(" 0", "11")};
        QCOMPARE(rig.datagrams(3), sent);
        QCOMPARE(rig.device.wire.size(), 6);
        // Events alternate serial then datagram, each pair carrying the same frame: for example,
        // i=3 is the datagram of sent[1], the " 2"/61 click.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(rig.device.wire[i].kind, i % 2 == 0 ? WireEvent::Serial : WireEvent::Datagram);
            QCOMPARE(rig.device.wire[i].bytes, sent[i / 2]);
        }
    }

    void closedPortSkipsTheBoxesSerialCopy() {
        ScreenRig rig(Switches::Both, ScreenRig::Port::Missing);
        storeZeros(rig.folder);
        auto screen = rig.open<TripleCounterScreen>();
        // The missing port is reported once, as the screen opens.
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        perform(screen, QStringLiteral("set:Reset:1"));
        // An edited box skips its serial copy without a message.
        QCOMPARE(rig.messages.messages.size(), 1);
        perform(screen, QStringLiteral("click:Command1"));
        screen->closeScreen();
        QCOMPARE(rig.datagrams(3).size(), 3);
        // The Command1 click and the closing frame each report their failed serial write, yet all
        // three datagrams are still sent.
        QCOMPARE(rig.messages.messages.size(), 3);
        QCOMPARE(rig.messages.messages[2].icon, MessageIcon::Critical);
    }
};

QTEST_MAIN(TestTripleCounter)
#include "test_triple_counter.moc"
