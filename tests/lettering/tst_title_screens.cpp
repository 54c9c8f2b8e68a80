// The seven further lettering screens (8, 9, 10, 15, 16, 20 and 24 characters per zone): opened from
// their menu items, their full sends from the worked examples, their live sends with the caret,
// their stored titles, "Send" during its own run, and closing in the middle of a run.
#include "lettering/catalog.h"
#include "lettering/title_editor.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "support/recording_link.h"
#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// One title frame per zone from `first` to `last`, each with the blank-padded zone field and the
// same title field (already W wide).
QList<QByteArray> zoneFrames(const QByteArray& address, const QByteArray& code, int first, int last,
                             const QByteArray& title) {
    QList<QByteArray> frames;
    for (int zone = first; zone <= last; ++zone)
        frames << expectedFrame(address, code, zoneField(zone) + title);
    return frames;
}

// The rig with one of the seven screens: its boxes, "Send" and the status.
struct Rig : ScreenRig {
    using ScreenRig::ScreenRig;
    TitleEditorScreen* open(const QString& screenName) {
        return ScreenRig::open<TitleEditorScreen>(letteringLayout(screenName));
    }
    QLineEdit* box(int zone) const { return child<QLineEdit>(QStringLiteral("Text%1").arg(zone)); }
    QPushButton* send() const { return child<QPushButton>(QStringLiteral("Command1")); }
    QLabel* status() const { return child<QLabel>(QStringLiteral("SendStatus")); }
};

enum class Frame { Fixed, Sizable, SizableWithMinMax };

} // namespace

class TitleScreensTest : public QObject {
    Q_OBJECT
  private slots:
    void openedFromItsMenuItem_data();
    void openedFromItsMenuItem();
    void fullSendExamples_data();
    void fullSendExamples();
    void liveSendAndTheCaret_data();
    void liveSendAndTheCaret();
    void closingInALiveSendKeepsTheLastTitle_data();
    void closingInALiveSendKeepsTheLastTitle();
    void fifteenCharacterBoxes();
    void restoredTitles_data();
    void restoredTitles();
    void sendIsDisabledDuringItsRun_data();
    void sendIsDisabledDuringItsRun();
    void closingInTheMiddleOfARunOnACapitalsScreen();
    void unpluggedInARunFailsEachLaterFrameOnce();
};

void TitleScreensTest::openedFromItsMenuItem_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("zones");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("limit1");
    QTest::addColumn<int>("limit2");
    QTest::addColumn<Frame>("frame");
    QTest::newRow("eight") << "mnu8CharTitle"
                           << "frmTZ8"
                           << "Digital Lettering - Eight Characters Per Zone"
                           << "EightChar" << 32 << 4 << 8 << 8 << Frame::Fixed;
    QTest::newRow("nine") << "mnu9CharTitle"
                          << "frmTZ9"
                          << "Digital Lettering - Nine Characters Per Zone"
                          << "NineChar" << 28 << 4 << 9 << 9 << Frame::Fixed;
    QTest::newRow("ten") << "mnu10CharTitle"
                         << "frmTZ10"
                         << "Digital Lettering - Ten Characters Per Zone"
                         << "TenChar" << 24 << 4 << 10 << 10 << Frame::SizableWithMinMax;
    QTest::newRow("fifteen") << "mnu15CharTitle"
                             << "frmTZ15"
                             << "Digital Lettering - Fifteen Characters Per Zone"
                             << "FifteenChar" << 16 << 2 << 15 << 20 << Frame::Sizable;
    QTest::newRow("sixteen") << "mnu16CharTitle"
                             << "frmTZ16"
                             << "Digital Lettering - Sixteen Characters Per Zone"
                             << "SixteenChar" << 16 << 2 << 16 << 16 << Frame::Fixed;
    QTest::newRow("twenty") << "mnu20CharTitle"
                            << "frmTZ20"
                            << "Digital Lettering - Twenty Characters Per Zone"
                            << "TwentyChar" << 12 << 2 << 20 << 20 << Frame::Sizable;
    QTest::newRow("twenty-four") << "mnu24CharTitle"
                                 << "frmTZ24"
                                 << "Digital Lettering - Twenty Four Characters Per Zone"
                                 << "TwentyFourChar" << 10 << 1 << 24 << 24 << Frame::Fixed;
}

