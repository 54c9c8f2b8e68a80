// The lettering layouts' frames, title buffer split and stored titles, from the worked examples.
#include "platform/ini_file.h"
#include "shell/command_frame.h"
#include "shell/lettering_layout.h"
#include "shell/program_values.h"
#include "support/code_page_text.h"
#include "support/expected_frames.h"
#include "support/recording_link.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A distinct over-long title per zone, so that every cut and every zone boundary shows.
QStringList distinctTitles(const LetteringLayout& layout) {
    QStringList titles;
    // Each title is titleWidth + 3 characters long. The letter at position i is 'A' + (zone + i) %
    // 26, so neighbouring zones differ at every position. On the five screen zone 1 gets BCDEFGHI
    // and zone 2 gets CDEFGHIJ, so a cut that keeps the first W characters can be told apart from
    // one that shifts them.
    for (int zone = 1; zone <= layout.zoneCount; ++zone) {
        QString title;
        for (int i = 0; i < layout.titleWidth + 3; ++i)
            title += QChar(u'A' + (zone + i) % 26);
        titles << title;
    }
    return titles;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data fills the table that
// the slot of the same name reads through QFETCH, and that slot runs once per row.
class TitleFramesTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init before each test function, so program values such as the stored clock
    // address start from their reset state and do not carry over from an earlier test.
    void init() { resetValues(); }

    void liveFrameOnEveryLayout_data();
    void liveFrameOnEveryLayout();
    void workedExamples_data();
    void workedExamples();
    void titleBufferSplit_data();
    void titleBufferSplit();
    void storedForm_data();
    void storedForm();
    void storedTitlesInDataIni();
    void fullSendPlan();
    void fullSendReadsEachTitleAsItsFrameGoesOut();
    void liveSendPlan_data();
    void liveSendPlan();
    void owedTitlesAtClosing_data();
    void owedTitlesAtClosing();
};

// There is one row per lettering screen. code is the command code after the address, width the
// title width W, zones the zone count, fill the number of x characters after the title, lastKey
// the settings key of the last zone, and limit1 and limit2 how many characters zones 1 and 2
// accept. In every row width + fill is 26, so each live frame is 4 + 2 + 2 + 26 + 1 = 35
// characters.
void TitleFramesTest::liveFrameOnEveryLayout_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("zones");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("lastKey");
    QTest::addColumn<int>("limit1");
    QTest::addColumn<int>("limit2");
    QTest::newRow("five") << "frmTZ5" << QByteArray("38") << 5 << 48 << 21 << "FiveChar48" << 5 << 5;
    QTest::newRow("eight") << "frmTZ8" << QByteArray("31") << 8 << 32 << 18 << "EightChar32" << 8 << 8;
    QTest::newRow("sixteen") << "frmTZ16" << QByteArray("32") << 16 << 16 << 10 << "SixteenChar16" << 16
                             << 16;
    QTest::newRow("twenty-four") << "frmTZ24" << QByteArray("33") << 24 << 10 << 2 << "TwentyFourChar10" << 24
                                 << 24;
    QTest::newRow("nine") << "frmTZ9" << QByteArray("34") << 9 << 28 << 17 << "NineChar28" << 9 << 9;
    QTest::newRow("twenty") << "frmTZ20" << QByteArray("35") << 20 << 12 << 6 << "TwentyChar12" << 20 << 20;
    // The first box of the fifteen-character screen takes 15, the others 20.
    QTest::newRow("fifteen") << "frmTZ15" << QByteArray("36") << 15 << 16 << 11 << "FifteenChar16" << 15
                             << 20;
    QTest::newRow("ten") << "frmTZ10" << QByteArray("37") << 10 << 24 << 16 << "TenChar24" << 10 << 10;
    // The multi-zone clock screen expects exactly the ten-character screen's values, its code and
    // keys included.
    QTest::newRow("multi-zone clock")
        << "frmTZ3957" << QByteArray("37") << 10 << 24 << 16 << "TenChar24" << 10 << 10;
}

