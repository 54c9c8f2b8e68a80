#include "setup/batch_passes.h"
#include "shell/reply_check.h"
#include "setup/setup_frames.h"
#include "setup/zone_rules.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/program_values.h"

#include <QtTest>

namespace {
QByteArray x(int n) { return QByteArray(n, 'x'); }
QByteArray blanks(int n) { return QByteArray(n, ' '); }
using FrameFn = QByteArray (*)();
} // namespace

Q_DECLARE_METATYPE(SunLocation)

class TestSetupFrames : public QObject {
    Q_OBJECT
private slots:
    void init() { resetValues(); }

    void fixedCommands_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<void*>("build");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("reset, 5") << "5" << (void*)&ResetClockFrame << "*! 516" + x(28) + "#";
        QTest::newRow("restore factory, 5") << "5" << (void*)&RestoreFactoryFrame << "*! 571" + x(28) + "#";
        QTest::newRow("save, 5") << "5" << (void*)&SaveConfigFrame << "*! 511" + x(28) + "#";
        QTest::newRow("idle, 12") << "12" << (void*)&IdleDisplayFrame << "*!1217" + x(28) + "#";
        QTest::newRow("restore user, trailing blank") << "5 " << (void*)&RestoreUserFrame << "*! 513" + x(28) + "#";
        QTest::newRow("zone numbers, empty box") << "" << (void*)&ZoneNumbersFrame << "*!  14" + x(28) + "#";
        QTest::newRow("all on, 0") << "0" << (void*)&AllOnFrame << "*! 015" + x(28) + "#";
    }
    void fixedCommands() {
        QFETCH(QString, box);
        QFETCH(void*, build);
        QFETCH(QByteArray, frame);
        storeClockAddress(TrimmedSpacePaddedAddress(box));
        QCOMPARE(reinterpret_cast<FrameFn>(build)(), frame);
    }

    void eraseTitleFrames_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("0, first") << "0" << 1 << "*! 032 1" + blanks(16) + x(10) + "#";
        QTest::newRow("0, tenth") << "0" << 10 << "*! 03210" + blanks(16) + x(10) + "#";
        QTest::newRow("0, fifteenth") << "0" << 15 << "*! 03215" + blanks(16) + x(10) + "#";
        QTest::newRow("trailing blank kept") << "5 " << 1 << "*!5 32 1" + blanks(16) + x(10) + "#";
    }
    void eraseTitleFrames() {
        QFETCH(QString, box);
        QFETCH(int, zone);
        QFETCH(QByteArray, frame);
        storeClockAddress(SpacePaddedAddress(box));
        QCOMPARE(EraseTitleFrame(zone), frame);
    }

    void modeFrames_data() {
        QTest::addColumn<QStringList>("boxes"); // Addr 1, Addr 2, First Value, Second Value
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("zone 4 to 24 hours") << QStringList{"23", "4", "24", ""}
                                            << "*! 09923 4" + blanks(7) + "24" + blanks(9) + "xxxxxx#"
                                            << "*! 09923 4" + blanks(18) + "1xxxxx#";
        QTest::newRow("trailing blanks dropped, leading kept")
            << QStringList{"5 ", " 5", "  12 ", "123456789"}
            << "*! 099 5 5" + blanks(7) + "12" + "123456789" + "xxxxxx#"
            << "*! 099 5 5" + blanks(18) + "1xxxxx#";
        QTest::newRow("empty boxes") << QStringList{"", "", "", ""}
                                     << "*! 099" + blanks(22) + "xxxxxx#" << "*! 099" + blanks(22) + "1xxxxx#";
    }
    void modeFrames() {
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, read);
        storeClockAddress(TrimmedSpacePaddedAddress(QStringLiteral("0")));
        QCOMPARE(ModeWriteFrame(boxes[0], boxes[1], boxes[2], boxes[3]), write);
        QCOMPARE(ModeReadFrame(boxes[0], boxes[1]), read);
        QCOMPARE(write.size(), 35);
    }

    void modeReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("byUdp");
        QTest::addColumn<bool>("bySerial");
        const QByteArray good = "*! 09923 4" + blanks(7) + "24" + blanks(9) + "2xxxxx#";
        QByteArray flagOne = good;
        flagOne[28] = '1';
        QByteArray noHash = good + "y";
        noHash[34] = 'x';
        QByteArray wrongLead = good;
        wrongLead[1] = '$';
        QTest::newRow("well formed") << good << true << true;
        QTest::newRow("1 at 29: serial only") << flagOne << false << true;
        QTest::newRow("x at 29: serial only") << QByteArray(good).replace(28, 1, "x") << false << true;
        QTest::newRow("34 characters") << good.left(34) << false << false;
        QTest::newRow("36, no # at 35") << noHash << false << false;
        QTest::newRow("36, # at 35: datagram only") << good + "z" << true << false;
        QTest::newRow("wrong lead") << wrongLead << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void modeReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, byUdp);
        QFETCH(bool, bySerial);
        const auto udp = parseModeReplyDatagram(reply);
        const auto serial = parseModeReplySerial(reply);
        QCOMPARE(udp.has_value(), byUdp);
        QCOMPARE(serial.has_value(), bySerial);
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
        QTest::newRow("worked example")
            << "7" << SunLocation{"12", "35", "41", 0, "139", "45", 0, 2, "3"}
            << "*! 77012 354101394502 3" + x(11) + "#";
        QTest::newRow("nothing stored") << "" << SunLocation{} << "*!  70" + blanks(7) + "1" + blanks(5) + "11" + blanks(2) + x(11) + "#";
        QTest::newRow("long degrees, short minutes, blanks around")
            << "0" << SunLocation{" 5 ", "1234", "5", 1, " 7", "123", 1, 1, "15"}
            << "*! 070 5234 51  7231115" + x(11) + "#";
    }
    void sunLocation() {
        QFETCH(QString, box);
        QFETCH(SunLocation, location);
        QFETCH(QByteArray, frame);
        storeClockAddress(TrimmedSpacePaddedAddress(box));
        QCOMPARE(SunLocationFrame(location), frame);
        QCOMPARE(frame.size(), 35);
    }

    void splitUtcOffset_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("flag");
        QTest::newRow("5.5") << "5.5" << true << 5 << 1;
        QTest::newRow("-5.5") << "-5.5" << true << -6 << 1;
        QTest::newRow("-0.5") << "-0.5" << true << -1 << 1;
        QTest::newRow("8") << "8" << true << 8 << 0;
        QTest::newRow("-12") << "-12" << true << -12 << 0;
        QTest::newRow("stored default") << "  0" << true << 0 << 0;
        QTest::newRow("blanks around") << " 3 " << true << 3 << 0;
        QTest::newRow("fraction before junk") << "5.5abc" << true << 5 << 1;
        QTest::newRow("whole before junk") << "5abc" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("no number") << "abc" << false << 0 << 0;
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
            QCOMPARE(split->wholeHours + 0.5 * split->halfHourFlag, item.toDouble());
        }
    }

    void displayModes() {
        const QStringList& texts = displayModeTexts();
        QCOMPARE(texts.size(), 70);
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(texts[i].startsWith(QString::number(i + 1) + QStringLiteral(" = ")));
        QCOMPARE(texts[4], QStringLiteral("5 = mm dd - month  and day"));
        QCOMPARE(texts[50], QStringLiteral("51 = mm:ss - minutes:seconds with pm indicator for discrete displays    "));
        QCOMPARE(texts[9], QStringLiteral("10 = xx ss -  xx seconds, where xx is blank "));
    }

    void zoneRuleFrames_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QByteArray>("hours");
        QTest::addColumn<QByteArray>("flag");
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
        QCOMPARE(UtcHoursFrame(zone, split->wholeHours), "*! 522 7" + hours + x(23) + "#");
        QCOMPARE(HalfHourFrame(zone, split->halfHourFlag), "*! 526 7" + flag + x(25) + "#");
    }

    void zoneFieldFrames() {
        storeClockAddress(TrimmedSpacePaddedAddress(QStringLiteral("5")));
        const QByteArray zone = " 7";
        QCOMPARE(ZonePointerFrame(zone, QStringLiteral("7")), "*! 523 7 7" + x(24) + "#");
        QCOMPARE(DisplayModeFrame(zone, 1), "*! 521 7 2" + x(24) + "#");
        QCOMPARE(DisplayModeFrame(zone, 69), "*! 521 770" + x(24) + "#");
        QCOMPARE(DisplayModeFrame(zone, -1), "*! 521 7 0" + x(24) + "#");
        QCOMPARE(HourFormatFrame(zone, QStringLiteral(" 24 ")), "*! 524 724" + x(24) + "#");
        QCOMPARE(DaylightRuleFrame(zone, QStringLiteral("123")), "*! 525 723" + x(24) + "#");
    }

    void identifyReply_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("address"); // empty: not a reply
        const QByteArray reply = "*$ 0012AB34CD56 192.168.001.010 Clock in the hall     ";
        QTest::newRow("leading zeros") << reply << QStringLiteral("192.168.1.10");
        QTest::newRow("first 20 characters only") << reply.left(20) << QStringLiteral("192.0.0.0");
        QTest::newRow("blanks in an octet") << QByteArray("*$ 0012AB34CD56  10.  0.  0.  7") << QStringLiteral("10.0.0.7");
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
        QCOMPARE(IdentifyQueryFrame(), QByteArray("*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#"));
    }

    void replySource_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the clock asked") << "127.0.0.2" << "127.0.0.2" << true;
        QTest::newRow("another clock") << "127.0.0.2" << "127.0.0.3" << false;
        QTest::newRow("stored with leading zeros") << "127.000.000.002" << "127.0.0.2" << true;
        QTest::newRow("mapped into IPv6") << "127.0.0.2" << "::ffff:127.0.0.2" << true;
        QTest::newRow("broadcast takes any") << "255.255.255.255" << "10.1.2.3" << true;
        QTest::newRow("no address") << "clock.example" << "127.0.0.2" << false;
    }
    void replySource() {
        QFETCH(QString, destination);
        QFETCH(QString, sender);
        QFETCH(bool, taken);
        QCOMPARE(replyFromAskedClock(QHostAddress(sender), destination), taken);
    }

    // Serial pass then UDP pass, each frame built as it goes out, pauses after each.
    void batchByPasses_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("both") << true << true
                              << QStringList{"S:a1", "P50", "S:b2", "P50", "U:a3", "P50", "U:b4", "P50"};
        QTest::newRow("serial only") << true << false << QStringList{"S:a1", "P50", "S:b2", "P50"};
        QTest::newRow("udp only") << false << true << QStringList{"U:a1", "P50", "U:b2", "P50"};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void batchByPasses() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(QStringList, log);
        QStringList seen;
        int built = 0;
        PassIo io{[&] { return serial; }, [&] { return ethernet; },
                  [&](const QByteArray& f) { seen << "S:" + QString::fromLatin1(f); },
                  [&](const QByteArray& f) { seen << "U:" + QString::fromLatin1(f); },
                  [&](int ms) {
                      seen << "P" + QString::number(ms);
                      return true;
                  }};
        auto step = [&](char name) {
            return PassStep{0, [&built, name](Pass) { return QByteArray(1, name) + QByteArray::number(++built); }, 50};
        };
        const PassResult r = sendByPasses(io, {step('a'), step('b')});
        QCOMPARE(seen, log);
        QVERIFY(r.completed);
        QCOMPARE(r.serialRan, serial);
        QCOMPARE(r.udpRan, ethernet);
    }

    // A screen closed during a pause ends the batch; rules for reading the switch per frame and
    // pausing while a transport is off.
    void batchRules() {
        QStringList seen;
        bool serial = true;
        int pauses = 0;
        PassIo io{[&] { return serial; }, [] { return false; },
                  [&](const QByteArray& f) { seen << QString::fromLatin1(f); }, [](const QByteArray&) {},
                  [&](int) { return ++pauses < 2; }};
        auto frame = [](const char* f) { return [f](Pass) { return QByteArray(f); }; };
        PassResult r = sendByPasses(io, {{0, frame("a"), 300}, {0, frame("b"), 300}, {0, frame("c"), 300}});
        QVERIFY(!r.completed);
        QCOMPARE(seen, QStringList({"a", "b"}));

        seen.clear();
        pauses = -100;
        PassRules perFrame{true, true};
        io.writeSerial = [&](const QByteArray& f) {
            seen << QString::fromLatin1(f);
            serial = false; // unticked between the two halves: the second is not written, the pause stays
        };
        r = sendByPasses(io, {{0, frame("a"), 300}, {0, frame("b"), 300}}, perFrame);
        QVERIFY(r.completed);
        QCOMPARE(seen, QStringList({"a"}));
        QCOMPARE(pauses, -98);
    }
};

QTEST_GUILESS_MAIN(TestSetupFrames)
#include "tst_setup_frames.moc"