// From the menu, on a first opening: the screen, its caption, N empty boxes in rows of the layout's
// width with the focus in Text1, the typing limits, the window's frame; closing stores every title
// as "@" and the empty address, and sends the save frame.
void TitleScreensTest::openedFromItsMenuItem() {
    QFETCH(QString, item);
    QFETCH(QString, screen);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    QFETCH(int, zones);
    QFETCH(int, columns);
    QFETCH(int, limit1);
    QFETCH(int, limit2);
    QFETCH(Frame, frame);
    ScreenRig rig;
    ScreenCatalog screens;
    addLetteringScreens(screens);
    MainWindow window(screens);
    QAction* action = window.menuItem(item);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    values().LetteringDelay = 0; // the typing below sends without waiting

    struct Seen {
        QString name, title;
        int boxes = 0;
        QStringList texts;
        QString address;
        bool focusInText1 = false;
        QPoint first, second, nextRow;
        int typed1 = 0, typed2 = 0;
        Qt::WindowFlags flags;
        QSize minimum, maximum;
    } seen;
    whenModalShown([&](QWidget* modal) {
        seen.name = modal->objectName();
        seen.title = modal->windowTitle();
        const auto boxes = modal->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^Text\\d+$")));
        seen.boxes = boxes.size();
        auto box = [modal](int zone) {
            return modal->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(zone));
        };
        for (int zone = 1; zone <= zones; ++zone)
            seen.texts << (box(zone) ? box(zone)->text() : QStringLiteral("missing"));
        seen.address = static_cast<DeviceScreen*>(modal)->addressBox()->text();
        seen.focusInText1 = modal->focusWidget() == box(1);
        seen.first = box(1)->pos();
        seen.second = box(2)->pos();
        seen.nextRow = box(columns + 1)->pos();
        seen.flags = modal->windowFlags();
        seen.minimum = modal->minimumSize();
        seen.maximum = modal->maximumSize();
        // The typing (each release waits) runs as a posted call, not inside this timer's dispatch.
        QMetaObject::invokeMethod(
            modal,
            [&, modal, box] {
                QTest::keyClicks(box(1), QString(25, u'q'));
                QTest::keyClicks(box(zones), QString(25, u'q'));
                seen.typed1 = box(1)->text().size();
                seen.typed2 = box(zones)->text().size();
                box(1)->clear();
                box(zones)->clear();
                clickChild(modal, QStringLiteral("cmdOK"));
            },
            Qt::QueuedConnection);
    });
    action->trigger();

    QCOMPARE(seen.name, screen);
    QCOMPARE(seen.title, caption);
    QCOMPARE(seen.boxes, zones);
    QCOMPARE(seen.texts, QStringList(zones));
    QCOMPARE(seen.address, QString());
    QVERIFY(seen.focusInText1);
    if (columns > 1) { // zone 2 beside zone 1, the next row under it
        QCOMPARE(seen.second.y(), seen.first.y());
        QVERIFY(seen.second.x() > seen.first.x());
    }
    QCOMPARE(seen.nextRow.x(), seen.first.x());
    QVERIFY(seen.nextRow.y() > seen.first.y());
    QCOMPARE(seen.typed1, limit1);
    QCOMPARE(seen.typed2, limit2);
    const bool minMax = seen.flags.testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    QCOMPARE(minMax, frame == Frame::SizableWithMinMax);
    QCOMPARE(seen.minimum == seen.maximum, frame == Frame::Fixed);

    QCOMPARE(rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QString());
    for (int zone = 1; zone <= zones; ++zone)
        QCOMPARE(rig.folder.read(QStringLiteral("DL"), key + QString::number(zone)), QStringLiteral("@"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.device.payloads().contains(expectedSave("  ")), PatientWaitMs);
    QVERIFY(rig.messages.messages.isEmpty());
}