void TitleFramesTest::liveFrameOnEveryLayout() {
    QFETCH(QString, screen);
    QFETCH(QByteArray, code);
    QFETCH(int, width);
    QFETCH(int, zones);
    QFETCH(int, fill);
    QFETCH(QString, lastKey);
    QFETCH(int, limit1);
    QFETCH(int, limit2);
    // findLetteringLayout returns a pointer, so it is checked before being dereferenced.
    const LetteringLayout* layout = findLetteringLayout(screen);
    QVERIFY(layout);
    QCOMPARE(layout->zoneCount, zones);
    QCOMPARE(titleKey(*layout, zones), lastKey);
    QCOMPARE(typedLimit(*layout, 1), limit1);
    QCOMPARE(typedLimit(*layout, 2), limit2);
    // Checking the last zone as well as zone 2 shows the second limit reaching the end, as on the
    // fifteen screen, where zones 2 and 16 both take 20.
    QCOMPARE(typedLimit(*layout, zones), limit2);

    // liveTitleFrame gets the address through values().ClockAddress and addressField, and that
    // field sits right after "*!". Storing "12" makes it visible in the expected frames.
    storeClockAddress(QStringLiteral("12"));
    // A short title with a leading blank is padded, never trimmed; a long one is cut to W.
    const QByteArray shortFrame =
        liveTitleFrame(*layout, addressField(values().ClockAddress), zones, QStringLiteral(" ab"));
    // On the five screen this is "*!12" + "38" + "48" + " ab" + two blanks to fill W = 5 + 21 x +
    // "#". Every row's zone count is at least 10, so the zone field here is two digits without
    // padding.
    QCOMPARE(shortFrame,
             "*!12" + code + QByteArray::number(zones) + " ab" + blanks(width - 3) + xs(fill) + "#");
    const QByteArray longFrame =
        liveTitleFrame(*layout, addressField(values().ClockAddress), 1, QString(width + 4, u'Q'));
    // Zone 1 is written "01", zero-padded, and the W + 4 Q characters are cut to W, so the frame
    // keeps its fixed length.
    QCOMPARE(longFrame, "*!12" + code + "01" + QByteArray(width, 'Q') + xs(fill) + "#");
    QCOMPARE(longFrame.size(), FrameLength);
}

// These frames are written out by hand as address field, code, two-digit zone, title padded to W,
// the layout's x fill, then "#". The five-screen rows show a two-blank address passed through
// unchanged, a leading blank kept, and "#" and "*" inside a title left as they are.
void TitleFramesTest::workedExamples_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("five, Text3 AB") << "frmTZ5"
                                    << " 5" << 3 << "AB" << QByteArray("*! 53803AB   ") + xs(21) + "#";
    QTest::newRow("five, Text48, empty address")
        << "frmTZ5"
        << "  " << 48 << "ABCDE" << QByteArray("*!  3848ABCDE") + xs(21) + "#";
    QTest::newRow("five, leading blank") << "frmTZ5"
                                         << " 5" << 1 << " AB" << QByteArray("*! 53801 AB  ") + xs(21) + "#";
    QTest::newRow("five, frame characters kept")
        << "frmTZ5"
        << " 0" << 7 << "#*x" << QByteArray("*! 03807#*x  ") + xs(21) + "#";
    QTest::newRow("eight, Text1 AB") << "frmTZ8"
                                     << "12" << 1 << "AB" << QByteArray("*!123101AB      ") + xs(18) + "#";
    QTest::newRow("twenty, Text12") << "frmTZ20"
                                    << " 5" << 12 << "abc"
                                    << QByteArray("*! 53512abc") + blanks(17) + xs(6) + "#";
}

void TitleFramesTest::workedExamples() {
    QFETCH(QString, screen);
    QFETCH(QString, address);
    QFETCH(int, zone);
    QFETCH(QString, box);
    QFETCH(QByteArray, frame);
    // The address is stored first because liveTitleFrame receives it through
    // values().ClockAddress, not straight from the row.
    storeClockAddress(address);
    QCOMPARE(liveTitleFrame(letteringLayout(screen), addressField(values().ClockAddress), zone, box), frame);
}

