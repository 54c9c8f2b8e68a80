#include "network/ntp_frames.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "support/recording_link.h"

#include <QtTest>

namespace {

QString x(int n) {
    return QString(n, QLatin1Char('x'));
}
QString server(const char* address, const char* octets) {
    return QStringLiteral("*!") + QLatin1String(address) + QStringLiteral("90") + QLatin1String(octets) +
           x(6) + QStringLiteral("I") + x(6) + QStringLiteral("#");
}
QString listEnd(const char* address) {
    return QStringLiteral("*!") + QLatin1String(address) + QStringLiteral("90") + x(21) +
           QStringLiteral("K") + x(6) + QStringLiteral("#");
}

using Rows = QList<QStringList>;
// Ten rows, the given ones first, the rest empty.
Rows rows(const Rows& given) {
    Rows all = given;
    while (all.size() < NtpRowCount)
        all << QStringList{QString(), QString(), QString(), QString()};
    return all;
}

} // namespace

class TestNtpFrames : public QObject {
    Q_OBJECT
  private slots:
    void init() { resetValues(); }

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
        QCOMPARE(server, QByteArray("*!0590010.000.000.001xxxxxxIxxxxxx#"));
        QCOMPARE(NtpServerFrame("00", {QStringLiteral("10"), QString(), QString(), QString()}),
                 QByteArray("*!0090010.000.000.000xxxxxxIxxxxxx#"));
        QCOMPARE(NtpListEndFrame("12"), QByteArray("*!1290xxxxxxxxxxxxxxxxxxxxxKxxxxxx#"));
        QCOMPARE(NtpDefaultsFrame(" 0"), QByteArray("*! 090xxxxxxxxxxxxxxxxxxxxxAxxxxxx#"));
        for (const QByteArray& f : {server, NtpListEndFrame("12"), NtpDefaultsFrame(" 0")})
            QCOMPARE(f.size(), FrameLength);
    }

    void rowTest_data() {
        QTest::addColumn<QString>("firstBox");
        QTest::addColumn<bool>("sent");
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
        const QStringList skipped{QStringLiteral(""), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3")};
        QTest::newRow("only skipped rows: the list end alone")
            << rows({skipped,
                     {QStringLiteral("000"), QStringLiteral("1"), {}, {}},
                     {QStringLiteral("a"), {}, {}, {}},
                     {QStringLiteral("-1"), {}, {}, {}}})
            << "5" << QStringList{QStringLiteral("udp:") + listEnd("05")};
        QTest::newRow("mixed list with its pauses")
            << rows({skipped,
                     {QStringLiteral("1a"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                     skipped,
                     {QStringLiteral("0 1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}})
            << "12"
            << QStringList{QStringLiteral("udp:") + server("12", "01a.002.003.004"),
                           QStringLiteral("pause:7"),
                           QStringLiteral("udp:") + server("12", "0 1.000.000.001"),
                           QStringLiteral("pause:7"), QStringLiteral("udp:") + listEnd("12")};
        Rows tenth = rows({});
        tenth[9] = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        QTest::newRow("address 0 gives 00; only row 10")
            << tenth << "0"
            << QStringList{QStringLiteral("udp:") + server("00", "010.001.002.003"),
                           QStringLiteral("pause:7"), QStringLiteral("udp:") + listEnd("00")};
        QTest::newRow("empty address gives blank 0")
            << rows({}) << "" << QStringList{QStringLiteral("udp:") + listEnd(" 0")};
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
        const QString row = server(" 0", "009.000.000.000");
        QCOMPARE(both.wire(),
                 (QStringList{QStringLiteral("serial:") + row, QStringLiteral("udp:") + row,
                              QStringLiteral("pause:3"), QStringLiteral("serial:") + listEnd(" 0"),
                              QStringLiteral("udp:") + listEnd(" 0")}));
        RecordingLink neither;
        neither.ethernet = false;
        runPlan(neither, ntpListPlan([&](int r) { return given[r - 1]; }, 3), NtpListRun);
        QCOMPARE(neither.wire(), QStringList{QStringLiteral("pause:3")});
    }

    // The first failed send stops the list: nothing more of that frame, no later row, no list end.
    void stopsAtFirstFailedSend_data() {
        QTest::addColumn<int>("failSerialAt");
        QTest::addColumn<int>("failDatagramAt");
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QStringList>("wire");
        const QString first = server(" 0", "001.000.000.000");
        const QString second = server(" 0", "002.000.000.000");
        QTest::newRow("serial, first row")
            << 0 << 1000 << 8018 << QStringList{QStringLiteral("serial:") + first};
        QTest::newRow("datagram, second row")
            << -1 << 1 << 10051
            << QStringList{QStringLiteral("serial:") + first, QStringLiteral("udp:") + first,
                           QStringLiteral("pause:4"), QStringLiteral("serial:") + second,
                           QStringLiteral("udp:") + second};
        QTest::newRow("126 stops too")
            << -1 << 0 << 126
            << QStringList{QStringLiteral("serial:") + first, QStringLiteral("udp:") + first};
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
            given[1][1] = QStringLiteral("77");
            link.stored = SpacePaddedAddress(QStringLiteral("4")); // the address box's own change
        };
        runPlan(link, ntpListPlan([&](int r) { return given[r - 1]; }, 1), NtpListRun);
        QCOMPARE(
            link.wire(),
            (QStringList{QStringLiteral("udp:") + server("03", "001.000.000.000"), QStringLiteral("pause:1"),
                         QStringLiteral("udp:") + server(" 4", "002.077.000.000"), QStringLiteral("pause:1"),
                         QStringLiteral("udp:") + listEnd(" 4")}));

        RecordingLink closing;
        closing.closeAtPause = 0;
        const RunResult result =
            runPlan(closing, ntpListPlan([&](int r) { return given[r - 1]; }, 1), NtpListRun);
        QVERIFY(!result.completed);
        QCOMPARE(closing.wire().size(), 2); // the first row and its pause, then nothing
    }
};

QTEST_GUILESS_MAIN(TestNtpFrames)
#include "tst_ntp_frames.moc"