void TitleScreensTest::fullSendExamples_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QByteArray>>("titleFrames"); // the trailing frame last
    QTest::addColumn<QByteArray>("tailAddress");

    QList<QByteArray> ten{"*! 537 1ABC       xxxxxxxxxxxxxxxx#"};
    ten << zoneFrames(" 5", "37", 2, 24, blanks(10)) << "*! 53725               xxxxxxxxxxxxxxxx#";
    QTest::newRow("ten, ABC in Text1") << "frmTZ10"
                                       << "5" << QStringList{"ABC"} << ten << QByteArray(" 5");

    QList<QByteArray> eight{"*!5 31 1ABC     xxxxxxxxxxxxxxxxxx#"};
    eight << zoneFrames("5 ", "31", 2, 31, "ABCDEFGH") << "*!5 3132ABCDEFG xxxxxxxxxxxxxxxxxx#";
    QStringList eightTitles{"ABC"};
    eightTitles << QStringList(31, QStringLiteral("ABCDEFGH"));
    QTest::newRow("eight, full titles, address 5 and a blank")
        << "frmTZ8"
        << "5 " << eightTitles << eight << QByteArray(" 5");

    QList<QByteArray> sixteen{"*! 532 1ABC             xxxxxxxxxx#"};
    sixteen << zoneFrames(" 5", "32", 2, 15, "ABCDEFGHIJKLMNOP") << "*! 53216ABCDEFGHIJKLMNO xxxxxxxxxx#";
    QStringList sixteenTitles{"ABC"};
    sixteenTitles << QStringList(15, QStringLiteral("ABCDEFGHIJKLMNOP"));
    QTest::newRow("sixteen, full titles") << "frmTZ16"
                                          << "5" << sixteenTitles << sixteen << QByteArray(" 5");

    QList<QByteArray> twenty = zoneFrames(" 5", "35", 1, 12, "ABCDEFGH" + blanks(12));
    twenty << "*! 53513" + blanks(20) + "xxxxxx#";
    QTest::newRow("twenty, ABCDEFGH everywhere")
        << "frmTZ20"
        << "5" << QStringList(12, QStringLiteral("ABCDEFGH")) << twenty << QByteArray(" 5");

    QList<QByteArray> fifteen = zoneFrames("5 ", "36", 1, 16, "ABCDEFGH" + blanks(7));
    fifteen << "*!5 3617" + blanks(15) + "xxxxxxxxxxx#";
    QTest::newRow("fifteen, ABCDEFGH everywhere, address 5 and a blank")
        << "frmTZ15"
        << "5 " << QStringList(16, QStringLiteral("ABCDEFGH")) << fifteen << QByteArray(" 5");

    QList<QByteArray> nine{"*!  34 1         xxxxxxxxxxxxxxxxx#"};
    nine << zoneFrames("  ", "34", 2, 28, blanks(9)) << "*!  3429" + blanks(9) + xs(17) + "#";
    QTest::newRow("nine, all empty, empty address") << "frmTZ9"
                                                    << "" << QStringList(28) << nine << QByteArray("  ");

    QList<QByteArray> twentyFour{"*! 033 1ABCDEFGHIJKLMNOPQRSTUVWXxx#"};
    twentyFour << zoneFrames(" 0", "33", 2, 10, blanks(24)) << "*! 03311" + blanks(24) + "xx#";
    QTest::newRow("twenty-four, 24 characters in Text1")
        << "frmTZ24"
        << "0" << QStringList{"ABCDEFGHIJKLMNOPQRSTUVWX"} << twentyFour << QByteArray(" 0");
}

// "Send" over both transports: each title frame after its status and followed by the lettering
// delay, the trailing frame without a pause, the status cleared, the delay, the save frame, six
// seconds, the reset frame, and the port closed.
void TitleScreensTest::fullSendExamples() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QStringList, titles);
    QFETCH(QList<QByteArray>, titleFrames);
    QFETCH(QByteArray, tailAddress);
    resetValues();
    RecordingLink link;
    link.serialTicked = true;
    link.box = box;
    QVERIFY(runPlan(link, zoneTitlesPlan(
                              letteringLayout(screen), [&] { return titles; }, 40))
                .completed);

    QStringList expected;
    for (qsizetype i = 0; i < titleFrames.size(); ++i) {
        const QByteArray& frame = titleFrames[i];
        expected << recorded::status(QStringLiteral("Sending ") + QString::fromLatin1(frame.mid(6, 2)))
                 << recorded::serial(frame) << recorded::udp(frame);
        if (i + 1 < titleFrames.size())
            expected << recorded::pause(40);
    }
    expected << recorded::status(QString()) << recorded::pause(40)
             << recorded::serial(expectedSave(tailAddress)) << recorded::udp(expectedSave(tailAddress))
             << recorded::pause(6000) << recorded::serial(expectedReset(tailAddress))
             << recorded::udp(expectedReset(tailAddress)) << recorded::closePort();
    QCOMPARE(link.only({"status", "serial", "udp", "pause", "close-port"}), expected);
    QCOMPARE(titleFrames.size(), fullTitleFrameCount(letteringLayout(screen)) + 1);
}