// All of a layout's titles go into one buffer of TitleBufferLength characters. fullFrames counts
// the whole W-wide zones, and the trailing frame carries what is left under the next zone number.
// On the eight screen that is zone 32's first W − 1 = 7 characters and a blank. On the ten screen
// it is 15 blanks, giving 4 + 2 + 2 + 15 + 16 + 1 = 40.
void TitleFramesTest::titleBufferSplit_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("fullFrames");
    QTest::addColumn<QByteArray>("trailingZone");
    QTest::addColumn<int>("trailingFrameLength");
    QTest::addColumn<bool>("trailingCarriesLastZone"); // else blanks only
    // The five screen's trailing title is 15 blanks, wider than W, hence 45 = 4 + 2 + 2 + 15 + 21
    // + 1 rather than 35.
    QTest::newRow("five") << "frmTZ5" << 48 << QByteArray("49") << 45 << false;
    QTest::newRow("eight") << "frmTZ8" << 31 << QByteArray("32") << 35 << true;
    QTest::newRow("sixteen") << "frmTZ16" << 15 << QByteArray("16") << 35 << true;
    QTest::newRow("twenty-four") << "frmTZ24" << 10 << QByteArray("11") << 35 << false;
    QTest::newRow("nine") << "frmTZ9" << 28 << QByteArray("29") << 35 << false;
    QTest::newRow("twenty") << "frmTZ20" << 12 << QByteArray("13") << 35 << false;
    QTest::newRow("fifteen") << "frmTZ15" << 16 << QByteArray("17") << 35 << false;
    QTest::newRow("ten") << "frmTZ10" << 24 << QByteArray("25") << 40 << false;
    QTest::newRow("multi-zone clock") << "frmTZ3957" << 24 << QByteArray("25") << 40 << false;
}

void TitleFramesTest::titleBufferSplit() {
    QFETCH(QString, screen);
    QFETCH(int, fullFrames);
    QFETCH(QByteArray, trailingZone);
    QFETCH(int, trailingFrameLength);
    QFETCH(bool, trailingCarriesLastZone);
    const LetteringLayout& layout = letteringLayout(screen);
    const int w = layout.titleWidth;
    const QStringList titles = distinctTitles(layout);

    // The buffer size comes out the same on every row, whatever the layout and although each title
    // is 3 characters over W.
    const QByteArray buffer = TitleBuffer(layout, titles);
    QCOMPARE(buffer.size(), TitleBufferLength);
    QCOMPARE(fullTitleFrameCount(layout), fullFrames);

    const QList<TitleFrameStep> plan = titleSendPlan(layout, titles);
    // The plan has one step per whole zone and exactly one trailing step, at the end.
    QCOMPARE(plan.size(), fullFrames + 1);
    for (int zone = 1; zone <= fullFrames; ++zone) {
        const TitleFrameStep& step = plan[zone - 1];
        QCOMPARE(step.zone, zone);
        QCOMPARE(step.zoneField, zoneField(zone));
        QCOMPARE(step.titleField,
                 cp1252::bytes(titles[zone - 1].left(w))); // over-long titles cut, never shifted
        // Whole-zone steps report the layout's own status prefix followed by the zone padded with
        // a blank, such as " 7". The trailing step checked below uses "Sending " instead.
        QCOMPARE(step.status,
                 QLatin1StringView(layout.statusPrefix) + QString::number(zone).rightJustified(2));
        QVERIFY(!step.trailing);
    }
    const TitleFrameStep& trailing = plan.last();
    QVERIFY(trailing.trailing);
    QCOMPARE(trailing.zoneField, trailingZone);
    QCOMPARE(trailing.status,
             QStringLiteral("Sending ") + QString::fromLatin1(trailingZone)); // on every layout
    // qMax keeps a blank trailing title at least W wide when the remainder is shorter. On the nine
    // screen the expected frame therefore still comes to 4 + 2 + 2 + 9 + 17 + 1 = 35.
    const QByteArray expectedTitle = trailingCarriesLastZone
                                         ? cp1252::bytes(titles[fullFrames].left(w - 1)) + ' '
                                         : blanks(qMax(w, TitleBufferLength - fullFrames * w));
    QCOMPARE(trailing.titleField, expectedTitle);
    // BuildZoneTitleFrame takes the zone field as bytes, so "49" or "25" goes in unchanged. The
    // address is stored first so that addressField has it.
    storeClockAddress(QStringLiteral(" 5"));
    const QByteArray frame = BuildZoneTitleFrame(layout, addressField(values().ClockAddress),
                                                 trailing.zoneField, trailing.titleField);
    QCOMPARE(frame.size(), trailingFrameLength);
    // titleFillLength gives the same x fill as the live frames, so only the title part can make
    // the trailing frame longer.
    QCOMPARE(frame, "*! 5" + QByteArray(layout.commandCode) + trailingZone + expectedTitle +
                        xs(titleFillLength(layout)) + "#");
}

