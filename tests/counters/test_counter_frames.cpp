/*
 * Checks the byte fields and 35-byte frames the counter screens send, and the order of statuses,
 * addresses, frames and pauses in the long timer's Start and Set Real Time plans. Each field
 * builder gets rows whose expected bytes show its padding, trimming and cutting; frames() then
 * builds whole frames from a kind, an address and a field. The two plan tests run a plan against a
 * RecordingLink, which records every step and calls duringPause at each wait, so the test can
 * change an input or start another plan mid-wait.
 */
#include "counters/counter_frames.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/expected_frames.h"
#include "support/recording_link.h"

#include <QTest>

using K = CounterFrameKind;
// Registers the frame kind with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(CounterFrameKind)

class TestCounterFrames : public QObject {
    Q_OBJECT
  private slots:
    // Blanks (spaces, not tabs) are trimmed from both ends and the rest is right-aligned in nine
    // bytes; a longer text keeps its last nine, so "123456789012" drops "123". Characters are
    // written in code page 1252, so the euro sign becomes byte 0x80 and a character outside that
    // page becomes '?'.
    void valueField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("digits") << "1234" << QByteArray("     1234");
        QTest::newRow("empty") << "" << QByteArray("         ");
        QTest::newRow("blanks only") << "    " << QByteArray("         ");
        QTest::newRow("blanks around") << " 42 " << QByteArray("       42");
        QTest::newRow("minus") << "-250" << QByteArray("     -250");
        QTest::newRow("inner blank") << "12 34" << QByteArray("    12 34");
        QTest::newRow("twelve characters") << "123456789012" << QByteArray("456789012");
        QTest::newRow("letters") << "ab" << QByteArray("       ab");
        QTest::newRow("tab is not a blank") << "\t7" << QByteArray("       \t7");
        QTest::newRow("euro sign") << QString::fromUtf8("5\u20ac") << QByteArray("       5\x80");
        QTest::newRow("not in the code page") << QString::fromUtf8("5\u0100") << QByteArray("       5?");
    }
    void valueField() {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QCOMPARE(ValueField(text), field);
    }

    // Seconds, minutes, hours, two bytes each, right-aligned with a space instead of a leading
    // zero: 23:59:00 gives " 0", "59" and "23", that is " 05923".
    void timeField_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("1:02:03") << QTime(1, 2, 3) << QByteArray(" 3 2 1");
        QTest::newRow("23:59:00") << QTime(23, 59, 0) << QByteArray(" 05923");
        QTest::newRow("12:34:56") << QTime(12, 34, 56) << QByteArray("563412");
        QTest::newRow("midnight") << QTime(0, 0, 0) << QByteArray(" 0 0 0");
        QTest::newRow("12:05:30") << QTime(12, 5, 30) << QByteArray("30 512");
    }
    void timeField() {
        QFETCH(QTime, time);
        QFETCH(QByteArray, field);
        QCOMPARE(TimeField(time), field);
    }

    // Day and month take two space-padded bytes each, then the year right-aligned in four, so a
    // three-digit year gets a leading space, not a zero.
    void dateField_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("26 June 2010") << QDate(2010, 6, 26) << QByteArray("26 62010");
        QTest::newRow("1 January 2011") << QDate(2011, 1, 1) << QByteArray(" 1 12011");
        QTest::newRow("31 December 9999") << QDate(9999, 12, 31) << QByteArray("31129999");
        QTest::newRow("three-digit year") << QDate(999, 3, 4) << QByteArray(" 4 3 999");
    }
    void dateField() {
        QFETCH(QDate, date);
        QFETCH(QByteArray, field);
        QCOMPARE(DateField(date), field);
    }

    // The box text becomes the middle pair between two "00" pairs, right-aligned in two bytes.
    // Nothing is trimmed, so "5 " stays "5 ", and of "123" only "23" is kept.
    void minutesTimeField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("7") << "7" << QByteArray("00 700");
        QTest::newRow("07") << "07" << QByteArray("000700");
        QTest::newRow("45") << "45" << QByteArray("004500");
        QTest::newRow("empty") << "" << QByteArray("00  00");
        QTest::newRow("not trimmed") << "5 " << QByteArray("005 00");
        QTest::newRow("longer keeps the last two") << "123" << QByteArray("002300");
    }
    void minutesTimeField() {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QCOMPARE(MinutesTimeField(text), field);
    }

    // Each frame is "*!", the two-byte address as given, the kind's code, the field, then 'x' fill
    // up to the closing "#" at byte 35. A three-byte code such as "104" leaves 27 x, and a
    // nine-byte value field after a two-byte code leaves 19. The address is neither trimmed nor
    // padded here: "  " and "05" go out as they are.
    void frames_data() {
        QTest::addColumn<CounterFrameKind>("kind");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("frame");
        const QByteArray x28(28, 'x');
        const QByteArray x27(27, 'x');
        QTest::newRow("increment to 5")
            << K::Increment << QByteArray(" 5") << QByteArray() << "*! 561" + x28 + "#";
        QTest::newRow("decrement") << K::Decrement << QByteArray(" 1") << QByteArray()
                                   << "*! 162" + x28 + "#";
        QTest::newRow("reset count, empty box")
            << K::ResetCount << QByteArray("  ") << QByteArray() << "*!  63" + x28 + "#";
        QTest::newRow("up counter mode to 0")
            << K::UpCounterMode << QByteArray(" 0") << QByteArray() << "*! 0104" + x27 + "#";
        QTest::newRow("down counter mode")
            << K::DownCounterMode << QByteArray("05") << QByteArray() << "*!05105" + x27 + "#";
        QTest::newRow("up timer mode")
            << K::UpTimerMode << QByteArray(" 5") << QByteArray() << "*! 5660" + x27 + "#";
        QTest::newRow("down timer mode")
            << K::DownTimerMode << QByteArray(" 5") << QByteArray() << "*! 5661" + x27 + "#";
        QTest::newRow("set timer to real time") << K::SetTimerToRealTime << QByteArray(" 5") << QByteArray()
                                                << "*! 51001" + QByteArray(26, 'x') + "#";
        QTest::newRow("target date") << K::TargetDate << QByteArray(" 5") << DateField(QDate(2010, 6, 26))
                                     << "*! 55126 62010" + QByteArray(20, 'x') + "#";
        QTest::newRow("ending time") << K::EndingTime << QByteArray(" 5") << TimeField(QTime(23, 59, 59))
                                     << "*! 552595923" + QByteArray(22, 'x') + "#";
        QTest::newRow("starting time, minutes")
            << K::StartingTime << QByteArray(" 5") << MinutesTimeField(QStringLiteral("7"))
            << "*! 55300 700" + QByteArray(22, 'x') + "#";
        QTest::newRow("warning time") << K::WarningTime << QByteArray(" 5") << TimeField(QTime(0, 0, 0))
                                      << "*! 559 0 0 0" + QByteArray(22, 'x') + "#";
        QTest::newRow("starting days")
            << K::StartingDays << QByteArray(" 5") << ValueField(QStringLiteral("-3"))
            << "*! 554       -3" + QByteArray(19, 'x') + "#";
        QTest::newRow("ending count")
            << K::EndingCount << QByteArray(" 2") << ValueField(QStringLiteral("12"))
            << "*! 255       12" + QByteArray(19, 'x') + "#";
        // Of twenty characters only the last nine, "lmnopqrst", reach the field, so the frame
        // still fits 35 bytes.
        QTest::newRow("starting count, twenty characters")
            << K::StartingCount << QByteArray(" 4") << ValueField(QStringLiteral("abcdefghijklmnopqrst"))
            << "*! 456lmnopqrst" + QByteArray(19, 'x') + "#";
        QTest::newRow("starting hours") << K::StartingHours << QByteArray("  ") << ValueField(QString())
                                        << "*!  60         " + QByteArray(19, 'x') + "#";
    }
    void frames() {
        QFETCH(CounterFrameKind, kind);
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, frame);
        // Kinds that carry no data get an empty field, which adds nothing before the fill.
        const QByteArray built = counterFrame(kind, address, field);
        QCOMPARE(built, frame);
        QCOMPARE(built.size(), 35);
    }

    // "Start": target time (box trimmed), target date and save (box space-padded), 3 s after each,
    // "Restart Timer" for 1 s, then the reset (space-padded). The pickers are read as their frames
    // are built.
    void longTimerStartPlan() {
        // Clears the stored program values, so the address the final reset uses can only have been
        // stored by this plan.
        resetValues();
        RecordingLink link;
        // The trailing blank shows which steps trim the box: the target time goes to " 5", while
        // the later steps keep "5 ".
        link.box = QStringLiteral("5 ");
        QTime time(1, 2, 3);
        link.duringPause = [&](int n) {
            if (n == 0)
                time = QTime(4, 5, 6); // changed after its frame went: the next frames don't carry it
        };
        // The test fails unless runPlan reports the plan completed.
        QVERIFY(runPlan(link, ::longTimerStartPlan([&] { return time; }, [] { return QDate(2010, 6, 26); }))
                    .completed);
        // An address is recorded before each frame; the Restart Timer status comes before its 1000
        // ms pause, and the reset frame follows that pause.
        QCOMPARE(
            link.events,
            (QStringList{recorded::status(QStringLiteral("Sending the Target Time")), recorded::address(" 5"),
                         recorded::udp(expectedFrame(" 5", "52", " 3 2 1")), recorded::pause(3000),
                         recorded::status(QStringLiteral("Sending the Target Date")), recorded::address("5 "),
                         recorded::udp(expectedFrame("5 ", "51", "26 62010")), recorded::pause(3000),
                         recorded::status(QStringLiteral("Save Parameters")), recorded::address("5 "),
                         recorded::udp(expectedSave("5 ")), recorded::pause(3000),
                         recorded::status(QStringLiteral("Restart Timer")), recorded::pause(1000),
                         recorded::address("5 "), recorded::udp(expectedReset("5 "))}));
    }

    // "Set Real Time": set-to-real-time (box trimmed), the PC time right after the next second,
    // "Restart Timer", and the reset to whatever address was stored last: here "Start", run inside
    // the first wait, stored it.
    void longTimerRealTimePlanWithStartInsideItsWait() {
        resetValues();
        RecordingLink link;
        link.box = QStringLiteral("5 ");
        // The link reports this as the next whole second, and the PC time frame is built from it
        // rather than from the clock, so its expected bytes are fixed.
        link.nextSecond = QDateTime(QDate(2026, 3, 1), QTime(9, 8, 7));
        // At the first pause, which follows the set-to-real-time frame, a complete Start plan runs
        // on the same link, so its frames, pauses and statuses fall between the outer plan's.
        link.duringPause = [&](int n) {
            if (n == 0)
                runPlan(link, ::longTimerStartPlan([] { return QTime(1, 2, 3); },
                                                   [] { return QDate(2010, 6, 26); }));
        };
        QVERIFY(runPlan(link, ::longTimerRealTimePlan()).completed);
        // The PC time frame of that next second: seconds to year, then its fixed tail.
        const QByteArray pcTime = "*07080901032026         1         #";
        // The outer set-to-real-time frame, the nested Start's four frames, then the PC time and a
        // reset to "5 ", the untrimmed address the nested plan stored last, not the " 5" the outer
        // plan sent.
        QCOMPARE(link.frames(),
                 (QList<QByteArray>{expectedFrame(" 5", "10", "01"), expectedFrame(" 5", "52", " 3 2 1"),
                                    expectedFrame("5 ", "51", "26 62010"), expectedSave("5 "),
                                    expectedReset("5 "), pcTime, expectedReset("5 ")}));
        // Seven pauses in all: the outer plan's first 3000 ms wait, Start's 3000, 3000, 3000 and
        // 1000, and the outer plan's own 3000 and 1000 for its PC time and restart steps.
        QCOMPARE(link.pauses(), (QList<int>{3000, 3000, 3000, 3000, 1000, 3000, 1000}));
        QCOMPARE(link.statuses(),
                 (QStringList{"Set Timer to Real Time", "Sending the Target Time", "Sending the Target Date",
                              "Save Parameters", "Restart Timer", "Sending PC Time", "Restart Timer"}));
        // The plan's first frame, code "10" with data "01", is the same bytes as the frame this
        // kind builds on its own.
        QCOMPARE(counterFrame(K::SetTimerToRealTime, " 5"),
                 QByteArray("*! 51001" + QByteArray(26, 'x') + "#"));
    }
};

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestCounterFrames)
#include "test_counter_frames.moc"
