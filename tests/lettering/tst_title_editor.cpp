// The title editor on the five-character layout (and the upper-casing variant on the eight):
// live sends, the full-title send, stored titles, closing, and closing in the middle of a send.
#include "lettering/catalog.h"
#include "lettering/title_editor.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "support/box_changes.h"
#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

QByteArray titleFrame5(const QByteArray& address, const QByteArray& zone, const QByteArray& title) {
    return expectedFrame(address, "38", zone + title.leftJustified(5, ' ', true));
}

// The rig with one title editor: its boxes by zone.
struct Rig : ScreenRig {
    using ScreenRig::ScreenRig;
    TitleEditorScreen& open(const char* screenName = "frmTZ5") {
        return *ScreenRig::open<TitleEditorScreen>(letteringLayout(QString::fromLatin1(screenName)));
    }
    QLineEdit* box(int zone) const { return child<QLineEdit>(QStringLiteral("Text%1").arg(zone)); }
    QLineEdit* address() const { return screen->addressBox(); }
    QString dl(int zone) const {
        return folder.read(QStringLiteral("DL"), QStringLiteral("FiveChar%1").arg(zone));
    }
};

// The widget that Tab moves to from `from`.
QWidget* nextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, const QString& text, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TitleEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void liveSend_data();
    void liveSend();
    void heldKeySendsOnceAndShiftSendsAgain();
    void upperCasingVariantKeepsTheCaret();
    void codePageCharactersTyped_data();
    void codePageCharactersTyped();
    void textAtItsExtremes_data();
    void textAtItsExtremes();
    void keysDuringALiveSendAreSentAfterIt();
    void upperCasingAtOnceWhileALiveSendWaits();
    void fullSendOverBothTransports();
    void addressChangedDuringTheLastPauseReachesTheTrailingFrame();
    void storedTitlesAndClosing();
    void closingInTheMiddleOfTheFullSend();
    void closingInALiveSendKeepsTheLastTitle_data();
    void closingInALiveSendKeepsTheLastTitle();
    void releaseOfAKeyPressedElsewhereSendsNothing();
    void changesWithNoKeyPress_data();
    void changesWithNoKeyPress();
    void screenShape();
};

void TitleEditorTest::liveSend_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("udp, Text3 AB, address 5") << false << true << 3 << "5"
                                              << "AB" << titleFrame5(" 5", "03", "AB");
    QTest::newRow("serial, Text48, empty address") << true << false << 48 << ""
                                                   << "ABCDE" << titleFrame5("  ", "48", "ABCDE");
    QTest::newRow("both, leading blank, all clocks") << true << true << 1 << "0"
                                                     << " AB" << titleFrame5(" 0", "01", " AB");
    QTest::newRow("udp, over-long title cut, address 12") << false << true << 25 << "12"
                                                          << "ABCDEFG" << titleFrame5("12", "25", "ABCDE");
    QTest::newRow("untrimmed address") << false << true << 9 << "5 "
                                       << "" << titleFrame5("5 ", "09", "");
    QTest::newRow("neither transport") << false << false << 2 << "7"
                                       << "AB" << QByteArray();
}

void TitleEditorTest::liveSend() {
    QFETCH(bool, serial);
    QFETCH(bool, ethernet);
    QFETCH(int, zone);
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(QByteArray, frame);
    Rig rig(ScreenRig::switchesFor(serial, ethernet));
    rig.open();
    const int delay = 60;
    values().LetteringDelay = delay;
    rig.address()->setText(address);
    rig.box(zone)->setText(text); // sends nothing: only a key release does

    QTest::keyClick(rig.box(zone), Qt::Key_End); // a key that changes nothing still sends

    QCOMPARE(values().ClockAddress, (QStringLiteral("  ") + address).right(2));
    if (ethernet)
        QVERIFY(rig.device.waitForDatagrams(1));
    rig.settle(20);
    QCOMPARE(rig.peer->received, serial ? frame : QByteArray());
    QCOMPARE(rig.device.payloads(), ethernet ? QList<QByteArray>{frame} : QList<QByteArray>{});
    // The lettering delay after each transport's frame.
    QCOMPARE(rig.pauses, QList<int>(int(serial) + int(ethernet), delay));
    if (serial && ethernet) {
        // Serial first, then the datagram.
        QCOMPARE(rig.device.wire.size(), 2);
        QCOMPARE(rig.device.wire[0].kind, WireEvent::Serial);
        QCOMPARE(rig.device.wire[1].kind, WireEvent::Datagram);
    }
    QVERIFY(rig.messages.messages.isEmpty());
}

