/*
 * Checks the status board's twenty-character fields: how text is centred in the field, cut into
 * two ten-character segments and sent as segment frames with command "37". `wideFieldPlan` is run
 * by `runPlanByPasses` with separate serial and datagram rules. The serial pass pauses after each
 * frame whether or not the serial switch is ticked, and the datagram pass follows with its frames
 * built again. Tests change the serial switch or the stored address during a pause to show both
 * are read per frame. `init` resets the program values before every case.
 */
#include "messages/status_board.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"

#include "support/expected_frames.h"
#include "support/recording_link.h"

#include <QTest>

namespace {

// The expected segment frame: the address, command "37", the two-digit segment number, then the
// ten characters.
QByteArray segmentFrame(const QByteArray& address, const QByteArray& segment, const QByteArray& text) {
    return expectedFrame(address, "37", segment + text);
}

} // namespace

class TestStatusBoard : public QObject {
    Q_OBJECT

  private slots:
    void init() { resetValues(); }

    void centringFill_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("fill");
        // The left fill, indexed by text length. It drops by two for every four characters and
        // reaches 0 at 19 and 20. For example, a length of 5 gives a fill of 8 and a right fill of
        // 20 - 8 - 5 = 7.
        const int fills[21] = {10, 10, 9, 8, 8, 8, 7, 6, 6, 6, 5, 4, 4, 4, 3, 2, 2, 2, 1, 0, 0};
        for (int length = 0; length <= 20; ++length)
            QTest::addRow("L = %d", length) << length << fills[length];
    }
    void centringFill() {
        QFETCH(int, length);
        QFETCH(int, fill);
        QCOMPARE(::centringFill(length), fill);
        const QString text(length, QLatin1Char('a'));
        const QString centred = centredField(text);
        QCOMPARE(centred,
                 QString(fill, QLatin1Char(' ')) + text + QString(20 - fill - length, QLatin1Char(' ')));
    }

    void halves_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("empty") << "" << QByteArray(10, ' ') << QByteArray(10, ' ');
        QTest::newRow("one character") << "Q" << QByteArray(10, ' ') << QByteArray("Q         ");
        // Five characters with a fill of 8: two letters end the first half and three start the
        // second.
        QTest::newRow("five") << "ABCDE" << QByteArray("        AB") << QByteArray("CDE       ");
        QTest::newRow("six") << "ABCDEF" << QByteArray("       ABC") << QByteArray("DEF       ");
        QTest::newRow("nineteen") << "ABCDEFGHIJKLMNOPQRS" << QByteArray("ABCDEFGHIJ")
                                  << QByteArray("KLMNOPQRS ");
        QTest::newRow("twenty") << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJ")
                                << QByteArray("KLMNOPQRST");
        // " ab " has length 4, so the fill is 8. Its leading blank follows the fill in the first
        // half and its trailing blank starts the second.
        QTest::newRow("blanks count and are sent")
            << " ab " << QByteArray("        ") + " a" << QByteArray("b         ");
        // Text past twenty characters is cut, so "UV" never goes out.
        QTest::newRow("longer than the box holds")
            << "ABCDEFGHIJKLMNOPQRSTUV" << QByteArray("ABCDEFGHIJ") << QByteArray("KLMNOPQRST");
        // An emoji is one character as it goes out: centred as one, split never.
        QTest::newRow("emoji count one") << "😀ABCD😀" << QByteArray("       ?AB") << QByteArray("CD?       ");
        QTest::newRow("emoji at the split")
            << "ABCDEFGHI😀KLMNOPQRS" << QByteArray("ABCDEFGHI?") << QByteArray("KLMNOPQRS ");
    }
    void halves() {
        QFETCH(QString, text);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        RecordingLink link;
        link.stored = QStringLiteral(" 5");
        // The second argument of `wideFieldPlan` gives the first of the two segment numbers, here
        // 05 then 06. With the link's defaults only the two datagrams are written.
        runPlanByPasses(link, wideFieldPlan(text, 5), WideFieldSerialRules, WideFieldUdpRules);
        QCOMPARE(link.writes(), (QStringList{recorded::udp(segmentFrame(" 5", "05", first)),
                                             recorded::udp(segmentFrame(" 5", "06", second))}));
    }

    void segmentFrames() {
        QCOMPARE(MatrixSegmentFrame(" 5", 8, QStringLiteral("ACTUAL")),
                 segmentFrame(" 5", "08", "ACTUAL    "));
        // A blank address is kept as "  ", and empty text becomes ten spaces.
        QCOMPARE(MatrixSegmentFrame("  ", 20, QString()), segmentFrame("  ", "20", QByteArray(10, ' ')));
        // Text longer than ten characters is cut at ten, and segment 3 is written as "03".
        QCOMPARE(MatrixSegmentFrame("12", 3, QStringLiteral("ABCDEFGHIJKL")),
                 segmentFrame("12", "03", "ABCDEFGHIJ"));
    }

    // The board: twenty segments, each fed by one field; keys by box number.
    void board() {
        QList<int> segments;
        // Each field covers width / 10 segments starting at its first segment. Together the fields
        // must list segments 1 to 20 once each, in order.
        for (const BoardField& field : boardFields())
            for (int s = 0; s < field.width / 10; ++s)
                segments << field.firstSegment + s;
        QList<int> all;
        for (int s = 1; s <= 20; ++s)
            all << s;
        QCOMPARE(segments, all);
        QCOMPARE(boardKey(5), QStringLiteral("Matrix1_5"));
    }

    // A twenty-character field by transports: the serial switch read before each serial frame and
    // its pauses also when off, then the datagram pass, its frames built again.
    void wideFieldTransports_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<QByteArray>("expected"); // a, b: the halves; S serial, D datagram, p 300 ms
        QTest::newRow("serial only") << true << false << QByteArray("Sa p Sb p");
        // With serial off, the serial pass still makes its two pauses before the datagram pass
        // sends and pauses per frame.
        QTest::newRow("Ethernet only") << false << true << QByteArray("p p Da p Db p");
        QTest::newRow("both") << true << true << QByteArray("Sa p Sb p Da p Db p");
        // With neither transport on, only the serial pass's two pauses run.
        QTest::newRow("neither") << false << false << QByteArray("p p");
    }
    void wideFieldTransports() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(QByteArray, expected);
        RecordingLink link;
        link.serialTicked = serial;
        link.ethernet = ethernet;
        link.stored = QStringLiteral(" 5");
        runPlanByPasses(link, wideFieldPlan(QStringLiteral("ABCDE"), 1), WideFieldSerialRules,
                        WideFieldUdpRules);
        QStringList want;
        for (const QByteArray& token : expected.split(' ')) {
            if (token == "p") {
                want << recorded::pause(WideFieldPause);
                continue;
            }
            const QByteArray frame = token[1] == 'a' ? segmentFrame(" 5", "01", "        AB")
                                                     : segmentFrame(" 5", "02", "CDE       ");
            want << (token[0] == 'S' ? recorded::serial(frame) : recorded::udp(frame));
        }
        QCOMPARE(link.events, want);
    }

    void serialSwitchReadPerFrame() {
        RecordingLink link;
        link.serialTicked = true;
        link.ethernet = false;
        // Unticking serial in the first pause stops the second serial frame, but both 300 ms
        // pauses still run. With Ethernet off there is no datagram pass.
        link.duringPause = [&](int n) {
            if (n == 0)
                link.serialTicked = false;
        };
        link.stored = QStringLiteral(" 5");
        runPlanByPasses(link, wideFieldPlan(QStringLiteral("ABCDE"), 1), WideFieldSerialRules,
                        WideFieldUdpRules);
        QCOMPARE(link.writes().size(), 1);
        QCOMPARE(link.pauses(), (QList<int>{300, 300}));
    }

    // An address stored during a pause reaches the frames built after it, the datagram pass's too.
    void addressChangedDuringAPause() {
        RecordingLink link;
        link.serialTicked = true;
        // The first serial frame carries " 5". Every frame built after the first pause, including
        // the datagram pass's repeat of segment 09, carries " 7".
        link.duringPause = [&](int n) {
            if (n == 0)
                link.stored = QStringLiteral(" 7");
        };
        link.stored = QStringLiteral(" 5");
        runPlanByPasses(link, wideFieldPlan(QString(), 9), WideFieldSerialRules, WideFieldUdpRules);
        const QList<QByteArray> writes = link.frames();
        // Four writes: two serial frames, then two datagrams for segments 09 and 10.
        QCOMPARE(writes.size(), 4);
        QVERIFY(writes[0].startsWith("*! 53709"));
        QVERIFY(writes[1].startsWith("*! 73710"));
        QVERIFY(writes[2].startsWith("*! 73709"));
    }
};

// Runs the tests under a full QApplication.
QTEST_MAIN(TestStatusBoard)
#include "test_status_board.moc"