void TitleScreensTest::liveSendAndTheCaret_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("capitals");
    QTest::addColumn<QByteArray>("abcFrame"); // after "abc" is typed into the empty box
    QTest::newRow("nine") << "frmTZ9" << 1 << true << QByteArray("*! 03401ABC      xxxxxxxxxxxxxxxxx#");
    QTest::newRow("twenty-four") << "frmTZ24" << 3 << true << QByteArray("*! 03303ABC") + blanks(21) + "xx#";
    QTest::newRow("eight") << "frmTZ8" << 32 << true << QByteArray("*! 03132ABC     xxxxxxxxxxxxxxxxxx#");
    QTest::newRow("sixteen") << "frmTZ16" << 16 << true << QByteArray("*! 03216ABC             xxxxxxxxxx#");
    QTest::newRow("ten") << "frmTZ10" << 24 << false << QByteArray("*! 03724abc       xxxxxxxxxxxxxxxx#");
    QTest::newRow("fifteen") << "frmTZ15" << 1 << false
                             << QByteArray("*! 03601abc") + blanks(12) + xs(11) + "#";
    QTest::newRow("twenty") << "frmTZ20" << 12 << false
                            << QByteArray("*! 03512abc") + blanks(17) + xs(6) + "#";
}

// Typing on each screen, address "0": every release sends the box; the capitals screens turn the
// box into capitals with the caret where it was (after a typed letter, or at the start of a
// selection, nothing left selected); the plain screens send lower case as typed.
void TitleScreensTest::liveSendAndTheCaret() {
    QFETCH(QString, screen);
    QFETCH(int, zone);
    QFETCH(bool, capitals);
    QFETCH(QByteArray, abcFrame);
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.open(screen);
    values().LetteringDelay = 0;
    rig.screen->addressBox()->setText(QStringLiteral("0"));
    QLineEdit* box = rig.box(zone);
    const QByteArray head = abcFrame.left(8);
    const int width = letteringLayout(screen).titleWidth;
    auto frame = [&](const QByteArray& title) {
        return head + title.leftJustified(width) + abcFrame.mid(8 + width);
    };
    auto cased = [&](const char* text) { return capitals ? QByteArray(text).toUpper() : QByteArray(text); };

    QTest::keyClicks(box, QStringLiteral("abc"));
    QVERIFY(rig.device.waitForDatagrams(3));
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{frame(cased("a")), frame(cased("ab")), abcFrame}));
    QCOMPARE(box->text(), QString::fromLatin1(cased("abc")));
    QCOMPARE(box->cursorPosition(), 3);

    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_X); // typed in the middle
    QVERIFY(rig.device.waitForDatagrams(4));
    QCOMPARE(rig.device.payloads().last(), frame(cased("axbc")));
    QCOMPARE(box->text(), QString::fromLatin1(cased("axbc")));
    QCOMPARE(box->cursorPosition(), 2);

    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier); // selects "b", the caret at its end
    QVERIFY(rig.device.waitForDatagrams(5));
    QCOMPARE(rig.device.payloads().last(), frame(cased("axbc")));
    if (capitals) {
        QCOMPARE(box->cursorPosition(), 2);
        QVERIFY(!box->hasSelectedText());
    }
    QVERIFY(rig.messages.messages.isEmpty());
    rig.screen->closeScreen();
}

void TitleScreensTest::closingInALiveSendKeepsTheLastTitle_data() {
    liveSendAndTheCaret_data();
}