void TitleEditorTest::heldKeySendsOnceAndShiftSendsAgain() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.open();
    QLineEdit* box = rig.box(5);
    // A held key: one press, auto-repeated release/press pairs, one real release.
    sendKey(box, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), false);
    for (int i = 0; i < 3; ++i) {
        sendKey(box, QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), true);
        sendKey(box, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), true);
    }
    sendKey(box, QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"), false);
    QCOMPARE(box->text(), QStringLiteral("aaaa"));
    QVERIFY(rig.device.waitForDatagrams(1));
    rig.settle(50);
    QCOMPARE(rig.device.payloads(), QList<QByteArray>{titleFrame5("  ", "05", "aaaa")});

    QTest::keyClick(box, Qt::Key_Shift); // a lone Shift sends the title again
    QVERIFY(rig.device.waitForDatagrams(2));
    QCOMPARE(rig.device.payloads().last(), titleFrame5("  ", "05", "aaaa"));
}

void TitleEditorTest::upperCasingVariantKeepsTheCaret() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.open("frmTZ8");
    rig.address()->setText(QStringLiteral("12"));
    QLineEdit* box = rig.box(1);
    box->setText(QStringLiteral("AB"));
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_A); // types "a" between A and B
    QCOMPARE(box->text(), QStringLiteral("AAB"));
    QCOMPARE(box->cursorPosition(), 2);
    QVERIFY(rig.device.waitForDatagrams(1));
    QCOMPARE(rig.device.payloads().first(), expectedFrame("12", "31", "01AAB     "));
}

// Characters a Western Windows system sends as one byte each, typed into a title box: each release
// sends them as those bytes over both transports, closing stores them so, and the screen opened
// again shows them. A capitals screen turns š, œ and ÿ into Š, Œ and Ÿ.
void TitleEditorTest::codePageCharactersTyped_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QByteArray>("stored"); // its line in data.ini
    QTest::newRow("five characters") << "frmTZ5" << QStringLiteral("€x“–") << QStringLiteral("€x“–")
                                     << QList<QByteArray>{titleFrame5(" 5", "01", "\x80"),
                                                          titleFrame5(" 5", "01", "\x80x"),
                                                          titleFrame5(" 5", "01", "\x80x\x93"),
                                                          titleFrame5(" 5", "01", "\x80x\x93\x96")}
                                     << QByteArray("FIVECHAR1=\x80x\x93\x96\n");
    QTest::newRow("eight characters, capitals")
        << "frmTZ8" << QStringLiteral("šœÿ€") << QStringLiteral("ŠŒŸ€")
        << QList<QByteArray>{expectedFrame(" 5", "31", "01\x8A       "),
                             expectedFrame(" 5", "31", "01\x8A\x8C      "),
                             expectedFrame(" 5", "31", "01\x8A\x8C\x9F     "),
                             expectedFrame(" 5", "31", "01\x8A\x8C\x9F\x80    ")}
        << QByteArray("EIGHTCHAR1=@\x8A\x8C\x9F\x80\n");
}

void TitleEditorTest::codePageCharactersTyped() {
    QFETCH(QString, screen);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QByteArray, stored);
    Rig rig(ScreenRig::Switches::Both);
    rig.open(qPrintable(screen));
    rig.address()->setText(QStringLiteral("5"));
    typeText(rig.box(1), typed);
    QCOMPARE(rig.box(1)->text(), shown);
    QVERIFY(rig.device.waitForDatagrams(int(frames.size())));
    rig.settle(20);
    QCOMPARE(rig.peer->frames(), frames);
    QCOMPARE(rig.device.payloads(), frames);
    QVERIFY(rig.messages.messages.isEmpty());

    clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    QVERIFY(!rig.screen->isVisible());
    QVERIFY2(rig.folder.dataIniBytes().contains(stored), rig.folder.dataIniBytes().toHex(' ').constData());
    rig.open(qPrintable(screen));
    QCOMPARE(rig.box(1)->text(), shown);
}