// stored is what storedTitleValue writes for a typed box, and restored is what restoredTitle puts
// back in the box. The five screen stores and restores titles as typed, whole even past W. The
// other screens store a leading "@", so leading blanks and an empty box survive. Restoring drops
// the first character and cuts to W, so "@0123456789ABC" gives "0123456789" on the ten screen.
void TitleFramesTest::storedForm_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("valueRead"); // as the settings reader returns it
    QTest::addColumn<QString>("restored");
    QTest::newRow("five, as typed") << "frmTZ5"
                                    << "AB"
                                    << "AB"
                                    << "AB"
                                    << "AB";
    QTest::newRow("five, long value whole") << "frmTZ5"
                                            << "ABCDEFG"
                                            << "ABCDEFG"
                                            << "ABCDEFG"
                                            << "ABCDEFG";
    QTest::newRow("five, empty") << "frmTZ5"
                                 << ""
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("ten, leading blanks kept") << "frmTZ10"
                                              << "  ROME"
                                              << "@  ROME"
                                              << "@  ROME"
                                              << "  ROME";
    QTest::newRow("ten, empty box") << "frmTZ10"
                                    << ""
                                    << "@"
                                    << "@"
                                    << "";
    QTest::newRow("ten, long value") << "frmTZ10"
                                     << ""
                                     << "@"
                                     << "@0123456789ABC"
                                     << "0123456789";
    // The first character is dropped whether or not it is "@", so "ABC" comes back as "BC".
    QTest::newRow("eight, no @ loses its first character") << "frmTZ8"
                                                           << ""
                                                           << "@"
                                                           << "ABC"
                                                           << "BC";
    QTest::newRow("fifteen, 20 typed, 15 back") << "frmTZ15"
                                                << "ABCDEFGHIJKLMNOPQRST"
                                                << "@ABCDEFGHIJKLMNOPQRST"
                                                << "@ABCDEFGHIJKLMNOPQRST"
                                                << "ABCDEFGHIJKLMNO";
    // Thirty z without "@" lose one z as if it were the marker, and the rest is cut to W = 24.
    QTest::newRow("twenty-four, cut at 25") << "frmTZ24"
                                            << ""
                                            << "@" << QString(30, u'z') << QString(24, u'z');
}

void TitleFramesTest::storedForm() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(QString, valueRead);
    QFETCH(QString, restored);
    const LetteringLayout& layout = letteringLayout(screen);
    QCOMPARE(storedTitleValue(layout, box), stored);
    QCOMPARE(restoredTitle(layout, valueRead), restored);
}