// Both transports, address "0": "a" let go, "b" let go in its serial pause, Exit in its network
// pause. The serial clock, left on "a", gets "ab" before the save frame; the network clock, whose
// datagram carried "ab", gets only the save. The capitals screens send capitals.
void TitleScreensTest::closingInALiveSendKeepsTheLastTitle() {
    QFETCH(QString, screen);
    QFETCH(int, zone);
    QFETCH(bool, capitals);
    QFETCH(QByteArray, abcFrame);
    Rig rig(ScreenRig::Switches::Both);
    rig.open(screen);
    rig.screen->addressBox()->setText(QStringLiteral("0"));
    QLineEdit* box = rig.box(zone);
    const int width = letteringLayout(screen).titleWidth;
    auto frame = [&](const char* title) {
        const QByteArray cased = capitals ? QByteArray(title).toUpper() : QByteArray(title);
        return abcFrame.left(8) + cased.leftJustified(width) + abcFrame.mid(8 + width);
    };
    rig.duringPause = [&](int index, int) {
        if (index == 0)
            QTest::keyClick(box, Qt::Key_B);
        else
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    };
    QTest::keyClick(box, Qt::Key_A);
    QVERIFY(rig.screen->isClosed());

    QVERIFY(rig.device.waitForDatagrams(2));
    rig.settle(100);
    QCOMPARE(rig.peer->frames(), (QList<QByteArray>{frame("a"), frame("ab"), expectedSave(" 0")}));
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{frame("ab"), expectedSave(" 0")}));
    QCOMPARE(rig.pauses.size(), 2);
    QVERIFY(rig.messages.messages.isEmpty());
}

// The fifteen-character screen: Text1 stops at 15 and its release sends the 15 again; Text5 takes
// 18, both sends carry its first 15, it is stored whole and comes back as 15.
void TitleScreensTest::fifteenCharacterBoxes() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.open(QStringLiteral("frmTZ15"));
    values().LetteringDelay = 0;
    rig.screen->addressBox()->setText(QStringLiteral("1"));

    QTest::keyClicks(rig.box(1), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(rig.box(1)->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    QVERIFY(rig.device.waitForDatagrams(16));
    QList<QByteArray> sent = rig.device.payloads();
    QCOMPARE(sent[14], expectedFrame(" 1", "36", "01ABCDEFGHIJKLMNO"));
    QCOMPARE(sent[15], sent[14]);
    rig.device.clear();

    QTest::keyClicks(rig.box(5), QStringLiteral("abcdefghijklmnopqr"));
    QCOMPARE(rig.box(5)->text(), QStringLiteral("abcdefghijklmnopqr"));
    QVERIFY(rig.device.waitForDatagrams(18));
    QCOMPARE(rig.device.payloads().last(), expectedFrame(" 1", "36", "05abcdefghijklmno"));
    rig.device.clear();

    // "Send": the operator leaves once the trailing frame is out, in the tail's first pause.
    rig.pauses.clear();
    rig.duringPause = [&](int index, int) {
        if (index == 16)
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));
    QVERIFY(rig.device.waitForDatagrams(18));
    sent = rig.device.payloads();
    QCOMPARE(sent[0], expectedFrame(" 1", "36", " 1ABCDEFGHIJKLMNO"));
    QCOMPARE(sent[4], expectedFrame(" 1", "36", " 5abcdefghijklmno"));
    QCOMPARE(sent[5], expectedFrame(" 1", "36", " 6" + blanks(15))); // nothing of zone 5 shifts into zone 6
    QCOMPARE(sent[16], expectedFrame(" 1", "36", "17" + blanks(15)));
    QCOMPARE(sent[17], expectedSave(" 1"));
    QCOMPARE(rig.pauses, QList<int>(17, 0)); // the lettering delay after each title and before the save

    QCOMPARE(rig.folder.read(QStringLiteral("DL"), QStringLiteral("FifteenChar1")),
             QStringLiteral("@ABCDEFGHIJKLMNO"));
    QCOMPARE(rig.folder.read(QStringLiteral("DL"), QStringLiteral("FifteenChar5")),
             QStringLiteral("@abcdefghijklmnopqr"));
    rig.open(QStringLiteral("frmTZ15"));
    QCOMPARE(rig.box(5)->text(), QStringLiteral("abcdefghijklmno"));
    QCOMPARE(rig.box(1)->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    rig.screen->closeScreen();
}

void TitleScreensTest::restoredTitles_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // a null text: no key at all
    QTest::addColumn<QString>("shown");
    QTest::newRow("eight, missing key") << "frmTZ8"
                                        << "EightChar32" << QString() << "";
    QTest::newRow("nine, @ alone") << "frmTZ9"
                                   << "NineChar28"
                                   << "@"
                                   << "";
    QTest::newRow("sixteen, no @: the first character lost") << "frmTZ16"
                                                             << "SixteenChar16"
                                                             << "ABCDEFGH"
                                                             << "BCDEFGH";
    QTest::newRow("twenty-four, over-long") << "frmTZ24"
                                            << "TwentyFourChar10"
                                            << "@" + QString(30, u'Z') << QString(24, u'Z');
    QTest::newRow("twenty, leading blanks") << "frmTZ20"
                                            << "TwentyChar12"
                                            << "@  ROME"
                                            << "  ROME";
    QTest::newRow("ten, over-long, the multi-zone clock's keys") << "frmTZ10"
                                                                 << "TenChar24"
                                                                 << "@0123456789ABC"
                                                                 << "0123456789";
    QTest::newRow("fifteen, over-long") << "frmTZ15"
                                        << "FifteenChar16"
                                        << "@ABCDEFGHIJKLMNOPQRST"
                                        << "ABCDEFGHIJKLMNO";
    // Restored text is not turned into capitals: only a key release does that.
    QTest::newRow("nine, lower case stays") << "frmTZ9"
                                            << "NineChar1"
                                            << "@ abc"
                                            << " abc";
}