void TitleEditorTest::textAtItsExtremes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted"); // else one key carries `given`
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("title"); // in the last frame
    QTest::addColumn<QByteArray>("stored");
    const QString emoji = QStringLiteral("😀");
    QTest::newRow("emoji key into the last place") << "abcd" << false << emoji << "abcd" + emoji
                                                   << QByteArray("abcd?") << QByteArray("FIVECHAR1=abcd?\n");
    QTest::newRow("emoji key into a full box")
        << "abcde" << false << emoji << "abcde" << QByteArray("abcde") << QByteArray("FIVECHAR1=abcde\n");
    QTest::newRow("pasted emoji into the last place")
        << "abcd" << true << emoji + emoji << "abcd" + emoji << QByteArray("abcd?")
        << QByteArray("FIVECHAR1=abcd?\n");
    QTest::newRow("pasted line break") << "" << true << "a\nbcdefg"
                                       << "a" << QByteArray("a") << QByteArray("FIVECHAR1=a\n");
    QTest::newRow("pasted control characters") << "" << true << "a\tb\u0001c"
                                               << "abc" << QByteArray("abc") << QByteArray("FIVECHAR1=abc\n");
}

// An emoji is one character of the box, one '?' on the wire and in data.ini; pasted text keeps its
// first line and no control character.
void TitleEditorTest::textAtItsExtremes() {
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, stored);
    Rig rig(ScreenRig::Switches::Both);
    rig.open();
    rig.address()->setText(QStringLiteral("5"));
    rig.box(1)->setFocus();
    typeText(rig.box(1), typed);
    if (pasted) {
        QApplication::clipboard()->setText(given);
        QTest::keyClick(rig.box(1), Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(rig.box(1), given);
    }
    QCOMPARE(rig.box(1)->text(), shown);
    QVERIFY(rig.device.waitForDatagrams(1));
    rig.settle(20);
    const QByteArray last = titleFrame5(" 5", "01", title);
    QCOMPARE(rig.device.payloads().last(), last);
    QCOMPARE(rig.peer->frames().last(), last);

    clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    const QByteArray file = rig.folder.dataIniBytes();
    QVERIFY2(file.contains(stored), file.toHex(' ').constData());
    QVERIFY2(!file.contains("bcd\n"), file.constData()); // no stray line
}

// Both transports: keys let go while a release's send waits after its serial write start no send
// of their own inside it. Its datagram carries the box as it is then; once it ends, each zone
// released meanwhile goes out once, in the order first released, with its box as it stands.
void TitleEditorTest::keysDuringALiveSendAreSentAfterIt() {
    Rig rig(ScreenRig::Switches::Both);
    rig.open();
    values().LetteringDelay = 20;
    rig.address()->setText(QStringLiteral("5"));
    QLineEdit* three = rig.box(3);
    QLineEdit* one = rig.box(1);
    keyLater(three, Qt::Key_B);
    keyLater(three, Qt::Key_C);
    keyLater(one, Qt::Key_Q);
    keyLater(three, Qt::Key_D);
    keyLater(one, Qt::Key_R);
    keyLater(three, Qt::Key_E);
    QTest::keyClick(three, Qt::Key_A);
    QCOMPARE(three->text(), QStringLiteral("abcde"));
    QCOMPARE(one->text(), QStringLiteral("qr"));

    const QByteArray a = titleFrame5(" 5", "03", "a");
    const QByteArray abcde = titleFrame5(" 5", "03", "abcde");
    const QByteArray qr = titleFrame5(" 5", "01", "qr");
    QVERIFY(rig.device.waitForDatagrams(3));
    rig.settle(50);
    QCOMPARE(rig.peer->received, a + abcde + qr);
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{abcde, abcde, qr}));
    QVERIFY(rig.messages.messages.isEmpty());
}

