/*
 * Unit tests for the discovery functions that need no screen or socket: which scan addresses get a
 * query, how the range boxes become bounds and a walk, the steps one scan address adds to a plan,
 * how port text is read, which datagrams count as replies, how a reply becomes a list line and
 * back, and which text starts telnet. Each check is a QtTest data table plus a slot that runs once
 * per row. The helpers in the anonymous namespace build reply datagrams, turn a walk into text and
 * split dotted text into four boxes.
 */
#include "network/discovery.h"
#include "network/telnet.h"
#include "shell/reply_check.h"
#include "support/recording_link.h"

#include <QtTest>

namespace {
// The reply is 16 bytes of marker and MAC, then the 15-character IP, a blank and a 20-character
// name: 52 bytes with the default name, so the IP starts at index 16.
QByteArray reply(const QByteArray& ip, const QByteArray& name = "Hall clock          ") {
    return "*$ 0012AB34CD56 " + ip + " " + name;
}
// Each walked address becomes a line, marked " (not asked)" when queryQualifies refuses it; the
// callback's false after 1000 addresses is what stops the walk.
QStringList walked(const QStringList& start, const QStringList& end) {
    QStringList out;
    walkScan(scanBounds(start, end), [&](const ScanAddress& a) {
        out << scanAddressText(a) + (queryQualifies(a) ? QString() : QStringLiteral(" (not asked)"));
        return out.size() < 1000; // a runaway walk fails the test instead of running for days
    });
    return out;
}
QStringList quad(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char('.'));
}
} // namespace