void TitleScreensTest::restoredTitles() {
    QFETCH(QString, screen);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Rig rig(ScreenRig::Switches::Ethernet);
    if (!stored.isNull())
        rig.folder.write(QStringLiteral("DL"), key, stored);
    rig.open(screen);
    const int zone = key.mid(key.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt();
    QCOMPARE(rig.box(zone)->text(), shown);
    rig.settle(20);
    QVERIFY(rig.device.datagrams.isEmpty()); // restoring sends nothing
    rig.screen->closeScreen();
    QCOMPARE(rig.folder.read(QStringLiteral("DL"), key), "@" + shown);
}

void TitleScreensTest::sendIsDisabledDuringItsRun_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("portOpen");
    QTest::newRow("nine") << "frmTZ9" << true;
    QTest::newRow("five, every serial write failing") << "frmTZ5" << false;
}

// Over serial alone (a two-second tail): "Send" is disabled from the click on, so a second click
// inside the run sends nothing; a key release inside it still sends between its frames; the run
// sends what an undisturbed run sends, and "Send" is enabled at its end, whatever its writes gave.
void TitleScreensTest::sendIsDisabledDuringItsRun() {
    QFETCH(QString, screen);
    QFETCH(bool, portOpen);
    Rig rig(ScreenRig::Switches::Serial);
    rig.open(screen);
    values().LetteringDelay = 5;
    rig.screen->addressBox()->setText(QStringLiteral("4"));
    rig.box(3)->setText(QStringLiteral("ABC"));
    if (!portOpen)
        app().serial().close();
    QVERIFY(app().serial().PortOpen() == portOpen);
    const LetteringLayout& layout = letteringLayout(screen);

    bool disabledInRun = false;
    int secondClicks = 0;
    rig.duringPause = [&](int, int) {
        if (secondClicks == 0 && rig.status()->text() == QLatin1String("Sending  3")) {
            disabledInRun = !rig.send()->isEnabled();
            ++secondClicks;
            clickChild(rig.screen.get(), QStringLiteral("Command1"));
            QTest::keyClick(rig.box(2), Qt::Key_Q);
        }
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));

    QCOMPARE(secondClicks, 1);
    QVERIFY(disabledInRun);
    QVERIFY(rig.send()->isEnabled());
    QCOMPARE(rig.status()->text(), QString());

    // What one undisturbed run writes, and the live frame of Text2.
    RecordingLink undisturbed;
    undisturbed.serialTicked = true;
    undisturbed.ethernet = false;
    undisturbed.box = QStringLiteral("4");
    const QStringList titles{QString(), QString(), QStringLiteral("ABC")};
    runPlan(undisturbed, zoneTitlesPlan(
                             layout, [&] { return titles; }, 5));
    QList<QByteArray> expected = undisturbed.frames();
    const QByteArray live =
        liveTitleFrame(layout, " 4", 2, layout.liveVariant == LiveVariant::Plain ? "q" : "Q");
    expected.insert(3, live); // after the third zone's frame

    if (portOpen) {
        rig.settle(50);
        QCOMPARE(rig.peer->received, expected.join());
        QVERIFY(rig.messages.messages.isEmpty());
        QVERIFY(app().serial().PortOpen()); // serial alone leaves the port open
    } else {
        QCOMPARE(rig.messages.messages.size(), expected.size()); // one box per failed write
        QVERIFY(rig.peer->received.isEmpty());
    }
    rig.screen->closeScreen();
}

