/*
 * Tests the NTP frame builders and the list send against exact bytes. OctetField and the frame
 * functions are checked directly, ntpRowSent decides which rows go out, and ntpListPlan is run
 * through runPlan over a RecordingLink whose wire() lists each serial write, datagram and pause in
 * order. The row reader handed to ntpListPlan takes a 1-based row number, hence given[r - 1].
 * RecordingLink fields set before each run choose the transports, failures, address text and what
 * happens in pauses.
 */
#include "expected_ntp_frames.h"
#include "network/ntp_frames.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/recording_link.h"

#include <QtTest>

namespace {

using Rows = QList<QStringList>;
// Ten rows, the given ones first, the rest empty.
Rows rows(const Rows& given) {
    // Copies the given rows and pads with four-blank rows up to NtpRowCount; with four given rows,
    // six blank ones are appended.
    Rows all = given;
    while (all.size() < NtpRowCount)
        all << QStringList{QString(), QString(), QString(), QString()};
    return all;
}

} // namespace

class TestNtpFrames : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls init before each test function, so each one starts from what resetValues()
    // sets.
    void init() { resetValues(); }

    // Boxes become three-character fields: outer blanks are trimmed, the text is left-padded with
    // zeros, letters are kept ("a" gives "00a"), and a longer text keeps only its last three
    // characters ("1234" gives "234").
    void octetField_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("5") << "5" << QByteArray("005");
        QTest::newRow("10") << "10" << QByteArray("010");
        QTest::newRow("empty") << "" << QByteArray("000");
        QTest::newRow("255") << "255" << QByteArray("255");
        QTest::newRow("letter") << "a" << QByteArray("00a");
        QTest::newRow("blanks trimmed") << " 7 " << QByteArray("007");
        QTest::newRow("longer keeps its last three") << "1234" << QByteArray("234");
    }
    void octetField() {
        QFETCH(QString, box);
        QFETCH(QByteArray, field);
        QCOMPARE(OctetField(box), field);
    }

    // The worked examples, byte for byte.
    void frames() {
        const QByteArray server = NtpServerFrame(
            "05", {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        // The address follows "*!" as given, and the four octets appear as three-digit fields
        // joined by dots; the next check shows that empty octets become "000".
        QCOMPARE(server, QByteArray("*!0590010.000.000.001xxxxxxIxxxxxx#"));
        QCOMPARE(NtpServerFrame("00", {QStringLiteral("10"), QString(), QString(), QString()}),
                 QByteArray("*!0090010.000.000.000xxxxxxIxxxxxx#"));
        QCOMPARE(NtpListEndFrame("12"), QByteArray("*!1290xxxxxxxxxxxxxxxxxxxxxKxxxxxx#"));
        // A leading blank in the address is kept, so " 0" stays " 0" in the frame.
        QCOMPARE(NtpDefaultsFrame(" 0"), QByteArray("*! 090xxxxxxxxxxxxxxxxxxxxxAxxxxxx#"));
        // All three frame kinds have the same length.
        for (const QByteArray& f : {server, NtpListEndFrame("12"), NtpDefaultsFrame(" 0")})
            QCOMPARE(f.size(), FrameLength);
    }

    void rowTest_data() {
        QTest::addColumn<QString>("firstBox");
        QTest::addColumn<bool>("sent");
        // Only the first box decides: "000", a letter, "-1" and a lone blank are not sent, while
        // "1a", "0 1", " 5" and ".5" are.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("000") << "000" << false;
        QTest::newRow("letter") << "a" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("blank only") << " " << false;
        QTest::newRow("number then letter") << "1a" << true;
        QTest::newRow("blank inside") << "0 1" << true;
        QTest::newRow("leading blank") << " 5" << true;
        QTest::newRow("fraction") << ".5" << true;
        QTest::newRow("255") << "255" << true;
    }
    void rowTest() {
        QFETCH(QString, firstBox);
        QFETCH(bool, sent);
        QCOMPARE(ntpRowSent(firstBox), sent);
    }

    // The list send's steps as a table: what goes out, in order, with its pauses.
    void listPlan_data() {
        QTest::addColumn<Rows>("given");
        QTest::addColumn<QString>("addressBox");
        QTest::addColumn<QStringList>("wire");
        // A row with an empty first box is skipped even though its other three boxes hold numbers.
        const QStringList skipped{QStringLiteral(""), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3")};
        // With no row sent, the list end still goes out, with no pause before it.
        QTest::newRow("only skipped rows: the list end alone")
            << rows({skipped,
                     {QStringLiteral("000"), QStringLiteral("1"), {}, {}},
                     {QStringLiteral("a"), {}, {}, {}},
                     {QStringLiteral("-1"), {}, {}, {}}})
            << "5" << QStringList{recorded::udp(expectedNtpListEnd("05"))};
        // Each sent row is followed by the pause given to ntpListPlan; "1a" becomes "01a" and the
        // inner blank of "0 1" survives, matching the OctetField cases above.
        QTest::newRow("mixed list with its pauses")
            << rows({skipped,
                     {QStringLiteral("1a"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                     skipped,
                     {QStringLiteral("0 1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}})
            << "12"
            << QStringList{recorded::udp(expectedNtpServer("12", "01a.002.003.004")), recorded::pause(7),
                           recorded::udp(expectedNtpServer("12", "0 1.000.000.001")), recorded::pause(7),
                           recorded::udp(expectedNtpListEnd("12"))};
        Rows tenth = rows({});
        tenth[9] = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        // Address "0" is written as "00", while an empty box gives " 0" in the next row.
        QTest::newRow("address 0 gives 00; only row 10")
            << tenth << "0"
            << QStringList{recorded::udp(expectedNtpServer("00", "010.001.002.003")), recorded::pause(7),
                           recorded::udp(expectedNtpListEnd("00"))};
        QTest::newRow("empty address gives blank 0")
            << rows({}) << "" << QStringList{recorded::udp(expectedNtpListEnd(" 0"))};
    }
    void listPlan() {
        QFETCH(Rows, given);
        QFETCH(QString, addressBox);
        QFETCH(QStringList, wire);
        RecordingLink link;
        link.box = addressBox;
        const RunResult result =
            runPlan(link, ntpListPlan([&](int r) { return given[r - 1]; }, 7), NtpListRun);
        QVERIFY(result.completed);
        QCOMPARE(link.wire(), wire);
        // Every row shows its number, sent or not, in order.
        QCOMPARE(link.statuses(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    }

    // Both transports: serial first, then the datagram, then the pause; with neither ticked a
    // sent row still takes its pause and nothing goes out.
    void switches() {
        Rows given = rows({{QStringLiteral("9"), {}, {}, {}}});
        RecordingLink both;
        both.serialTicked = true;
        runPlan(both, ntpListPlan([&](int r) { return given[r - 1]; }, 3), NtpListRun);
        // link.box is not set here, and the frames carry " 0", like the empty-address case in
        // listPlan.
        const QByteArray row = expectedNtpServer(" 0", "009.000.000.000");
        QCOMPARE(both.wire(), (QStringList{recorded::serial(row), recorded::udp(row), recorded::pause(3),
                                           recorded::serial(expectedNtpListEnd(" 0")),
                                           recorded::udp(expectedNtpListEnd(" 0"))}));
        RecordingLink neither;
        // Only ethernet is switched off and serialTicked keeps its default, so the row's pause is
        // all that is recorded.
        neither.ethernet = false;
        runPlan(neither, ntpListPlan([&](int r) { return given[r - 1]; }, 3), NtpListRun);
        QCOMPARE(neither.wire(), QStringList{recorded::pause(3)});
    }

    // The first failed send stops the list: nothing more of that frame, no later row, no list end.
    void stopsAtFirstFailedSend_data() {
        QTest::addColumn<int>("failSerialAt");
        QTest::addColumn<int>("failDatagramAt");
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QStringList>("wire");
        const QByteArray first = expectedNtpServer(" 0", "001.000.000.000");
        const QByteArray second = expectedNtpServer(" 0", "002.000.000.000");
        // Send indices count from 0 and -1 never fails: 0 fails the first serial write, which is
        // still recorded, and nothing follows it; 1 in the next row fails the second datagram.
        QTest::newRow("serial, first row") << 0 << 1000 << 8018 << QStringList{recorded::serial(first)};
        QTest::newRow("datagram, second row")
            << -1 << 1 << 10051
            << QStringList{recorded::serial(first), recorded::udp(first), recorded::pause(4),
                           recorded::serial(second), recorded::udp(second)};
        // A failure reported with error number 126 ends the list like the others.
        QTest::newRow("126 stops too")
            << -1 << 0 << 126 << QStringList{recorded::serial(first), recorded::udp(first)};
    }
    void stopsAtFirstFailedSend() {
        QFETCH(int, failSerialAt);
        QFETCH(int, failDatagramAt);
        QFETCH(int, errorNumber);
        QFETCH(QStringList, wire);
        Rows given = rows({{QStringLiteral("1"), {}, {}, {}},
                           {QStringLiteral("2"), {}, {}, {}},
                           {QStringLiteral("3"), {}, {}, {}}});
        RecordingLink link;
        link.serialTicked = true;
        link.failSerialFrom = failSerialAt;
        link.failDatagramsFrom = failDatagramAt;
        // The failure carries the row's errorNumber, which result.error.number must equal.
        link.datagramFailure = {errorNumber, QStringLiteral("failed")};
        const RunResult result =
            runPlan(link, ntpListPlan([&](int r) { return given[r - 1]; }, 4), NtpListRun);
        QVERIFY(!result.completed);
        QCOMPARE(result.error.number, errorNumber);
        QCOMPARE(link.wire(), wire);
    }

    // Rows are read when the send reaches them; an address typed during a pause (SpacePadded)
    // reaches the later frames and the list end; a close in a pause ends the send.
    void changesDuringPauses() {
        Rows given = rows({{QStringLiteral("1"), {}, {}, {}}, {QStringLiteral("2"), {}, {}, {}}});
        RecordingLink link;
        link.box = QStringLiteral("3");
        link.duringPause = [&](int) {
            // Row 2 is changed after row 1 went out, and its frame shows "077", so rows are read
            // only when the send reaches them.
            given[1][1] = QStringLiteral("77");
            link.stored = SpacePaddedAddress(QStringLiteral("4")); // the address box's own change
        };
        runPlan(link, ntpListPlan([&](int r) { return given[r - 1]; }, 1), NtpListRun);
        // The first frame takes the box "3" as "03"; after the pause, the stored " 4" is used for
        // the second row and for the list end.
        QCOMPARE(link.wire(),
                 (QStringList{recorded::udp(expectedNtpServer("03", "001.000.000.000")), recorded::pause(1),
                              recorded::udp(expectedNtpServer(" 4", "002.077.000.000")), recorded::pause(1),
                              recorded::udp(expectedNtpListEnd(" 4"))}));

        RecordingLink closing;
        // Pauses count from 0, so the close comes in the pause after row 1.
        closing.closeAtPause = 0;
        const RunResult result =
            runPlan(closing, ntpListPlan([&](int r) { return given[r - 1]; }, 1), NtpListRun);
        QVERIFY(!result.completed);
        QCOMPARE(closing.wire().size(), 2); // the first row and its pause, then nothing
    }
};

// Runs without a GUI application object, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TestNtpFrames)
#include "tst_ntp_frames.moc"