// The upper-casing variant: a key let go while a send waits turns its box into capitals at once,
// the caret after the typed letter; the send that follows carries the capitals.
void TitleEditorTest::upperCasingAtOnceWhileALiveSendWaits() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.open("frmTZ8");
    values().LetteringDelay = 20;
    QLineEdit* box = rig.box(2);
    QStringList seen; // the box and its caret as each key's release returns
    auto look = [&] { seen << box->text() + QLatin1Char('|') + QString::number(box->cursorPosition()); };
    keyLater(box, Qt::Key_B, look);
    keyLater(box, Qt::Key_C, look);
    QTest::keyClick(box, Qt::Key_A);
    QCOMPARE(seen, (QStringList{QStringLiteral("AB|2"), QStringLiteral("ABC|3")}));

    auto frame = [](const QByteArray& title) {
        return expectedFrame("  ", "31", "02" + title.leftJustified(8));
    };
    QVERIFY(rig.device.waitForDatagrams(2));
    rig.settle(50);
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{frame("A"), frame("ABC")}));
}

void TitleEditorTest::fullSendOverBothTransports() {
    Rig rig(ScreenRig::Switches::Both);
    rig.folder.write(QStringLiteral("DL"), QStringLiteral("FiveChar2"), QStringLiteral("ABCDEFG"));
    rig.open();
    rig.address()->setText(QStringLiteral("5 ")); // the title frames keep the blank, the tail trims it
    rig.box(3)->setText(QStringLiteral("AB"));
    QVERIFY(app().serial().PortOpen());

    QList<QByteArray> expected;
    for (int zone = 1; zone <= 48; ++zone) {
        const QByteArray title = zone == 2 ? "ABCDE" : zone == 3 ? "AB" : "";
        expected << titleFrame5("5 ", zoneField(zone), title);
    }
    expected << "*!5 3849" + blanks(15) + xs(21) + "#"; // the 45-character trailing frame
    QCOMPARE(expected[48].size(), 45);
    // The tail's pauses and frames are the plan's (see the title frame tests): the operator leaves
    // in the tail's first pause, once the last title frame is out, and the closing saves to the
    // trimmed address. The status names the zone while its frame's pause runs.
    QStringList statuses;
    auto* status = rig.child<QLabel>(QStringLiteral("SendStatus"));
    rig.duringPause = [&](int index, int) {
        statuses << status->text();
        if (index == 48)
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    };
    expected << expectedSave(" 5");
    clickChild(rig.screen.get(), QStringLiteral("Command1"));

    QVERIFY(rig.device.waitForDatagrams(expected.size()));
    rig.settle(50);
    QCOMPARE(rig.device.payloads(), expected);
    QCOMPARE(rig.peer->received, expected.join());
    QCOMPARE(rig.pauses, QList<int>(49, values().LetteringDelay)); // after each title, before the save
    QCOMPARE(statuses.first(), QStringLiteral("Sending  1"));
    QCOMPARE(statuses[47], QStringLiteral("Sending 48"));
    QCOMPARE(values().ClockAddress, QStringLiteral(" 5"));
    QVERIFY(rig.messages.messages.isEmpty());
}

void TitleEditorTest::addressChangedDuringTheLastPauseReachesTheTrailingFrame() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.open();
    rig.address()->setText(QStringLiteral("5"));
    auto* status = rig.child<QLabel>(QStringLiteral("SendStatus"));
    QString statusWhenTyped;
    rig.duringPause = [&](int index, int) {
        if (index == 47) { // the pause after zone 48
            statusWhenTyped = status->text();
            rig.address()->setText(QStringLiteral("7"));
        } else if (index == 48) { // the tail is the plan's; the closing saves to the box as it is now
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
        }
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));
    QCOMPARE(statusWhenTyped, QStringLiteral("Sending 48"));
    QVERIFY(rig.device.waitForDatagrams(50));
    const QList<QByteArray> sent = rig.device.payloads();
    QCOMPARE(sent[47], titleFrame5(" 5", "48", ""));
    QCOMPARE(sent[48], "*! 73849" + blanks(15) + xs(21) + "#");
    QCOMPARE(sent[49], expectedSave(" 7"));
}