// The test writes and reads a data.ini inside a QTemporaryDir, which removes it when dir goes out
// of scope. The raw ReadIni lookups in section DL show the stored forms: the five title as typed,
// the ten title behind "@".
void TitleFramesTest::storedTitlesInDataIni() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("data.ini"));
    const LetteringLayout& five = letteringLayout(QStringLiteral("frmTZ5"));
    const LetteringLayout& ten = letteringLayout(QStringLiteral("frmTZ10"));

    QCOMPARE(readStoredTitle(five, 3, ini), QString()); // no file: an empty box

    // Both writes go to one file under different keys, and the reads below show the second write
    // leaves the first in place.
    writeStoredTitle(five, 3, QStringLiteral("ABCDEFG"), ini);
    writeStoredTitle(ten, 12, QStringLiteral("  ROME"), ini);
    QCOMPARE(ReadIni(QStringLiteral("DL"), QStringLiteral("FIVECHAR3"), ini), QStringLiteral("ABCDEFG"));
    QCOMPARE(ReadIni(QStringLiteral("DL"), QStringLiteral("TenChar12"), ini), QStringLiteral("@  ROME"));
    QCOMPARE(readStoredTitle(five, 3, ini), QStringLiteral("ABCDEFG"));
    QCOMPARE(readStoredTitle(ten, 12, ini), QStringLiteral("  ROME"));
    QCOMPARE(readStoredTitle(five, 4, ini), QString()); // absent key: an empty box
    // The multi-zone clock reads the ten-character screen's titles.
    QCOMPARE(readStoredTitle(letteringLayout(QStringLiteral("frmTZ3957")), 12, ini),
             QStringLiteral("  ROME"));
}

// The full send on the five-character layout: 48 whole zones, each after storing the box
// space-padded and followed by the lettering delay, the 45-character trailing frame to the address
// stored last with no pause, then the status cleared and the tail with the box trimmed. An address
// stored during the pause after zone 48 (the box's own change does that) reaches the trailing frame.
void TitleFramesTest::fullSendPlan() {
    resetValues();
    const LetteringLayout& layout = letteringLayout(QStringLiteral("frmTZ5"));
    // All 48 titles are empty except two. Zone 2 holds the over-long ABCDEFG, which goes out cut
    // to ABCDE, and zone 3 holds AB, which is padded with blanks.
    QStringList titles(48);
    titles[1] = QStringLiteral("ABCDEFG");
    titles[2] = QStringLiteral("AB");
    RecordingLink link;
    link.serialTicked = true;
    // The address box holds "5 ", and the 48 zones' address stores and frames use it as it stands.
    link.box = QStringLiteral("5 ");
    // Pauses are counted from 0, so n == 47 is the pause after zone 48's frame. Changing the
    // stored address there sends the trailing frame to " 7", while the tail still goes to " 5".
    link.duringPause = [&](int n) {
        if (n == 47)
            link.stored = QStringLiteral(" 7");
    };
    // Titles come from a getter, so the plan reads them as it goes. The 25 is the lettering delay,
    // recorded as pause(25).
    QVERIFY(runPlan(link, zoneTitlesPlan(
                              layout, [&] { return titles; }, 25))
                .completed);

    QStringList expected;
    // leftJustified with truncation on both pads short titles and cuts ABCDEFG to ABCDE, matching
    // the five-character title field.
    const auto title = [](const QByteArray& address, const QByteArray& zone, const QByteArray& text) {
        return expectedFrame(address, "38", zone + text.leftJustified(5, ' ', true));
    };
    for (int zone = 1; zone <= 48; ++zone) {
        const QByteArray field = zoneField(zone);
        const QByteArray frame = title("5 ", field, zone == 2 ? "ABCDE" : zone == 3 ? "AB" : "");
        // Each zone records, in this order: the status, the address store, the serial copy, the
        // datagram, then the pause.
        expected << recorded::status(QStringLiteral("Sending ") + QString::fromLatin1(field))
                 << recorded::address("5 ") << recorded::serial(frame) << recorded::udp(frame)
                 << recorded::pause(25);
    }
    // This is "*! 7" + "38" + "49" + 15 blanks + 21 x + "#". The address is the one stored during
    // the pause after zone 48.
    const QByteArray trailing = QByteArray("*! 73849") + blanks(15) + xs(21) + "#";
    QCOMPARE(trailing.size(), 45);
    // The trailing frame has no pause between its serial copy and its datagram. The status is
    // cleared before the single pause that follows. The tail then saves, waits 6000, resets and
    // closes the port.
    expected << recorded::status(QStringLiteral("Sending 49")) << recorded::serial(trailing)
             << recorded::udp(trailing) << recorded::status(QString()) << recorded::pause(25)
             << recorded::address(" 5") << recorded::serial(expectedSave(" 5"))
             << recorded::udp(expectedSave(" 5")) << recorded::pause(6000) << recorded::address(" 5")
             << recorded::serial(expectedReset(" 5")) << recorded::udp(expectedReset(" 5"))
             << recorded::closePort();
    QCOMPARE(link.events, expected);
}