class TestDiscoveryCore : public QObject {
    Q_OBJECT
  private slots:
    void qualifies_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("asked");
        QTest::newRow("ordinary") << "192.168.1.10" << true;
        QTest::newRow("last octet 0") << "192.168.1.0" << true;
        QTest::newRow("last octet 255") << "192.168.1.255" << false;
        QTest::newRow("begins 255.255.255") << "255.255.255.0" << false;
        QTest::newRow("255.255.254.1") << "255.255.254.1" << true;
        QTest::newRow("broadcast itself") << "255.255.255.255" << true;
    }
    void qualifies() {
        QFETCH(QString, address);
        QFETCH(bool, asked);
        // Assumes four parts, which every row's address has.
        const QStringList o = address.split(QLatin1Char('.'));
        QCOMPARE(queryQualifies({o[0].toInt(), o[1].toInt(), o[2].toInt(), o[3].toInt()}), asked);
    }

    // The walk: first octet outermost, ends included; a start above its end walks nothing; bounds
    // are the boxes' leading numbers; octets outside 0..255 are skipped, not wrapped.
    void walk_data() {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QStringList>("end");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("last octet") << quad("127.0.0.1") << quad("127.0.0.3")
                                    << QStringList{"127.0.0.1", "127.0.0.2", "127.0.0.3"} << false;
        QTest::newRow("two octets") << quad("10.0.1.254") << quad("10.0.2.255")
                                    << QStringList{"10.0.1.254", "10.0.1.255 (not asked)", "10.0.2.254",
                                                   "10.0.2.255 (not asked)"}
                                    << false;
        QTest::newRow("start above end") << quad("10.0.0.5") << quad("10.0.0.4") << QStringList{} << false;
        // The leading number of each box: "1x" gives 1, "" gives 0, " 2" gives 2 and "3.4" gives
        // 3; equal ends give exactly one address.
        QTest::newRow("leading numbers, empty is 0")
            << QStringList{"1x", "", " 2", "3.4"} << QStringList{"1", "0", "2", "3"} << QStringList{"1.0.2.3"}
            << false;
        // The walk stops at 255 instead of reaching 1000, and the bounds are flagged.
        QTest::newRow("end beyond 255") << quad("1.1.1.254") << quad("1.1.1.1000")
                                        << QStringList{"1.1.1.254", "1.1.1.255 (not asked)"} << true;
        // 9E9 is read as a number too large for an octet; both ends are skipped, nothing is
        // walked, and the bounds are still flagged.
        QTest::newRow("no overflow") << quad("1.1.1.9E9") << quad("1.1.1.9E9") << QStringList{} << true;
        // In this row and the next the start is above the end of 255, so nothing is walked and the
        // bounds are not flagged, though the start is far outside 0..255.
        QTest::newRow("start that wraps an int")
            << quad("4E9.0.0.1") << quad("255.0.0.1") << QStringList{} << false;
        QTest::newRow("start that wraps, last octet")
            << quad("1.1.1.3E9") << quad("1.1.1.255") << QStringList{} << false;
        // -1 is skipped rather than wrapped to 255, so only .0 is walked.
        QTest::newRow("negative start")
            << quad("1.1.1.-1") << quad("1.1.1.0") << QStringList{"1.1.1.0"} << true;
    }
    void walk() {
        QFETCH(QStringList, start);
        QFETCH(QStringList, end);
        QFETCH(QStringList, addresses);
        QFETCH(bool, outOfRange);
        QCOMPARE(walked(start, end), addresses);
        QCOMPARE(boundsOutOfRange(scanBounds(start, end)), outOfRange);
    }

    void boundsNamed() {
        // The named bounds keep the value 9E9 read as, 9000000000, not cut to an int.
        QCOMPARE(boundsText(scanBounds(quad("1.2.3.4"), quad("1.2.3.9E9"))),
                 QStringLiteral("1.2.3.4 to 1.2.3.9000000000"));
    }

    // One scan address: the query only when it qualifies, a datagram only, 10 ms either way.
    void scanSteps() {
        RecordingLink link;
        link.serialTicked = true;
        runPlan(link, {scanStep(true), scanStep(false)});
        QCOMPARE(link.wire(), (QStringList{QStringLiteral("udp:*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#"),
                                           QStringLiteral("pause:10"), QStringLiteral("pause:10")}));
        // With Ethernet off a qualifying address sends nothing but still takes its 10 ms pause.
        RecordingLink off;
        off.ethernet = false;
        runPlan(off, {scanStep(true)});
        QCOMPARE(off.wire(), QStringList{QStringLiteral("pause:10")});
    }

    // openingPort is strict and gives no value for text it refuses, while leadingPort takes the
    // leading number with no range check and gives 0 for empty text.
    void ports_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("atOpening"); // -1: falls back
        QTest::addColumn<qint64>("afterChange");
        QTest::newRow("16001") << "16001" << 16001 << qint64(16001);
        QTest::newRow("0") << "0" << 0 << qint64(0);
        QTest::newRow("empty") << "" << -1 << qint64(0);
        QTest::newRow("trailing letters") << "16a" << -1 << qint64(16);
        QTest::newRow("above 65535") << "70000" << -1 << qint64(70000);
        QTest::newRow("negative") << "-5" << -1 << qint64(-5);
        // "1600.6" is rounded to 1601 by both readers.
        QTest::newRow("rounded") << "1600.6" << 1601 << qint64(1601);
        QTest::newRow("blanks around") << " 16000 " << 16000 << qint64(16000);
    }
    void ports() {
        QFETCH(QString, text);
        QFETCH(int, atOpening);
        QFETCH(qint64, afterChange);
        // value_or(-1) turns openingPort's missing value into the table's -1.
        QCOMPARE(openingPort(text).value_or(-1), atOpening);
        QCOMPARE(leadingPort(text), afterChange);
    }

    // The three tests, by the datagram's real length: a short or foreign datagram is no reply,
    // whatever its octets; an octet above 255 does not decide here.
    void replyTests_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("full") << reply("127.000.000.002") << true;
        QTest::newRow("octet above 255") << reply("999.000.000.002") << true;
        // Twenty bytes end with the dot after "127": the shortest accepted reply; nineteen bytes
        // cut that dot and fail.
        QTest::newRow("exactly 20") << reply("127.000.000.002").left(20) << true;
        QTest::newRow("19") << reply("127.000.000.002").left(19) << false;
        QTest::newRow("query") << QByteArray("*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#") << false;
        // Index 16, the IP's first character, must not be an x.
        QTest::newRow("x at 17") << reply("x27.000.000.002") << false;
        // The twentieth character, the dot after the first octet, must be a dot.
        QTest::newRow("no dot at 20") << reply("127-000.000.002") << false;
    }
    void replyTests() {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, accepted);
        QCOMPARE(isIdentifyReply(datagram), accepted);
    }

    void listLines_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("withName");
        QTest::addColumn<QString>("line");
        // The trailing bytes after the 20-character name never reach the line; the line is a
        // 56-character prefix plus the name: 4 + 15 + 1 + 8 + 17 + 11 = 56, + 20 = 76.
        const QByteArray full = reply("127.000.000.002", "Hall clock  <b>x</b>") + "trailing";
        QTest::newRow("with name: 76 characters, markup as text")
            << full << true
            << "IP: 127.000.000.002\t   MAC: 00-12-AB-34-CD-56     NAME: Hall clock  <b>x</b>";
        QTest::newRow("without name: 45 characters")
            << full << false << "IP: 127.000.000.002\t   MAC: 00-12-AB-34-CD-56";
        // Twenty-four bytes leave only eight IP characters and no name, yet the MAC is shown in
        // full.
        QTest::newRow("short reply: fields end with it")
            << full.left(24) << true << "IP: 127.000.\t   MAC: 00-12-AB-34-CD-56     NAME: ";
        // Bytes above 127 go through code page 1252, not Latin-1, as the expected line shows.
        QTest::newRow("bytes as code page 1252")
            << reply("127.000.000.002", "\x93"
                                        "Caf\xe9\x94 \xff\x80")
            << true
            << QString::fromUtf8("IP: 127.000.000.002\t   MAC: 00-12-AB-34-CD-56     NAME: “Café” ÿ€");
    }
    void listLines() {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, withName);
        QFETCH(QString, line);
        QCOMPARE(discoveryListLine(datagram, withName), line);
    }

    // The address is read back from a shown line with each octet's leading zeros dropped; the name
    // is the text after NAME:, or empty when the line has none.
    void choosing_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("leading zeros dropped")
            << discoveryListLine(reply("010.001.000.200"), true) << "10.1.0.200"
            << "Hall clock          ";
        QTest::newRow("no name part") << discoveryListLine(reply("192.168.001.010"), false) << "192.168.1.10"
                                      << "";
        // Each octet takes its leading number after blanks, and one with no digits gives 0: "
        // 12.1a .abc.  3" becomes 12.1.0.3.
        QTest::newRow("blanks and letters")
            << discoveryListLine(reply(" 12.1a .abc.  3"), false) << "12.1.0.3"
            << "";
    }
    void choosing() {
        QFETCH(QString, line);
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(chosenLineAddress(line), address);
        QCOMPARE(chosenLineName(line), name);
    }

    // telnetAddress takes only four decimal numbers of at most three digits, each 0..255, with no
    // sign or blank; leading zeros are decimal, so 010 becomes 10.
    void telnetAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address"); // empty: nothing starts
        QTest::newRow("plain") << "10.1.0.200"
                               << "10.1.0.200";
        QTest::newRow("leading zeros in decimal") << "010.001.000.200"
                                                  << "10.1.0.200";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three numbers") << "1.2.3"
                                       << "";
        QTest::newRow("five numbers") << "1.2.3.4.5"
                                      << "";
        QTest::newRow("above 255") << "256.1.1.1"
                                   << "";
        QTest::newRow("trailing blank") << "1.2.3.4 "
                                        << "";
        QTest::newRow("letter") << "1.2.3.a"
                                << "";
        QTest::newRow("four digits") << "1.2.3.0004"
                                     << "";
        QTest::newRow("sign") << "+1.2.3.4"
                              << "";
    }
    void telnetAddresses() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        // An address refused by telnetAddress compares as the table's empty text.
        QCOMPARE(telnetAddress(text).value_or(QString()), address);
    }
};

// No widget is built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDiscoveryCore)
#include "tst_discovery_core.moc"
