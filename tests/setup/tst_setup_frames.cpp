/*
 * Checks the setup screens' frame builders and reply parsers against exact expected bytes, then
 * runs three plans through a RecordingLink and compares what it records. Most builders take the
 * address field read back from the program values after storeClockAddress, so each test stores an
 * address first and init clears the values before the next. The frames checked for length are 35
 * characters: "*!", a two-character address, a two-character code, the fields, filler and a
 * closing #. The plan tests set the link's switches, boxes and pause hooks, then compare the
 * recorded events, writes and pauses.
 */
#include "setup/setup_frames.h"
#include "setup/zone_rules.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/program_values.h"
#include "shell/reply_check.h"
#include "shell/zone_rules.h"
#include "support/expected_frames.h"
#include "support/recording_link.h"

#include <QtTest>

namespace {
using FrameFn = QByteArray (*)(const QByteArray&);
} // namespace

// Registers SunLocation with the meta-type system so a QTest data column can hold it and QFETCH
// can read it back in sunLocation.
Q_DECLARE_METATYPE(SunLocation)

class TestSetupFrames : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test, so a clock address or offset stored by one test never reaches the
    // next.
    void init() { resetValues(); }

    void fixedCommands_data() {
        QTest::addColumn<QString>("box");
        // The builder travels as void* because the column needs a registered type; fixedCommands
        // casts it back to FrameFn, so each builder listed here must take only the address field.
        QTest::addColumn<void*>("build");
        QTest::addColumn<QByteArray>("frame");
        // The box "5" is right-aligned into " 5", followed by the two-character code and 28
        // filler: 2 + 2 + 2 + 28 + 1 = 35.
        QTest::newRow("reset, 5") << "5" << (void*)&ResetClockFrame << "*! 516" + xs(28) + "#";
        QTest::newRow("restore factory, 5") << "5" << (void*)&RestoreFactoryFrame << "*! 571" + xs(28) + "#";
        QTest::newRow("save, 5") << "5" << (void*)&SaveConfigFrame << "*! 511" + xs(28) + "#";
        QTest::newRow("idle, 12") << "12" << (void*)&IdleDisplayFrame << "*!1217" + xs(28) + "#";
        // The trailing blank is trimmed before padding, so "5 " gives the same " 5" as "5".
        QTest::newRow("restore user, trailing blank")
            << "5 " << (void*)&RestoreUserFrame << "*! 513" + xs(28) + "#";
        // An empty box stores two blanks as the address.
        QTest::newRow("zone numbers, empty box") << "" << (void*)&ZoneNumbersFrame << "*!  14" + xs(28) + "#";
        QTest::newRow("all on, 0") << "0" << (void*)&AllOnFrame << "*! 015" + xs(28) + "#";
    }
    void fixedCommands() {
        QFETCH(QString, box);
        QFETCH(void*, build);
        QFETCH(QByteArray, frame);
        // The address goes through the stored program values, as the screens do, rather than
        // straight into the builder.
        storeClockAddress(TrimmedSpacePaddedAddress(box));
        QCOMPARE(reinterpret_cast<FrameFn>(build)(addressField(values().ClockAddress)), frame);
    }

    void eraseTitleFrames_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QByteArray>("frame");
        // Zone numbers are right-aligned in two characters: 1 gives " 1", while 10 and 15 fill
        // both.
        QTest::newRow("0, first") << "0" << 1 << "*! 032 1" + blanks(16) + xs(10) + "#";
        QTest::newRow("0, tenth") << "0" << 10 << "*! 03210" + blanks(16) + xs(10) + "#";
        QTest::newRow("0, fifteenth") << "0" << 15 << "*! 03215" + blanks(16) + xs(10) + "#";
        // Unlike the fixed commands, the title frame's address is padded without trimming, so "5 "
        // stays "5 ".
        QTest::newRow("trailing blank kept") << "5 " << 1 << "*!5 32 1" + blanks(16) + xs(10) + "#";
    }
    void eraseTitleFrames() {
        QFETCH(QString, box);
        QFETCH(int, zone);
        QFETCH(QByteArray, frame);
        storeClockAddress(SpacePaddedAddress(box));
        QCOMPARE(EraseTitleFrame(addressField(values().ClockAddress), zone), frame);
    }

    void modeFrames_data() {
        QTest::addColumn<QStringList>("boxes"); // Addr 1, Addr 2, First Value, Second Value
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QByteArray>("read");
        // Worked length: "*! 09923 4" is 10 characters, the first value right-aligned in 9, the
        // empty second value 9 blanks, then 7 of filler with the #, 35 in all. The read frame puts
        // 18 blanks where the values go and a 1 at index 28.
        QTest::newRow("zone 4 to 24 hours")
            << QStringList{"23", "4", "24", ""} << "*! 09923 4" + blanks(7) + "24" + blanks(9) + "xxxxxx#"
            << "*! 09923 4" + blanks(18) + "1xxxxx#";
        // Address boxes lose trailing blanks and are right-aligned in two, so "5 " and " 5" both
        // give " 5"; "  12 " ends right-aligned in nine, and a nine-character value fills its
        // field exactly.
        QTest::newRow("trailing blanks dropped, leading kept")
            << QStringList{"5 ", " 5", "  12 ", "123456789"}
            << "*! 099 5 5" + blanks(7) + "12" + "123456789" + "xxxxxx#"
            << "*! 099 5 5" + blanks(18) + "1xxxxx#";
        // Empty boxes give 22 blanks after the code in both frames.
        QTest::newRow("empty boxes") << QStringList{"", "", "", ""} << "*! 099" + blanks(22) + "xxxxxx#"
                                     << "*! 099" + blanks(22) + "1xxxxx#";
    }
    void modeFrames() {
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, read);
        storeClockAddress(TrimmedSpacePaddedAddress(QStringLiteral("0")));
        QCOMPARE(ModeWriteFrame(addressField(values().ClockAddress), boxes[0], boxes[1], boxes[2], boxes[3]),
                 write);
        QCOMPARE(ModeReadFrame(addressField(values().ClockAddress), boxes[0], boxes[1]), read);
        QCOMPARE(write.size(), 35);
    }

    void modeReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("byUdp");
        QTest::addColumn<bool>("bySerial");
        // The reply to the zone 4 read: the two value fields, and a 2 at index 28 where the read
        // frame carried its 1.
        const QByteArray good = "*! 09923 4" + blanks(7) + "24" + blanks(9) + "2xxxxx#";
        QByteArray flagOne = good;
        // Index 28 is the 29th character, the position the row names count from 1.
        flagOne[28] = '1';
        QByteArray noHash = good + "y";
        // The 35th character is now x and the 36th y, so the reply has no # at either end
        // position.
        noHash[34] = 'x';
        QByteArray wrongLead = good;
        wrongLead[1] = '$';
        QTest::newRow("well formed") << good << true << true;
        // The serial parser also takes 1 or x at the 29th character; the datagram parser rejects
        // both.
        QTest::newRow("1 at 29: serial only") << flagOne << false << true;
        QTest::newRow("x at 29: serial only") << QByteArray(good).replace(28, 1, "x") << false << true;
        QTest::newRow("34 characters") << good.left(34) << false << false;
        QTest::newRow("36, no # at 35") << noHash << false << false;
        // One character after the # at the 35th passes the datagram parser, while the serial
        // parser rejects the 36th character.
        QTest::newRow("36, # at 35: datagram only") << good + "z" << true << false;
        QTest::newRow("wrong lead") << wrongLead << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void modeReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, byUdp);
        QFETCH(bool, bySerial);
        // Both parsers see every row, so each row pins what the datagram and the serial forms
        // accept.
        const auto udp = parseModeReplyDatagram(reply);
        const auto serial = parseModeReplySerial(reply);
        QCOMPARE(udp.has_value(), byUdp);
        QCOMPARE(serial.has_value(), bySerial);
        // Whichever parser accepts returns the same two value fields: 24 right-aligned in nine,
        // and nine blanks.
        for (const auto& v : {udp, serial}) {
            if (!v)
                continue;
            QCOMPARE(v->first, blanks(7) + "24");
            QCOMPARE(v->second, blanks(9));
        }
    }

    void sunLocation_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<SunLocation>("location");
        QTest::addColumn<QByteArray>("frame");
        // Text fields are right-aligned in widths of 2 or 3 and each integer gives one digit.
        // Trace: "35" in three gives " 35", "3" in two gives " 3", and the code 70 follows the
        // address " 7".
        QTest::newRow("worked example") << "7" << SunLocation{"12", "35", "41", 0, "139", "45", 0, 2, "3"}
                                        << "*! 77012 354101394502 3" + xs(11) + "#";
        QTest::newRow("nothing stored")
            << "" << SunLocation{}
            << "*!  70" + blanks(7) + "1" + blanks(5) + "11" + blanks(2) + xs(11) + "#";
        // Fields are trimmed and, when too long, keep their rightmost characters: "1234" in three
        // gives "234", "123" in two gives "23", and " 5 " gives " 5".
        QTest::newRow("long degrees, short minutes, blanks around")
            << "0" << SunLocation{" 5 ", "1234", "5", 1, " 7", "123", 1, 1, "15"}
            << "*! 070 5234 51  7231115" + xs(11) + "#";
    }
    void sunLocation() {
        QFETCH(QString, box);
        QFETCH(SunLocation, location);
        QFETCH(QByteArray, frame);
        storeClockAddress(TrimmedSpacePaddedAddress(box));
        QCOMPARE(SunLocationFrame(addressField(values().ClockAddress), location), frame);
        QCOMPARE(frame.size(), 35);
    }

    void splitUtcOffset_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("flag");
        // A fraction becomes the half-hour flag and negatives round down: -5.5 splits as -6 whole
        // hours plus 0.5.
        QTest::newRow("5.5") << "5.5" << true << 5 << 1;
        QTest::newRow("-5.5") << "-5.5" << true << -6 << 1;
        QTest::newRow("-0.5") << "-0.5" << true << -1 << 1;
        QTest::newRow("8") << "8" << true << 8 << 0;
        QTest::newRow("-12") << "-12" << true << -12 << 0;
        // Blanks around the number are ignored, as in the stored default.
        QTest::newRow("stored default") << "  0" << true << 0 << 0;
        QTest::newRow("blanks around") << " 3 " << true << 3 << 0;
        // Text after a number with a fraction is passed over, while text after a whole number
        // makes the offset unusable.
        QTest::newRow("fraction before junk") << "5.5abc" << true << 5 << 1;
        QTest::newRow("whole before junk") << "5abc" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("no number") << "abc" << false << 0 << 0;
        // A number beyond a double, or one too large for the int of whole hours, is refused.
        QTest::newRow("out of range") << "1e400" << false << 0 << 0;
        QTest::newRow("beyond whole hours held") << "3e10" << false << 0 << 0;
    }
    void splitUtcOffset() {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        QFETCH(int, hours);
        QFETCH(int, flag);
        const auto split = SplitUtcOffset(text);
        QCOMPARE(split.has_value(), usable);
        if (split) {
            QCOMPARE(split->wholeHours, hours);
            QCOMPARE(split->halfHourFlag, flag);
        }
    }

    // Every offset of the list gives itself back.
    void offsetItemsSplitBack() {
        // 49 items run from -12 to 12 in half-hour steps: 24 on each side of 0 plus 0 itself, so
        // index 24 is "0".
        const QStringList& items = utcOffsetItems();
        QCOMPARE(items.size(), 49);
        QCOMPARE(items.first(), QStringLiteral("-12"));
        QCOMPARE(items[23], QStringLiteral("-0.5"));
        QCOMPARE(items[24], QStringLiteral("0"));
        QCOMPARE(items[25], QStringLiteral("0.5"));
        QCOMPARE(items.last(), QStringLiteral("12"));
        for (const QString& item : items) {
            const auto split = SplitUtcOffset(item);
            QVERIFY(split);
            // wholeHours + 0.5 × flag must give each item back, negative halves too: "-0.5" splits
            // as -1 and 1.
            QCOMPARE(split->wholeHours + 0.5 * split->halfHourFlag, item.toDouble());
        }
    }

    void displayModes() {
        // Each text begins with its 1-based number and " = "; the three compared in full keep
        // their inner and trailing blanks.
        const QStringList& texts = displayModeTexts();
        QCOMPARE(texts.size(), 70);
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(texts[i].startsWith(QString::number(i + 1) + QStringLiteral(" = ")));
        QCOMPARE(texts[4], QStringLiteral("5 = mm dd - month  and day"));
        QCOMPARE(texts[50],
                 QStringLiteral("51 = mm:ss - minutes:seconds with pm indicator for discrete displays    "));
        QCOMPARE(texts[9], QStringLiteral("10 = xx ss -  xx seconds, where xx is blank "));
    }

    void zoneRuleFrames_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QByteArray>("hours");
        QTest::addColumn<QByteArray>("flag");
        // Whole hours are right-aligned in three characters, so -12 fills the field and -6 gets
        // one leading blank.
        QTest::newRow("-5.5") << "-5.5" << QByteArray(" -6") << QByteArray("1");
        QTest::newRow("5.5") << "5.5" << QByteArray("  5") << QByteArray("1");
        QTest::newRow("-0.5") << "-0.5" << QByteArray(" -1") << QByteArray("1");
        QTest::newRow("12") << "12" << QByteArray(" 12") << QByteArray("0");
        QTest::newRow("-12") << "-12" << QByteArray("-12") << QByteArray("0");
    }
    void zoneRuleFrames() {
        QFETCH(QString, offset);
        QFETCH(QByteArray, hours);
        QFETCH(QByteArray, flag);
        storeClockAddress(TrimmedSpacePaddedAddress(QStringLiteral("5")));
        const auto split = SplitUtcOffset(offset);
        QVERIFY(split);
        const QByteArray zone = " 7";
        // Both frames are 35 long: 8 characters up to the zone, then 3 of hours + 23 filler + #,
        // or 1 flag digit + 25 filler + #.
        QCOMPARE(UtcHoursFrame(addressField(values().ClockAddress), zone, split->wholeHours),
                 "*! 522 7" + hours + xs(23) + "#");
        QCOMPARE(HalfHourFrame(addressField(values().ClockAddress), zone, split->halfHourFlag),
                 "*! 526 7" + flag + xs(25) + "#");
    }

    void zoneFieldFrames() {
        storeClockAddress(TrimmedSpacePaddedAddress(QStringLiteral("5")));
        const QByteArray zone = " 7";
        // The pointer box is right-aligned in two.
        QCOMPARE(ZonePointerFrame(addressField(values().ClockAddress), zone, QStringLiteral("7")),
                 "*! 523 7 7" + xs(24) + "#");
        // The display mode is sent as the index plus one: 1 gives " 2", 69 gives "70", and -1
        // gives " 0".
        QCOMPARE(DisplayModeFrame(addressField(values().ClockAddress), zone, 1), "*! 521 7 2" + xs(24) + "#");
        QCOMPARE(DisplayModeFrame(addressField(values().ClockAddress), zone, 69),
                 "*! 521 770" + xs(24) + "#");
        QCOMPARE(DisplayModeFrame(addressField(values().ClockAddress), zone, -1),
                 "*! 521 7 0" + xs(24) + "#");
        // The hour format is trimmed to "24"; the daylight rule "123" keeps its last two
        // characters, "23".
        QCOMPARE(HourFormatFrame(addressField(values().ClockAddress), zone, QStringLiteral(" 24 ")),
                 "*! 524 724" + xs(24) + "#");
        QCOMPARE(DaylightRuleFrame(addressField(values().ClockAddress), zone, QStringLiteral("123")),
                 "*! 525 723" + xs(24) + "#");
    }

    void identifyReply_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("address"); // empty: not a reply
        // The address is read from index 16 on; octets with leading zeros or blanks read as plain
        // numbers.
        const QByteArray reply = "*$ 0012AB34CD56 192.168.001.010 Clock in the hall     ";
        QTest::newRow("leading zeros") << reply << QStringLiteral("192.168.1.10");
        // Cut at 20 characters the reply keeps "192.", and the octets that are gone read as 0.
        QTest::newRow("first 20 characters only") << reply.left(20) << QStringLiteral("192.0.0.0");
        QTest::newRow("blanks in an octet")
            << QByteArray("*$ 0012AB34CD56  10.  0.  0.  7") << QStringLiteral("10.0.0.7");
        // Refused: fewer than 20 characters, the query's own "*!" lead, an x at index 16, no . at
        // index 19, or an octet above 255.
        QTest::newRow("19 characters") << reply.left(19) << QString();
        QTest::newRow("no *$") << QByteArray(reply).replace(1, 1, "!") << QString();
        QTest::newRow("x at 17") << QByteArray(reply).replace(16, 1, "x") << QString();
        QTest::newRow("no . at 20") << QByteArray(reply).replace(19, 1, ",") << QString();
        QTest::newRow("octet above 255") << QByteArray(reply).replace(16, 3, "256") << QString();
    }
    void identifyReply() {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, address);
        const auto parsed = identifyReplyAddress(datagram);
        QCOMPARE(parsed.has_value(), !address.isEmpty());
        if (parsed)
            QCOMPARE(parsed->toString(), address);
        // The identify query is a fixed frame, checked again on every row.
        QCOMPARE(IdentifyQueryFrame(), QByteArray("*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#"));
    }

    void replySource_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("taken");
        // The sender must be the clock the query went to, compared as addresses rather than as
        // text.
        QTest::newRow("the clock asked") << "127.0.0.2"
                                         << "127.0.0.2" << true;
        QTest::newRow("another clock") << "127.0.0.2"
                                       << "127.0.0.3" << false;
        QTest::newRow("stored with leading zeros") << "127.000.000.002"
                                                   << "127.0.0.2" << true;
        QTest::newRow("mapped into IPv6") << "127.0.0.2"
                                          << "::ffff:127.0.0.2" << true;
        // A broadcast destination takes a reply from any sender, the all-ones address or a
        // broadcast listed in LocalBroadcasts; a .255 address not listed counts as one clock.
        QTest::newRow("broadcast takes any") << "255.255.255.255"
                                             << "10.1.2.3" << true;
        // A destination that does not parse as an address matches no sender.
        QTest::newRow("no address") << "clock.example"
                                    << "127.0.0.2" << false;
        QTest::newRow("a local network's broadcast takes any") << "10.1.2.255"
                                                               << "10.1.2.3" << true;
        QTest::newRow("another network's broadcast is one clock") << "10.1.3.255"
                                                                  << "10.1.3.3" << false;
    }
    void replySource() {
        QFETCH(QString, destination);
        QFETCH(QString, sender);
        QFETCH(bool, taken);
        const LocalBroadcasts local({QHostAddress(QStringLiteral("10.1.2.255")).toIPv4Address()});
        QCOMPARE(replyFromAskedClock(QHostAddress(sender), destination, local), taken);
    }

    // Erase lettering: 15 title frames 300 ms apart, each after storing the box space-padded, the
    // status naming the zone; then the status cleared and the tail (300 ms, save, 2000 ms and 4000
    // more with Ethernet, reset), its address trimmed.
    void eraseLetteringPlan() {
        RecordingLink link;
        // The box keeps its trailing blank: title frames carry "5 " as typed, while the save and
        // reset carry the trimmed " 5".
        link.box = QStringLiteral("5 ");
        QVERIFY(runPlan(link, ::eraseLetteringPlan()).completed);
        QStringList expected;
        for (int zone = 1; zone <= 15; ++zone) {
            expected << recorded::status(QStringLiteral("Sending ") + QString::fromLatin1(zoneField(zone)))
                     << recorded::address("5 ")
                     << recorded::udp(expectedFrame("5 ", "32", zoneField(zone) + blanks(16)))
                     << recorded::pause(300);
        }
        // After the fifteenth frame: the status cleared, its own 300 ms, the save, then a single
        // 6000 ms pause before the reset.
        expected << recorded::status(QString()) << recorded::pause(300) << recorded::address(" 5")
                 << recorded::udp(expectedSave(" 5")) << recorded::pause(6000) << recorded::address(" 5")
                 << recorded::udp(expectedReset(" 5"));
        QCOMPARE(link.events, expected);
        // The last title frame built directly, the same bytes as the fifteenth recorded datagram.
        QCOMPARE(EraseTitleFrame("5 ", 15), "*!5 3215" + blanks(16) + xs(10) + "#");
    }

    // The identify query after a rules send goes as a datagram whatever the switches say.
    void identifyQueryWhateverTheSwitch() {
        RecordingLink link;
        // Serial on and Ethernet off, yet the only event recorded is the datagram.
        link.serialTicked = true;
        link.ethernet = false;
        QVERIFY(runPlan(link, {identifyQueryStep()}).completed);
        QCOMPARE(link.events, QStringList{recorded::udp(expectedIdentifyQuery())});
    }

    // The six rule frames of a zone to the address stored at the click, 500 ms after each, the
    // boxes read as each frame is built (a zone typed meanwhile is fitted to two characters).
    void zoneRulesPlan() {
        // Program values read by the plan: the hours frame sends -6 and the half-hour frame sends
        // 1.
        values().UtcWholeHours = -6;
        values().HalfHourFlag = 1;
        QString zone = QStringLiteral(" 7");
        ZoneRulesBoxes boxes;
        // Each box is a function, so the plan reads its value as it builds each frame, not once at
        // the start.
        boxes.zone = [&] { return zone; };
        boxes.pointer = [] { return QStringLiteral("9"); };
        boxes.displayModeIndex = [] { return 1; };
        boxes.hourFormat = [] { return QStringLiteral("24"); };
        boxes.daylightRule = [] { return QStringLiteral("3"); };
        RecordingLink link;
        link.stored = QStringLiteral(" 5");
        link.serialTicked = true;
        // Pauses count from 0, so a zone changed at the second pause reaches the third frame on:
        // the first two carry " 7", the rest "23".
        link.duringPause = [&](int n) {
            if (n == 1)
                zone = QStringLiteral("123");
        };
        // By passes: all six frames over serial, then all six again as datagrams, each followed by
        // 500 ms, hence 12 writes and 12 pauses.
        const RunResult r = runPlanByPasses(link, ::zoneRulesPlan(boxes));
        QVERIFY(r.completed && r.udpRan);
        QCOMPARE(link.only({"serial"}).size(), 6);
        QCOMPARE(link.pauses(), QList<int>(12, 500));
        const QStringList writes = link.writes();
        QCOMPARE(writes.size(), 12);
        // The hours -6 are right-aligned in three as " -6".
        QCOMPARE(writes[0], recorded::serial("*! 522 7 -6" + xs(23) + "#"));
        QCOMPARE(writes[1], recorded::serial("*! 523 7 9" + xs(24) + "#"));
        QCOMPARE(writes[2], recorded::serial("*! 52123 2" + xs(24) + "#")); // "123" fitted to "23"
        QCOMPARE(writes[3], recorded::serial("*! 5242324" + xs(24) + "#"));
        QCOMPARE(writes[4], recorded::serial("*! 52523 3" + xs(24) + "#"));
        // The half-hour flag 1, the only one-character field of the six, followed by 25 of filler.
        QCOMPARE(writes[5], recorded::serial("*! 526231" + xs(25) + "#"));
        QVERIFY(writes[6].startsWith(QStringLiteral("udp:")));
        for (const QByteArray& frame : link.frames())
            QCOMPARE(frame.size(), 35);
        QVERIFY(link.addresses().isEmpty()); // the address stored at the click
    }
};

QTEST_GUILESS_MAIN(TestSetupFrames)
#include "tst_setup_frames.moc"