// Titles edited in the pauses of a full send on the eight-character layout (its trailing frame
// carries zone 32): a zone not yet sent goes out with its new text, the trailing frame with zone
// 32's as it stands then, and a zone already sent is not sent again.
void TitleFramesTest::fullSendReadsEachTitleAsItsFrameGoesOut() {
    const LetteringLayout& layout = letteringLayout(QStringLiteral("frmTZ8"));
    // All 32 zones start as OLD. Zones 1 to 31 go out as whole frames, and zone 32 rides in the
    // trailing frame.
    QStringList titles(32, QStringLiteral("OLD"));
    RecordingLink link;
    link.box = QStringLiteral("5");
    link.duringPause = [&](int n) {
        if (n == 0) { // after zone 1's frame
            // Zone 1 is already out, so NEW1 is never sent. Zone 5 goes out later, so its frame
            // carries NEW5.
            titles[0] = QStringLiteral("NEW1");
            titles[4] = QStringLiteral("NEW5");
        }
        if (n == 30) // after zone 31's frame
            titles[31] = QStringLiteral("LASTZONE");
    };
    QVERIFY(runPlan(link, zoneTitlesPlan(
                              layout, [&] { return titles; }, 25))
                .completed);
    const QStringList writes = link.writes();
    // The writes are the 32 title frames, the trailing one included, plus two more. Every expected
    // title write is a datagram.
    QCOMPARE(writes.size(), 32 + 2);
    auto frame = [](const QByteArray& zone, const QByteArray& title) {
        // leftJustified without truncation only pads to 8, so a title passed here must already
        // fit.
        return recorded::udp(expectedFrame(" 5", "31", zone + title.leftJustified(8)));
    };
    QCOMPARE(writes[0], frame(" 1", "OLD"));
    QCOMPARE(writes[1], frame(" 2", "OLD"));
    QCOMPARE(writes[4], frame(" 5", "NEW5"));
    QCOMPARE(writes[30], frame("31", "OLD"));
    QCOMPARE(writes[31], frame("32", "LASTZON ")); // the buffer's last seven characters
    // NEW1 never appears because zone 1's title was read when its frame went out, before the first
    // pause.
    QCOMPARE(writes.count(frame(" 1", "NEW1")), 0);
}

// The live send: the address box stored space-padded, the frame over serial and a pause, then as a
// datagram and a pause, each only when its transport is ticked; each copy reads the box as it goes
// out (the box changes in the first pause), both go to the address stored as the send began (an
// address typed in that pause waits for the next send).
void TitleFramesTest::liveSendPlan_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QString>("events");
    // In "both", the serial copy carries AB, and the datagram, read after the first pause, carries
    // ABC. With only one transport, its single copy carries AB.
    QTest::newRow("both") << true << true << "S:AB P D:ABC P";
    QTest::newRow("serial") << true << false << "S:AB P";
    QTest::newRow("ethernet") << false << true << "D:AB P";
    QTest::newRow("neither") << false << false << "";
}