// Exit while "Send" waits on a capitals screen: the closing runs once, at once; the run sends
// nothing more and touches no control (Send stays disabled, the status as it was); a key release
// after the closing does nothing.
void TitleScreensTest::closingInTheMiddleOfARunOnACapitalsScreen() {
    Rig rig(ScreenRig::Switches::Both);
    rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
    rig.open(QStringLiteral("frmTZ16"));
    rig.box(1)->setText(QStringLiteral("hello"));
    QString statusAtExit;
    rig.duringPause = [&](int index, int) {
        if (index == 2) { // after the third title frame
            statusAtExit = rig.status()->text();
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
        }
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));

    QVERIFY(rig.screen->isClosed());
    QVERIFY(!rig.send()->isEnabled());
    QCOMPARE(rig.status()->text(), statusAtExit);
    QTest::keyClick(rig.box(2), Qt::Key_A);
    QCOMPARE(rig.box(2)->text(), QStringLiteral("a"));
    rig.settle(100);

    const QList<QByteArray> got = rig.device.payloads();
    QVERIFY(got.size() >= 4);
    QCOMPARE(got.first(), expectedFrame(" 3", "32", " 1hello" + blanks(11))); // "Send" does not upper-case
    QCOMPARE(got.last(), expectedSave(" 3"));
    QCOMPARE(got.count(expectedSave(" 3")), 1);
    QVERIFY(!got.contains(expectedReset(" 3")));
    QCOMPARE(rig.peer->received, got.join());
    QVERIFY(!app().serial().PortOpen());
    QCOMPARE(rig.folder.read(QStringLiteral("DL"), QStringLiteral("SixteenChar1")), QStringLiteral("@hello"));
    QVERIFY(rig.messages.messages.isEmpty());
}

// The device unplugged in a pause of "Send" (serial alone): the next frame's box tells the loss,
// each later frame fails as a closed port, one box apiece; every frame either went out before the
// unplug or has its one box.
void TitleScreensTest::unpluggedInARunFailsEachLaterFrameOnce() {
    Rig rig(ScreenRig::Switches::Serial);
    rig.open(QStringLiteral("frmTZ5"));
    rig.messages.clear();
    bool unplugged = false;
    rig.duringPause = [&](int index, int) {
        if (index == 1)
            unplugged = rig.unplugSerial();
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));
    QVERIFY(unplugged);

    RecordingLink undisturbed;
    undisturbed.serialTicked = true;
    undisturbed.ethernet = false;
    runPlan(undisturbed, zoneTitlesPlan(
                             letteringLayout(QStringLiteral("frmTZ5")), [] { return QStringList(); }, 5));
    const qsizetype before = rig.peer->frames().size();
    QCOMPARE(before, 2);
    QStringList titles;
    for (const auto& message : rig.messages.messages)
        titles << message.title;
    QStringList expected{QStringLiteral("8008")};
    while (before + expected.size() < undisturbed.frames().size())
        expected << QString::number(ErrorNumber::SerialPortNotOpen);
    QCOMPARE(titles, expected);
    rig.messages.clear();
    rig.screen->closeScreen();
}

QTEST_MAIN(TitleScreensTest)
#include "tst_title_screens.moc"