void TitleEditorTest::storedTitlesAndClosing() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.folder.write(QStringLiteral("DL"), QStringLiteral("FiveChar1"), QStringLiteral(" AB "));
    rig.folder.write(QStringLiteral("DL"), QStringLiteral("FiveChar2"), QStringLiteral("ABCDEFG"));
    rig.folder.write(QStringLiteral("DL"), QStringLiteral("FiveChar5"), QStringLiteral("LONGER1"));
    const QByteArray before = rig.folder.dataIniBytes();
    rig.open();

    // Restored as read: blanks around a value dropped, a long value whole, absent keys empty.
    QCOMPARE(rig.box(1)->text(), QStringLiteral("AB"));
    QCOMPARE(rig.box(2)->text(), QStringLiteral("ABCDEFG"));
    QCOMPARE(rig.box(5)->text(), QStringLiteral("LONGER1"));
    for (int zone : {3, 4, 6, 25, 48})
        QCOMPARE(rig.box(zone)->text(), QString());
    QCOMPARE(rig.address()->text(), QString());
    QCOMPARE(rig.folder.dataIniBytes(), before); // opening writes nothing of its own

    // Typing stops at five characters; a longer restored title can shrink but not grow.
    QTest::keyClicks(rig.box(3), QStringLiteral("abcdefg"));
    QCOMPARE(rig.box(3)->text(), QStringLiteral("abcde"));
    rig.box(4)->insert(QStringLiteral("123456789")); // as a paste: what fits goes in
    QCOMPARE(rig.box(4)->text(), QStringLiteral("12345"));
    rig.box(2)->end(false);
    QTest::keyClick(rig.box(2), Qt::Key_X);
    QCOMPARE(rig.box(2)->text(), QStringLiteral("ABCDEFG"));
    rig.box(5)->end(false);
    QTest::keyClick(rig.box(5), Qt::Key_Backspace);
    QCOMPARE(rig.box(5)->text(), QStringLiteral("LONGER"));
    // The over-long title goes out cut.
    QVERIFY(rig.device.waitForDatagrams(9));
    QCOMPARE(rig.device.payloads()[7], titleFrame5("  ", "02", "ABCDE"));
    rig.device.clear();

    QTest::keyClicks(rig.address(), QStringLiteral("5 "));
    clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    QVERIFY(!rig.screen->isVisible());

    // Every title written as typed under its key, the address untrimmed, the save frame trimmed.
    QCOMPARE(rig.dl(1), QStringLiteral("AB"));
    QCOMPARE(rig.dl(2), QStringLiteral("ABCDEFG"));
    QCOMPARE(rig.dl(3), QStringLiteral("abcde"));
    QCOMPARE(rig.dl(4), QStringLiteral("12345"));
    QCOMPARE(rig.dl(5), QStringLiteral("LONGER"));
    const QByteArray ini = rig.folder.dataIniBytes();
    QVERIFY(ini.contains("CLOCKADDR=5 "));
    QVERIFY(ini.contains("FIVECHAR3=abcde"));
    QVERIFY(ini.contains("FIVECHAR48="));
    QVERIFY(!ini.contains("ABCDEFGH")); // no stand-in text ever reaches the file
    QVERIFY(rig.device.waitForDatagrams(1));
    QCOMPARE(rig.device.payloads(), QList<QByteArray>{expectedSave(" 5")});
    QCOMPARE(values().ClockAddress, QStringLiteral(" 5"));

    // The next opening shows what the closing stored.
    rig.open();
    QCOMPARE(rig.box(2)->text(), QStringLiteral("ABCDEFG"));
    QCOMPARE(rig.box(3)->text(), QStringLiteral("abcde"));
    QCOMPARE(rig.address()->text(), QStringLiteral("5")); // the reader drops the blank
    rig.screen->closeScreen();
}