void TitleFramesTest::liveSendPlan() {
    QFETCH(bool, serial);
    QFETCH(bool, ethernet);
    QFETCH(QString, events);
    const LetteringLayout& layout = letteringLayout(QStringLiteral("frmTZ5"));
    RecordingLink link;
    link.serialTicked = serial;
    link.ethernet = ethernet;
    link.box = QStringLiteral("5");
    QString box = QStringLiteral("AB");
    // The first pause changes the title box and the address box together. Setting link.stored
    // mimics what the address box itself does when it changes.
    link.duringPause = [&](int n) {
        if (n == 0) {
            box = QStringLiteral("ABC");
            link.box = QStringLiteral("9");
            link.stored = SpacePaddedAddress(link.box); // the address box's own change
        }
    };
    QVERIFY(runPlan(link, liveTitlePlan(
                              layout, 3, [&] { return box; }, 60))
                .completed);
    // The send begins by storing " 5" and stores no other address. The second copy therefore still
    // goes to " 5", although " 9" was stored in the pause.
    QCOMPARE(link.events.first(), recorded::address(" 5"));
    QCOMPARE(link.addresses(), QStringList{" 5"});
    QStringList seen;
    // wire() yields pauses and frames in order. Entries starting with "serial:" count as serial
    // copies, and every other frame counts as a datagram.
    for (const QString& e : link.wire()) {
        if (e.startsWith(QStringLiteral("pause:"))) {
            QCOMPARE(e, recorded::pause(60));
            seen << QStringLiteral("P");
            continue;
        }
        const QByteArray frame = recorded::frameOf(e);
        // Bytes 8 to 12 are the title field: "*!" and the address take 0 to 3, the code 4 and 5,
        // and the zone 6 and 7.
        const QString title = cp1252::text(frame.mid(8, 5)).trimmed();
        // Rebuilding the whole frame from the trimmed title checks its padding, the zone "03" and
        // the address " 5" in one comparison.
        QCOMPARE(frame, expectedFrame(" 5", "38", "03" + cp1252::bytes(title).leftJustified(5)));
        seen << (e.startsWith(QStringLiteral("serial:")) ? QStringLiteral("S:") : QStringLiteral("D:")) +
                    title;
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), events);
}

