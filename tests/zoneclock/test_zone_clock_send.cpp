// The multi-zone clock's "Send" as plans over a recording link: the offsets as read, the rules of
// each titled zone pass by pass, the titles and the tail, what an operator does in the pauses.
#include "expected_zone_frames.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "shell/zone_rules.h"
#include "support/message_recorder.h"
#include "support/recording_link.h"
#include "zoneclock/zone_clock_send.h"

#include <QLocale>
#include <QtTest>

namespace {

// A zone's rules as the clock must receive them.
struct ZoneRules {
    int zone;
    QByteArray hours; // three characters
    char flag;
    QByteArray rule; // two characters
};
QList<QByteArray> ruleFrames(const QByteArray& address, const ZoneRules& z) {
    return expectedRuleFrames(address, z.zone, z.hours, z.flag, z.rule);
}
// One pass over the given zones: each zone's status, then each frame and its 500 ms.
QStringList rulesPass(bool serial, const QByteArray& address, const QList<ZoneRules>& zones) {
    QStringList events;
    for (const ZoneRules& z : zones) {
        events << recorded::status(QStringLiteral("Sending Zone %1 Rules").arg(z.zone));
        for (const QByteArray& frame : ruleFrames(address, z))
            events << (serial ? recorded::serial(frame) : recorded::udp(frame)) << recorded::pause(500);
    }
    return events;
}

// The screen's boxes as plain texts.
struct Zones {
    QStringList title = QStringList(24, QString());
    QStringList offset = QStringList(24, QString());
    QStringList rule = QStringList(24, QString());
    RecordingLink* link = nullptr;
    std::function<void(int zone)> onOffsetRead;

    void set(int zone, const QString& t, const QString& o, const QString& r) {
        title[zone - 1] = t;
        offset[zone - 1] = o;
        rule[zone - 1] = r;
    }
    ZoneClockBoxes boxes() {
        ZoneClockBoxes b;
        b.title = [this](int zone) { return title[zone - 1]; };
        b.offset = [this](int zone) {
            if (onOffsetRead)
                onOffsetRead(zone);
            return offset[zone - 1];
        };
        b.rule = [this](int zone) { return rule[zone - 1]; };
        b.titles = [this] { return title; };
        b.showStatus = [this](const QString& text) { link->showStatus(text); };
        return b;
    }
};

bool runSend(RecordingLink& link, Zones& zones) {
    zones.link = &link;
    return runZoneClockSend(zones.boxes(), link);
}
RunResult runRules(RecordingLink& link, Zones& zones) {
    zones.link = &link;
    return runPlanByPasses(link, zoneRulesSendPlan(zones.boxes()));
}

} // namespace

class ZoneClockSendTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        resetValues();
        values().LetteringDelay = 7;
    }

    // An offset read as a whole number of hours and a half-hour flag, or refused.
    void offsets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QByteArray>("field"); // the frame's whole-hours field
        QTest::newRow("-3.5") << "-3.5" << true << -4 << 1 << QByteArray(" -4");
        QTest::newRow("5.5") << "5.5" << true << 5 << 1 << QByteArray("  5");
        QTest::newRow("8") << "8" << true << 8 << 0 << QByteArray("  8");
        QTest::newRow("-12") << "-12" << true << -12 << 0 << QByteArray("-12");
        QTest::newRow("12") << "12" << true << 12 << 0 << QByteArray(" 12");
        QTest::newRow("-0.5") << "-0.5" << true << -1 << 1 << QByteArray(" -1");
        QTest::newRow("0.5") << "0.5" << true << 0 << 1 << QByteArray("  0");
        QTest::newRow("5.25") << "5.25" << true << 5 << 1 << QByteArray("  5");
        QTest::newRow("-5.5") << "-5.5" << true << -6 << 1 << QByteArray(" -6");
        QTest::newRow("blanks around") << " 8 " << true << 8 << 0 << QByteArray("  8");
        QTest::newRow("plus sign") << "+3" << true << 3 << 0 << QByteArray("  3");
        QTest::newRow("14 is not range-checked") << "14" << true << 14 << 0 << QByteArray(" 14");
        QTest::newRow("999 fits") << "999" << true << 999 << 0 << QByteArray("999");
        QTest::newRow("-99 fits") << "-99" << true << -99 << 0 << QByteArray("-99");
        QTest::newRow("trailing letters") << "5.5abc" << false << 0 << 0 << QByteArray();
        QTest::newRow("empty") << "" << false << 0 << 0 << QByteArray();
        QTest::newRow("blanks only") << "   " << false << 0 << 0 << QByteArray();
        QTest::newRow("-100 does not fit") << "-100" << false << 0 << 0 << QByteArray();
        QTest::newRow("-99.5 rounds down to -100") << "-99.5" << false << 0 << 0 << QByteArray();
        QTest::newRow("1000") << "1000" << false << 0 << 0 << QByteArray();
        QTest::newRow("comma") << "5,5" << false << 0 << 0 << QByteArray();
        QTest::newRow("exponent") << "1e1" << false << 0 << 0 << QByteArray();
        QTest::newRow("point last") << "5." << true << 5 << 0 << QByteArray("  5");
        QTest::newRow("point first") << ".5" << true << 0 << 1 << QByteArray("  0");
        QTest::newRow("minus, point first") << "-.5" << true << -1 << 1 << QByteArray(" -1");
        QTest::newRow("plus, point first") << "+.5" << true << 0 << 1 << QByteArray("  0");
        QTest::newRow("point alone") << "." << false << 0 << 0 << QByteArray();
        QTest::newRow("sign and point") << "-." << false << 0 << 0 << QByteArray();
        QTest::newRow("two points") << "1.5.5" << false << 0 << 0 << QByteArray();
        QTest::newRow("huge") << QString(400, u'9') << false << 0 << 0 << QByteArray();
    }
    void offsets() {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(int, hours);
        QFETCH(int, flag);
        QFETCH(QByteArray, field);
        const std::optional<UtcSplit> split = readZoneOffset(text);
        QCOMPARE(split.has_value(), read);
        if (!read)
            return;
        QCOMPARE(split->wholeHours, hours);
        QCOMPARE(split->halfHourFlag, flag);
        QCOMPARE(UtcHoursFrame(" 5", " 3", split->wholeHours), expectedFrame(" 5", "22", " 3" + field));
    }

    // The 49 items in order, each read back as its own value, whatever the locale.
    void everyListItemReadsBack_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("comma decimals") << "de_DE";
    }
    void everyListItemReadsBack() {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QStringList items = utcOffsetItems();
        QLocale::setDefault(before);
        QCOMPARE(items.size(), 49);
        QCOMPARE(items.first(), QStringLiteral("-12"));
        QCOMPARE(items[23], QStringLiteral("-0.5"));
        QCOMPARE(items[24], QStringLiteral("0"));
        QCOMPARE(items[25], QStringLiteral("0.5"));
        QCOMPARE(items.last(), QStringLiteral("12"));
        for (int i = 0; i < items.size(); ++i) {
            const auto split = readZoneOffset(items[i]);
            QVERIFY2(split, qPrintable(items[i]));
            QCOMPARE(split->wholeHours + 0.5 * split->halfHourFlag, (i - 24) / 2.0);
        }
    }

    // One zone's turn: what it reads, shows and stores as it begins, and the three frames it then
    // gives (the program-wide values start at 7 and 1).
    void zoneRulesTurn_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("sends");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("offsetReads");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QList<QByteArray>>("frames"); // hours, half-hour flag, rule
        const QList<QByteArray> none{QByteArray(), QByteArray(), QByteArray()};
        QTest::newRow("half-hour offset") << "LONDON"
                                          << "-3.5"
                                          << "1" << true << QStringList{"Sending Zone 5 Rules"} << 0 << 1
                                          << -4 << 1 << expectedRuleFrames(" 7", 5, " -4", '1', " 1");
        QTest::newRow("whole offset, the rule's last two characters")
            << " DELHI"
            << " 8 "
            << "123" << true << QStringList{"Sending Zone 5 Rules"} << 0 << 1 << 8 << 0
            << expectedRuleFrames(" 7", 5, "  8", '0', "23");
        QTest::newRow("no rule") << "X"
                                 << "0"
                                 << "" << true << QStringList{"Sending Zone 5 Rules"} << 0 << 1 << 0 << 0
                                 << expectedRuleFrames(" 7", 5, "  0", '0', "  ");
        QTest::newRow("blank title: nothing read, shown or stored")
            << "   "
            << "abc"
            << "1" << false << QStringList{} << 0 << 0 << 7 << 1 << none;
        QTest::newRow("unreadable offset: one box, the values kept")
            << "X"
            << "5,5"
            << "2" << false << QStringList{} << 1 << 1 << 7 << 1 << none;
    }
    void zoneRulesTurn() {
        QFETCH(QString, title);
        QFETCH(QString, offset);
        QFETCH(QString, rule);
        QFETCH(bool, sends);
        QFETCH(QStringList, statuses);
        QFETCH(int, boxes);
        QFETCH(int, offsetReads);
        QFETCH(int, hours);
        QFETCH(int, flag);
        QFETCH(QList<QByteArray>, frames);
        values().UtcWholeHours = 7;
        values().HalfHourFlag = 1;
        Zones zones;
        zones.set(5, title, offset, rule);
        int reads = 0;
        zones.onOffsetRead = [&](int) { ++reads; };
        QStringList shown;
        ZoneClockBoxes read = zones.boxes();
        read.showStatus = [&](const QString& text) { shown << text; };
        MessageRecorder messages;
        ZoneRulesTurn turn(read, 5);
        turn.begin();
        zones.rule[4] = QStringLiteral("99"); // read once, as the turn began
        QCOMPARE(turn.sends(), sends);
        QCOMPARE(shown, statuses);
        QCOMPARE(messages.messages.size(), boxes);
        QCOMPARE(reads, offsetReads);
        QCOMPARE(values().UtcWholeHours, hours);
        QCOMPARE(values().HalfHourFlag, flag);
        values().UtcWholeHours = 99; // the frames carry the offset as the turn began
        values().HalfHourFlag = 1 - flag;
        QCOMPARE((QList<QByteArray>{turn.hoursFrame(" 7"), turn.halfHourFrame(" 7"), turn.ruleFrame(" 7")}),
                 frames);
    }

    // Each pass begins the turn anew: a title cleared since the last pass skips the zone.
    void aTurnBegunAgainReadsAgain() {
        Zones zones;
        zones.set(2, QStringLiteral("ROME"), QStringLiteral("1"), QStringLiteral("12"));
        ZoneClockBoxes read = zones.boxes();
        read.showStatus = [](const QString&) {};
        ZoneRulesTurn turn(read, 2);
        turn.begin();
        QVERIFY(turn.sends());
        zones.title[1].clear();
        turn.begin();
        QVERIFY(!turn.sends());
        QCOMPARE(turn.ruleFrame(" 7"), QByteArray());
    }

    // The rules pass by pass: which zones go out, over which transport, with which fields.
    void rules_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<int>("second"); // the zone titled besides 1 and 24, blank-titled when 0
        QTest::newRow("ethernet only") << false << true << 5;
        QTest::newRow("serial only") << true << false << 5;
        QTest::newRow("both: every serial frame before any datagram") << true << true << 14;
        QTest::newRow("neither") << false << false << 5;
    }
    void rules() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(int, second);
        Zones zones;
        zones.set(1, QStringLiteral("LONDON"), QStringLiteral("0"), QStringLiteral("1"));
        zones.set(2, QStringLiteral("   "), QStringLiteral("3"), QStringLiteral("1")); // blanks: no title
        zones.set(3, QString(), QStringLiteral("abc"), QStringLiteral("1"));           // untitled: not read
        zones.set(second, QStringLiteral(" DELHI"), QStringLiteral("5.5"), QStringLiteral("14"));
        zones.set(24, QStringLiteral("X"), QStringLiteral("-12"), QString());
        zones.set(7, QString(), QStringLiteral("9"), QStringLiteral("2"));
        MessageRecorder messages;
        RecordingLink link;
        link.stored = QStringLiteral(" 7");
        link.serialTicked = serial;
        link.ethernet = ethernet;
        const RunResult result = runRules(link, zones);
        QVERIFY(result.completed);

        const QList<ZoneRules> sent{
            {1, "  0", '0', " 1"}, {second, "  5", '1', "14"}, {24, "-12", '0', "  "}};
        QStringList expected;
        if (serial)
            expected << rulesPass(true, " 7", sent);
        if (ethernet)
            expected << rulesPass(false, " 7", sent);
        QCOMPARE(link.events, expected);
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(values().UtcWholeHours, serial || ethernet ? -12 : 0);
    }

    // The rule field: the rule text trimmed, right-justified in two, its last two kept.
    void ruleFields_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("1") << "1" << QByteArray(" 1");
        QTest::newRow("14") << "14" << QByteArray("14");
        QTest::newRow("empty") << "" << QByteArray("  ");
        QTest::newRow("three characters") << "123" << QByteArray("23");
        QTest::newRow("blanks around") << " 3 " << QByteArray(" 3");
    }
    void ruleFields() {
        QFETCH(QString, rule);
        QFETCH(QByteArray, field);
        Zones zones;
        zones.set(9, QStringLiteral("A"), QStringLiteral("2"), rule);
        RecordingLink link;
        runRules(link, zones);
        QCOMPARE(link.writes().last(), recorded::udp(expectedFrame("  ", "25", " 9" + field)));
    }

    // An offset that cannot be read: one box a pass, none of its zone's frames and no pause, the
    // program-wide values as the zone before left them, the next zone exact.
    void unreadableOffsets_data() {
        QTest::addColumn<QString>("offset");
        QTest::newRow("not a number") << "5.5abc";
        QTest::newRow("empty") << "";
        QTest::newRow("too many hours") << "-100";
    }
    void unreadableOffsets() {
        QFETCH(QString, offset);
        Zones zones;
        zones.set(4, QStringLiteral("KABUL"), QStringLiteral("-3.5"), QStringLiteral("2"));
        zones.set(5, QStringLiteral("NOWHERE"), offset, QStringLiteral("3"));
        zones.set(6, QStringLiteral("TOKYO"), QStringLiteral("9"), QStringLiteral("0"));
        MessageRecorder messages;
        RecordingLink link;
        link.stored = QStringLiteral(" 1");
        link.serialTicked = true;
        QList<int> atZone6; // the values as zone 6 comes to read its offset, in each pass
        zones.onOffsetRead = [&](int zone) {
            if (zone == 6)
                atZone6 << values().UtcWholeHours << values().HalfHourFlag;
        };
        runRules(link, zones);
        const QList<ZoneRules> sent{{4, " -4", '1', " 2"}, {6, "  9", '0', " 0"}};
        QCOMPARE(link.events, rulesPass(true, " 1", sent) + rulesPass(false, " 1", sent));
        QCOMPARE(messages.messages.size(), 2);
        for (const MessageRecorder::Message& m : messages.messages) {
            QCOMPARE(m.icon, MessageIcon::Critical);
            QVERIFY(m.text.contains(QStringLiteral("Zone 5")));
            QVERIFY(m.text.contains(QLatin1Char('"') + offset + QLatin1Char('"')));
        }
        QCOMPARE(atZone6, (QList<int>{-4, 1, -4, 1}));
    }

    // The whole send: the rules, the titles as each frame goes out, the 40-character trailing
    // frame, the save, 2000 ms (6000 with Ethernet), the reset, the port closed when both are ticked.
    void wholeSend_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<int>("tailPause");
        QTest::newRow("ethernet only") << false << true << 6000;
        QTest::newRow("serial only") << true << false << 2000;
        QTest::newRow("both") << true << true << 6000;
        QTest::newRow("neither: the pauses and statuses still run") << false << false << 2000;
    }
    void wholeSend() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(int, tailPause);
        Zones zones;
        zones.set(2, QStringLiteral("  PARIS"), QStringLiteral("1"), QStringLiteral("12"));
        RecordingLink link;
        link.stored = QStringLiteral(" 9"); // what the rule frames carry: they store nothing
        link.serialTicked = serial;
        link.ethernet = ethernet;
        link.box = QStringLiteral("5 "); // the title frames keep the blank, the tail trims it
        QVERIFY(runSend(link, zones));

        auto out = [&](const QByteArray& frame) {
            QStringList e;
            if (serial)
                e << recorded::serial(frame);
            if (ethernet)
                e << recorded::udp(frame);
            return e;
        };
        QStringList expected;
        const QList<ZoneRules> sent{{2, "  1", '0', "12"}};
        if (serial)
            expected << rulesPass(true, " 9", sent);
        if (ethernet)
            expected << rulesPass(false, " 9", sent);
        expected << recorded::status(QString());
        for (int zone = 1; zone <= 24; ++zone) {
            expected << recorded::status(QStringLiteral("Sending Zone Title ") +
                                         QString::fromLatin1(zoneField(zone)))
                     << recorded::address("5 ")
                     << out(expectedTitleFrame("5 ", zoneField(zone), zone == 2 ? "  PARIS" : ""))
                     << recorded::pause(7);
        }
        const QByteArray trailing = expectedTrailingTitleFrame("5 ");
        QCOMPARE(trailing.size(), 40);
        expected << recorded::status(QStringLiteral("Sending 25")) << out(trailing);
        expected << recorded::status(QString()) << recorded::pause(7);
        expected << recorded::address(" 5") << out(expectedSave(" 5")) << recorded::pause(tailPause);
        expected << recorded::address(" 5") << out(expectedReset(" 5"));
        if (serial && ethernet)
            expected << recorded::closePort();
        QCOMPARE(link.events, expected);
        QCOMPARE(link.stored, QStringLiteral(" 5"));
    }

    // What the operator does in the pauses: a title typed during the rules reaches the title pass,
    // one typed during the title pass reaches its zone's frame when that is still to come (a zone
    // already sent is not sent again); an address change (the box's change handler stores it)
    // reaches the next rule frame.
    void editsDuringThePauses() {
        Zones zones;
        zones.set(1, QStringLiteral("ONE"), QStringLiteral("1"), QStringLiteral("1"));
        zones.set(2, QStringLiteral("TWO"), QStringLiteral("2"), QStringLiteral("2"));
        RecordingLink link;
        link.stored = QStringLiteral(" 3");
        link.box = QStringLiteral("3");
        link.duringPause = [&](int n) {
            if (n == 0) { // between zone 1's first and second frame
                link.stored = SpacePaddedAddress(QStringLiteral("4"));
                link.box = QStringLiteral("4");
                zones.title[0] = QStringLiteral("UNO");
            }
            if (n == 6) { // after the first title frame
                zones.title[0] = QStringLiteral("EINS");
                zones.title[1] = QStringLiteral("DOS");
            }
        };
        QVERIFY(runSend(link, zones));
        const QList<QByteArray> writes = link.frames();
        QCOMPARE(writes[0], ruleFrames(" 3", {1, "  1", '0', " 1"})[0]);
        QCOMPARE(writes[1], ruleFrames(" 4", {1, "  1", '0', " 1"})[1]);
        QCOMPARE(writes[5], ruleFrames(" 4", {2, "  2", '0', " 2"})[2]);
        QCOMPARE(writes[6], expectedTitleFrame(" 4", zoneField(1), "UNO"));
        QCOMPARE(writes[7], expectedTitleFrame(" 4", zoneField(2), "DOS"));
        for (const QByteArray& frame : writes)
            QVERIFY(!frame.contains("EINS"));
    }

    // Closed in a rule pause or in the title pass: nothing more goes out and the send says so.
    void closedInAPause_data() {
        QTest::addColumn<int>("closeAtPause");
        QTest::addColumn<int>("writes");
        QTest::newRow("in the serial rules") << 1 << 2;
        QTest::newRow("in the udp rules") << 4 << 5;
        QTest::newRow("in the title pass") << 6 << 8;
        QTest::newRow("in the pause before the reset") << 31 << 58;
    }
    void closedInAPause() {
        QFETCH(int, closeAtPause);
        QFETCH(int, writes);
        Zones zones;
        zones.set(3, QStringLiteral("THREE"), QStringLiteral("3"), QStringLiteral("3"));
        RecordingLink link;
        link.serialTicked = true;
        link.closeAtPause = closeAtPause;
        QVERIFY(!runSend(link, zones));
        QCOMPARE(link.writes().size(), writes);
        QCOMPARE(link.pauses().size(), closeAtPause + 1);
        QVERIFY(link.events.last().startsWith(QStringLiteral("pause:")));
    }
};

QTEST_GUILESS_MAIN(ZoneClockSendTest)
#include "test_zone_clock_send.moc"