void TitleEditorTest::closingInTheMiddleOfTheFullSend() {
    Rig rig(ScreenRig::Switches::Both);
    rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
    ScreenCatalog screens;
    addLetteringScreens(screens);
    MainWindow window(screens);
    QAction* item = window.menuItem(QStringLiteral("mnu5CharTitle"));
    QVERIFY(item);

    // From the menu: type a title, press "Send", and press "E&xit" while the send waits after
    // its third title frame; the menu step then deletes the screen.
    whenModalShown([&](QWidget* screen) {
        QCOMPARE(screen->objectName(), QStringLiteral("frmTZ5"));
        child<QLineEdit>(screen, QStringLiteral("Text1"))->setText(QStringLiteral("HELLO"));
        rig.duringPause = [screen](int index, int) {
            if (index == 2)
                clickChild(screen, QStringLiteral("cmdOK"));
        };
        clickChild(screen, QStringLiteral("Command1"));
    });
    item->trigger();
    rig.settle(100);

    const QList<QByteArray> got = rig.device.payloads();
    QVERIFY(got.size() >= 4);
    QCOMPARE(got.first(), titleFrame5(" 3", " 1", "HELLO"));
    QCOMPARE(got.last(), expectedSave(" 3"));   // nothing of the send after the closing's frame
    QCOMPARE(got.count(expectedSave(" 3")), 1); // the closing ran once
    QVERIFY(!got.contains(expectedReset(" 3")));
    QCOMPARE(rig.peer->received, got.join()); // the same frames over serial, nothing more
    QVERIFY(!app().serial().PortOpen());
    QCOMPARE(rig.folder.read(QStringLiteral("DL"), QStringLiteral("FiveChar1")), QStringLiteral("HELLO"));
    QVERIFY(rig.messages.messages.isEmpty());
}

// Exit while a live send waits: each zone typed in gets its box at once over each transport whose
// last frame for it carries an older title (or none), before the closing's save frame; a transport
// that carries the box gets nothing more; the send stops there and no pause is waited out. Zone 8
// takes the first key; `keys` are typed into zone `keysZone` inside pause `keysIn`; Exit is pressed
// inside pause `closeIn` (-1: once every send has ended). The pauses, as the send asks them: the
// serial one, then the network one, of each run in turn.
void TitleEditorTest::closingInALiveSendKeepsTheLastTitle_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("ethernet");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("keysIn");
    QTest::addColumn<int>("keysZone");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("closeIn");
    QTest::addColumn<QStringList>("serialTitles"); // "zone:title", before the save frame
    QTest::addColumn<QStringList>("datagramTitles");
    using L = QStringList;
    QTest::newRow("keys in the serial pause, Exit in the network pause")
        << true << true << "P" << 0 << 8 << "aris" << 1 << L{"8:P", "8:Paris"} << L{"8:Paris"};
    QTest::newRow("keys and Exit in the serial pause")
        << true << true << "w" << 0 << 8 << "xyz" << 0 << L{"8:w", "8:wxyz"} << L{"8:wxyz"};
    QTest::newRow("Exit between the serial frame and its network copy")
        << true << true << "k" << -1 << 8 << "" << 0 << L{"8:k"} << L{"8:k"};
    QTest::newRow("keys in the network pause, Exit in the next serial pause")
        << true << true << "a" << 1 << 8 << "b" << 2 << L{"8:a", "8:ab"} << L{"8:a", "8:ab"};
    QTest::newRow("keys and Exit in the network pause")
        << true << true << "a" << 1 << 8 << "b" << 1 << L{"8:a", "8:ab"} << L{"8:a", "8:ab"};
    QTest::newRow("both carry the box: nothing more")
        << true << true << "a" << 1 << 8 << "b" << 3 << L{"8:a", "8:ab"} << L{"8:a", "8:ab"};
    QTest::newRow("a send that ended owes nothing")
        << true << true << "a" << -1 << 8 << "" << -1 << L{"8:a"} << L{"8:a"};
    QTest::newRow("another zone left waiting")
        << true << true << "P" << 0 << 3 << "q" << 1 << L{"8:P", "3:q"} << L{"8:P", "3:q"};
    QTest::newRow("serial only") << true << false << "a" << 0 << 8 << "bc" << 0 << L{"8:a", "8:abc"} << L{};
    QTest::newRow("ethernet only") << false << true << "a" << 0 << 8 << "bc" << 0 << L{} << L{"8:a", "8:abc"};
}