// A closing screen's owed titles (five-character layout, address " 5"): the frames each transport
// carried before, the boxes of the zones typed in, and what goes out then, at once.
void TitleFramesTest::owedTitlesAtClosing_data() {
    // The expected writes are built with the same live helper, so they carry the address " 5" and
    // the zero-padded zone field.
    const LetteringLayout& five = letteringLayout(QStringLiteral("frmTZ5"));
    auto live = [&](int zone, const char* title) {
        return liveTitleFrame(five, " 5", zone, QString::fromLatin1(title));
    };
    auto serial = [&](int zone, const char* title) { return recorded::serial(live(zone, title)); };
    auto udp = [&](int zone, const char* title) { return recorded::udp(live(zone, title)); };
    QTest::addColumn<QList<QByteArray>>("serialBefore");
    QTest::addColumn<QList<QByteArray>>("datagramsBefore");
    QTest::addColumn<QStringList>("boxes"); // "zone=text"
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QStringList>("writes");
    using Frames = QList<QByteArray>;
    // A transport owes a zone when its last frame for that zone carries text other than the box.
    // Here serial last sent "P" and the datagram "Paris", so only serial is written.
    QTest::newRow("serial behind the datagram")
        << Frames{live(8, "P")} << Frames{live(8, "Paris")} << QStringList{"8=Paris"} << true << true
        << QStringList{serial(8, "Paris")};
    QTest::newRow("closed between the serial copy and the datagram")
        << Frames{live(8, "k")} << Frames{} << QStringList{"8=k"} << true << true << QStringList{udp(8, "k")};
    QTest::newRow("keys still waiting, both behind")
        << Frames{live(6, "w")} << Frames{live(6, "w")} << QStringList{"6=wxyz"} << true << true
        << QStringList{serial(6, "wxyz"), udp(6, "wxyz")};
    // Only the latest frame per zone counts. Serial sent "P" and then "Paris", so neither
    // transport owes anything.
    QTest::newRow("both carry the box") << Frames{live(8, "P"), live(8, "Paris")} << Frames{live(8, "Paris")}
                                        << QStringList{"8=Paris"} << true << true << QStringList{};
    // A full send's frame with zone field " 8" counts as zone 8's title, just as a live frame
    // does.
    QTest::newRow("a full send's frame carried it")
        << Frames{BuildZoneTitleFrame(five, " 5", " 8", "Paris")}
        << Frames{BuildZoneTitleFrame(five, " 5", " 8", "Paris")} << QStringList{"8=Paris"} << true << true
        << QStringList{};
    // The comparison uses what fits in W = 5, so a box holding ABCDEFG is already carried by a
    // frame with ABCDE.
    QTest::newRow("the frame carries what fits") << Frames{live(2, "ABCDE")} << Frames{live(2, "ABCDE")}
                                                 << QStringList{"2=ABCDEFG"} << true << true << QStringList{};
    // A frame with another command code, a save frame and the blank trailing zone-49 frame record
    // no title for zone 8, so both transports owe it.
    QTest::newRow("other frames are not titles of the zone")
        << Frames{expectedFrame(" 5", "37", "08Paris     "), expectedSave(" 5"),
                  BuildZoneTitleFrame(five, " 5", "49", blanks(15))}
        << Frames{} << QStringList{"8=Paris"} << true << true
        << QStringList{serial(8, "Paris"), udp(8, "Paris")};
    // With the port closed, the serial copy is skipped, the datagram still goes, and runPlan still
    // completes.
    QTest::newRow("port closed: the datagram alone, no error")
        << Frames{} << Frames{} << QStringList{"3=ab"} << false << true << QStringList{udp(3, "ab")};
    QTest::newRow("ethernet not ticked")
        << Frames{} << Frames{} << QStringList{"3=ab"} << true << false << QStringList{serial(3, "ab")};
    // Writes follow the order of the boxes, serial before datagram within a zone. Zone 3 is owed
    // on both (a against ab), zone 8 only on the datagram (x against xy), and zone 12 on neither.
    QTest::newRow("zones in order, each transport as owed")
        << Frames{live(3, "a"), live(8, "xy"), live(12, "q")}
        << Frames{live(3, "a"), live(8, "x"), live(12, "q")} << QStringList{"3=ab", "8=xy", "12=q"} << true
        << true << QStringList{serial(3, "ab"), udp(3, "ab"), udp(8, "xy")};
}

void TitleFramesTest::owedTitlesAtClosing() {
    QFETCH(QList<QByteArray>, serialBefore);
    QFETCH(QList<QByteArray>, datagramsBefore);
    QFETCH(QStringList, boxes);
    QFETCH(bool, portOpen);
    QFETCH(bool, ethernet);
    QFETCH(QStringList, writes);
    const LetteringLayout& layout = letteringLayout(QStringLiteral("frmTZ5"));
    // SentTitles is told, per transport, every frame that went out before the screen closes.
    SentTitles sent(layout);
    for (const QByteArray& frame : serialBefore)
        sent.frameWritten(Transport::Serial, frame);
    for (const QByteArray& frame : datagramsBefore)
        sent.frameWritten(Transport::Datagram, frame);
    QList<ZoneText> zones;
    // A row's "8=Paris" becomes zone 8 with the text Paris, split at the "=".
    for (const QString& box : boxes)
        zones.append({box.section(QLatin1Char('='), 0, 0).toInt(), box.section(QLatin1Char('='), 1)});

    RecordingLink link;
    link.serialTicked = true;
    link.portOpen = portOpen;
    link.ethernet = ethernet;
    link.box = QStringLiteral("5");
    QVERIFY(runPlan(link, owedTitlesPlan(layout, sent, zones)).completed);
    QCOMPARE(link.writes(), writes);
    QVERIFY(link.pauses().isEmpty()); // the closing waits for nothing
    // When nothing is owed, the plan does not store the address either.
    if (writes.isEmpty())
        QVERIFY(link.addresses().isEmpty());
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TitleFramesTest)
#include "tst_title_frames.moc"