void TitleEditorTest::closingInALiveSendKeepsTheLastTitle() {
    QFETCH(bool, serial);
    QFETCH(bool, ethernet);
    QFETCH(QString, first);
    QFETCH(int, keysIn);
    QFETCH(int, keysZone);
    QFETCH(QString, keys);
    QFETCH(int, closeIn);
    QFETCH(QStringList, serialTitles);
    QFETCH(QStringList, datagramTitles);
    Rig rig(ScreenRig::switchesFor(serial, ethernet));
    rig.open();
    values().LetteringDelay = 1000;
    rig.address()->setText(QStringLiteral("5"));
    rig.duringPause = [&](int index, int) {
        if (index == keysIn)
            typeText(rig.box(keysZone), keys);
        if (index == closeIn)
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    };
    typeText(rig.box(8), first);
    if (closeIn < 0)
        clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    QVERIFY(rig.screen->isClosed());

    auto frames = [](const QStringList& titles) {
        QList<QByteArray> out;
        for (const QString& title : titles)
            out << titleFrame5(" 5", title.section(u':', 0, 0).toLatin1().rightJustified(2, '0'),
                               title.section(u':', 1).toLatin1());
        out << expectedSave(" 5");
        return out;
    };
    const QList<QByteArray> wantSerial = serial ? frames(serialTitles) : QList<QByteArray>{};
    const QList<QByteArray> wantDatagrams = ethernet ? frames(datagramTitles) : QList<QByteArray>{};
    QVERIFY(rig.device.waitForDatagrams(int(wantDatagrams.size())));
    rig.settle(100); // whatever would still come
    QCOMPARE(rig.peer->frames(), wantSerial);
    QCOMPARE(rig.device.payloads(), wantDatagrams);
    if (closeIn >= 0) // the closing waited out no pause of the send
        QCOMPARE(rig.pauses.size(), closeIn + 1);
    QCOMPARE(rig.dl(8), rig.box(8)->text());
    QVERIFY(rig.messages.messages.isEmpty());
}

// Serial ticked and its port missing: each key let go in a title box reports the failed write. The
// Enter that answers that box is pressed there; its release, reaching the title box, sends
// nothing. A key pressed and let go in the box still sends.
void TitleEditorTest::releaseOfAKeyPressedElsewhereSendsNothing() {
    Rig rig(ScreenRig::Switches::Serial, ScreenRig::Port::Missing);
    rig.open();
    rig.messages.clear(); // the opening's "Please check your comm settings"
    QLineEdit* box = rig.box(2);
    QTest::keyClick(box, Qt::Key_A);
    QCOMPARE(rig.messages.messages.size(), 1);

    QWidget errorBox; // stands for the message box the Enter answered
    sendKey(&errorBox, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"), false);
    sendKey(box, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"), false);
    QCOMPARE(rig.messages.messages.size(), 1);

    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(rig.messages.messages.size(), 2);
    rig.screen->closeScreen();
}

// Zone 3 holds `given` (the program's text) and then `typed` (keys, each sent as let go); then the
// operator changes it without a key pressed in it (box_changes names the ways), and the layout's
// live frames carry `title`. Each way twice: with the screen idle, and inside the serial pause of a
// send with Exit pressed at once.
void TitleEditorTest::changesWithNoKeyPress_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the box once sent
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<bool>("closing");
    struct Row {
        const char* name;
        const char* screen;
        const char* way;
        QString given, typed, shown;
        QByteArray title;
    };
    const Row rows[] = {
        {"a dead key after typed keys", "frmTZ5", "dead key", "", "Caf", QStringLiteral("Café"), "Caf\xE9"},
        {"a commit with no key, into an empty box", "frmTZ5", "commit", "", "", QStringLiteral("é"), "\xE9"},
        {"paste from the menu", "frmTZ5", "paste", "ab", "", "abxy", "abxy"},
        {"cut from the menu", "frmTZ5", "cut", "abc", "", "", ""},
        {"delete from the menu", "frmTZ5", "delete", "abc", "", "", ""},
        {"undo from the menu", "frmTZ5", "undo", "ab", "c", "ab", "ab"},
        {"a drop", "frmTZ5", "drop", "ab", "", "abzw", "abzw"},
        {"paste on a capitals screen", "frmTZ8", "paste", "AB", "", "ABXY", "ABXY"},
        {"a commit on a capitals screen", "frmTZ8", "commit", "", "", QStringLiteral("É"), "\xC9"},
    };
    for (bool closing : {false, true})
        for (const Row& row : rows)
            QTest::addRow("%s%s", row.name, closing ? ", Exit in a long pause" : "")
                << row.screen << row.way << row.given << row.typed << row.shown << row.title << closing;
}

// Both transports. Idle, the change goes out at once, once over each, with the box as it stands;
// the letter's release after a dead key's commit sends nothing more. Closing: "7" let go in zone 8
// starts a send with a lettering delay of a second, and zone 3 changes inside its serial pause,
// Exit pressed at once. Zone 3 goes out over both before the save frame, zone 8 over the network,
// which it had not reached yet, and the closing waits out no pause.
void TitleEditorTest::changesWithNoKeyPress() {
    QFETCH(QString, screen);
    QFETCH(QString, way);
    QFETCH(QString, given);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, title);
    QFETCH(bool, closing);
    Rig rig(ScreenRig::Switches::Both);
    const LetteringLayout& layout = rig.open(qPrintable(screen)).titleLayout();
    rig.address()->setText(QStringLiteral("5"));
    QLineEdit* box = rig.box(3);
    box->setText(given);
    typeText(box, typed);
    QVERIFY(rig.device.waitForDatagrams(int(typed.size())));
    rig.settle(20);
    const QList<QByteArray> typedFrames = rig.device.payloads();
    QCOMPARE(rig.peer->frames(), typedFrames);
    rig.pauses.clear();
    auto frame = [&](const char* zone, const QByteArray& text) {
        return expectedFrame(" 5", layout.commandCode, zone + text.leftJustified(layout.titleWidth));
    };
    const QByteArray three = frame("03", title);

    if (!closing) {
        QVERIFY(changeWithoutAKey(box, way));
        QVERIFY(rig.device.waitForDatagrams(int(typedFrames.size()) + 1));
        rig.settle(50);
        QCOMPARE(rig.peer->frames(), typedFrames + QList<QByteArray>{three});
        QCOMPARE(rig.device.payloads(), typedFrames + QList<QByteArray>{three});
        QCOMPARE(box->text(), shown);
        QVERIFY(rig.messages.messages.isEmpty());
        rig.screen->closeScreen();
        return;
    }
    values().LetteringDelay = 1000;
    changeAndExitInTheNextPause(rig, box, way);
    typeText(rig.box(8), QStringLiteral("7"));
    QVERIFY(rig.screen->isClosed());
    const QByteArray eight = frame("08", "7");
    QVERIFY(rig.device.waitForDatagrams(int(typedFrames.size()) + 3));
    rig.settle(100);
    const QList<QByteArray> serialAfter{eight, three, expectedSave(" 5")};
    const QList<QByteArray> datagramsAfter{three, eight, expectedSave(" 5")};
    QCOMPARE(rig.peer->frames(), typedFrames + serialAfter);
    QCOMPARE(rig.device.payloads(), typedFrames + datagramsAfter);
    QCOMPARE(rig.pauses, QList<int>{1000});
    QVERIFY(rig.messages.messages.isEmpty());
}

void TitleEditorTest::screenShape() {
    Rig rig(ScreenRig::Switches::Ethernet);
    TitleEditorScreen& screen = rig.open();
    QCOMPARE(screen.objectName(), QStringLiteral("frmTZ5"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("Digital Lettering - Five Characters Per Zone"));
    QCOMPARE(screen.findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^Text\\d+$"))).size(), 48);
    // Each box stands right of the label with its own zone number, four to a row.
    for (int zone : {1, 4, 5, 48}) {
        auto* number = screen.findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(zone - 1));
        QVERIFY(number);
        QCOMPARE(number->text(), QString::number(zone));
        QLineEdit* box = rig.box(zone);
        QVERIFY(number->geometry().right() < box->geometry().left());
        QVERIFY(qAbs(number->geometry().center().y() - box->geometry().center().y()) < box->height());
    }
    QVERIFY(rig.box(5)->y() > rig.box(4)->y());
    // Keyboard order: the boxes by zone, the address box, Exit, Send.
    QCOMPARE(nextTabStop(rig.box(4)), rig.box(5));
    QCOMPARE(nextTabStop(rig.box(48)), rig.address());
    QCOMPARE(nextTabStop(rig.address()), screen.exitButton());
    QCOMPARE(nextTabStop(screen.exitButton())->objectName(), QStringLiteral("Command1"));
    screen.closeScreen();
}

QTEST_MAIN(TitleEditorTest)
#include "tst_title_editor.moc"
