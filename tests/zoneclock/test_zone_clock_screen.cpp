// The multi-zone clock screen itself: its window, what it restores and stores, live titles, one
// "Send" end to end over the pseudo-terminal and the fake device, and closing in the middle of it.
#include "expected_zone_frames.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/editable_list.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "support/box_changes.h"
#include "support/code_page_text.h"
#include "support/screen_driver.h"
#include "support/screen_rig.h"
#include "zoneclock/catalog.h"
#include "zoneclock/zone_clock_screen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

namespace {

// The rig with the screen: its controls by zone.
struct Rig : ScreenRig {
    using ScreenRig::ScreenRig;
    ZoneClockScreen& open() { return *ScreenRig::open<ZoneClockScreen>(); }
    QLineEdit* title(int zone) const { return child<QLineEdit>(QStringLiteral("Text%1").arg(zone)); }
    EditableList* offset(int zone) const {
        return child<EditableList>(QStringLiteral("HourOffset%1").arg(zone));
    }
    EditableList* rule(int zone) const {
        return child<EditableList>(QStringLiteral("DaylightSaving%1").arg(zone));
    }
    QPushButton* send() const { return child<QPushButton>(QStringLiteral("Command1")); }
    QLabel* status() const { return child<QLabel>(QStringLiteral("SendStatus")); }
    void dl(const QString& key, const QString& value) const {
        folder.write(QStringLiteral("DL"), key, value);
    }
};

} // namespace

class ZoneClockScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void window();
    void openingWithNoKeys_data();
    void openingWithNoKeys();
    void restore_data();
    void restore();
    void closingStoresEveryKeyThenSaves();
    void sendOverBothTransports();
    void liveTitleAndAddressDuringTheSend();
    void keysDuringALiveTitleSendFollowIt();
    void closingInALiveTitleSendKeepsTheLastTitle();
    void titlesChangedWithNoKeyPress_data();
    void titlesChangedWithNoKeyPress();
    void closingInTheMiddleOfTheSend_data();
    void closingInTheMiddleOfTheSend();
};

void ZoneClockScreenTest::window() {
    Rig rig(ScreenRig::Switches::Ethernet);
    ZoneClockScreen& screen = rig.open();
    QCOMPARE(screen.objectName(), QStringLiteral("frmTZ3957"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("Model 3957 Time Zone Display"));
    QVERIFY(screen.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(screen.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(rig.child<QLabel>(QStringLiteral("Label12"))->text(),
             QStringLiteral("Model 3957 Time Zone Display"));
    QCOMPARE(rig.child<QLabel>(QStringLiteral("Label57"))->text(),
             QStringLiteral("(Ten character zone titles)"));
    QCOMPARE(
        rig.child<QLabel>(QStringLiteral("Label55"))->text(),
        QStringLiteral(
            "3. Enter the Daylight Saving rule (if any) for each zone.  Rules include: 0=disable daylight "
            "time; 1=U.S.(old), Canada, Bermuda; 2=UK, Ireland, Scotland; 3=Australia;                   "
            "4=Argentina; 5=Israel; 6=Brazil; 7=Egypt; 8=Iran; 9=New Zealand; 12=Western Europe; 13=Iraq; "
            "14= U.S. (New)"));
    QVERIFY(rig.child<QLabel>(QStringLiteral("Label7"))
                ->text()
                .endsWith(QStringLiteral("including spaces, are allowed.")));
    QVERIFY(rig.child<QLabel>(QStringLiteral("Label54"))
                ->text()
                .startsWith(QStringLiteral("2. Enter the time offset from UTC (ZULU)")));
    QVERIFY(rig.child<QLabel>(QStringLiteral("Label56"))
                ->text()
                .endsWith(QStringLiteral("up to 24 time zone locations.")));
    int offsets = 0, daylights = 0;
    for (const QLabel* label : screen.findChildren<QLabel*>()) {
        offsets += label->text() == QLatin1String("Offset");
        daylights += label->text() == QLatin1String("Daylight");
    }
    QCOMPARE(offsets, 24);
    QCOMPARE(daylights, 24);

    // Six zones a row: each number left of its box, the two lists under the box, side by side.
    for (int zone : {1, 6, 7, 24}) {
        auto* number = rig.child<QLabel>(QStringLiteral("Label1(%1)").arg(zone - 1));
        QCOMPARE(number->text(), QString::number(zone));
        QVERIFY(number->geometry().right() < rig.title(zone)->geometry().left());
        QVERIFY(rig.offset(zone)->y() > rig.title(zone)->y());
        QVERIFY(qAbs(rig.offset(zone)->x() - rig.title(zone)->x()) < 4);
        QCOMPARE(rig.rule(zone)->y(), rig.offset(zone)->y());
        QVERIFY(rig.rule(zone)->x() > rig.offset(zone)->geometry().right());
    }
    QCOMPARE(rig.title(6)->y(), rig.title(1)->y());
    QVERIFY(rig.title(7)->y() > rig.offset(1)->y());
    QVERIFY(rig.title(6)->x() > rig.title(5)->x());

    // Nothing stretches with the window (once it is as large as its controls ask).
    screen.resize(screen.sizeHint());
    QTest::qWait(20);
    const QRect box = rig.title(24)->geometry();
    const QSize list = rig.offset(24)->size();
    screen.resize(screen.width() + 300, screen.height() + 200);
    QTest::qWait(20);
    QCOMPARE(rig.title(24)->geometry(), box);
    QCOMPARE(rig.offset(24)->size(), list);

    // Keyboard: the titles, the address, Exit, Send, the first four zones' lists in pairs, the
    // other offsets, the other rules; the focus starts in Text1; Enter and Esc press nothing.
    QList<QWidget*> order;
    for (int zone = 1; zone <= 24; ++zone)
        order << rig.title(zone);
    order << screen.addressBox() << screen.exitButton() << rig.send();
    for (int zone = 1; zone <= 4; ++zone)
        order << rig.offset(zone) << rig.rule(zone);
    for (int zone = 5; zone <= 24; ++zone)
        order << rig.offset(zone);
    for (int zone = 5; zone <= 24; ++zone)
        order << rig.rule(zone);
    QApplication::setActiveWindow(&screen);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), rig.title(1), PatientWaitMs);
    auto focused = [](QWidget* w) { // a list's own edit box stands for the list
        QWidget* f = QApplication::focusWidget();
        return f == w || (f && w->isAncestorOf(f));
    };
    for (int i = 0; i + 1 < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(focused(order[i + 1]), qPrintable(order[i]->objectName()));
    }
    rig.title(1)->setFocus();
    QVERIFY(!rig.send()->isDefault() && !rig.send()->autoDefault());
    QVERIFY(!screen.exitButton()->isDefault() && !screen.exitButton()->autoDefault());
    QTest::keyClick(rig.title(1), Qt::Key_Return);
    QTest::keyClick(rig.title(1), Qt::Key_Escape);
    QVERIFY(screen.isVisible());
    QVERIFY(rig.send()->isEnabled());

    // Ten characters typed at most.
    QTest::keyClicks(rig.title(2), QStringLiteral("ABCDEFGHIJKL"));
    QCOMPARE(rig.title(2)->text(), QStringLiteral("ABCDEFGHIJ"));
    screen.closeScreen();
}

void ZoneClockScreenTest::openingWithNoKeys_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("point decimals") << "en_US";
    QTest::newRow("comma decimals") << "de_DE";
}

void ZoneClockScreenTest::openingWithNoKeys() {
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    Rig rig(ScreenRig::Switches::Both);
    storeClockAddress(QStringLiteral("77")); // another screen's
    for (int opening = 1; opening <= 2; ++opening) {
        rig.open();
        QCOMPARE(rig.screen->addressBox()->text(), QString());
        QCOMPARE(values().ClockAddress, QStringLiteral("  "));
        for (int zone = 1; zone <= 24; ++zone) {
            QCOMPARE(rig.title(zone)->text(), QString());
            for (EditableList* list : {rig.offset(zone), rig.rule(zone)}) {
                QCOMPARE(list->text(), QString());
                QCOMPARE(list->currentIndex(), -1);
                QCOMPARE(list->selectedIndex(), -1);
            }
            QCOMPARE(rig.offset(zone)->count(), 49);
            QCOMPARE(rig.rule(zone)->count(), 25);
        }
        EditableList* offsets = rig.offset(17);
        QCOMPARE(offsets->itemText(0), QStringLiteral("-12"));
        QCOMPARE(offsets->itemText(23), QStringLiteral("-0.5"));
        QCOMPARE(offsets->itemText(24), QStringLiteral("0"));
        QCOMPARE(offsets->itemText(25), QStringLiteral("0.5"));
        QCOMPARE(offsets->itemText(48), QStringLiteral("12"));
        QCOMPARE(rig.rule(3)->itemText(0), QStringLiteral("0"));
        QCOMPARE(rig.rule(3)->itemText(24), QStringLiteral("24"));
        QCOMPARE(rig.status()->text(), QString());
        QCOMPARE(rig.child<QLabel>(QStringLiteral("ipandname"))->text(), QStringLiteral("127.0.0.2 - "));
        rig.settle(20);
        QVERIFY(rig.device.wire.isEmpty()); // the opening sends nothing
        rig.screen->closeScreen();
        QVERIFY(rig.device.waitForDatagrams(1));
        rig.device.clear();
        rig.peer->received.clear();
    }
    QLocale::setDefault(before);
    QVERIFY(rig.messages.messages.isEmpty());
}

void ZoneClockScreenTest::restore_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("clockAddress"); // after the opening
    const QString dl = QStringLiteral("DL");
    const QString main = QStringLiteral("Main");
    QTest::newRow("title with leading blanks") << dl << "TenChar3"
                                               << "@   word"
                                               << "Text3"
                                               << "   word"
                                               << "  ";
    QTest::newRow("title without @") << dl << "TenChar3"
                                     << "word"
                                     << "Text3"
                                     << "ord"
                                     << "  ";
    QTest::newRow("over-long title") << dl << "TenChar3"
                                     << "@ABCDEFGHIJKLMN"
                                     << "Text3"
                                     << "ABCDEFGHIJ"
                                     << "  ";
    QTest::newRow("@ alone") << dl << "TenChar24"
                             << "@"
                             << "Text24"
                             << ""
                             << "  ";
    QTest::newRow("address 123") << main << "ClockAddr"
                                 << "123"
                                 << "Address1"
                                 << "12"
                                 << "12";
    QTest::newRow("address 5") << main << "ClockAddr"
                               << "5"
                               << "Address1"
                               << "5"
                               << " 5";
    QTest::newRow("address 0 as the box holds") << main << "ClockAddr"
                                                << "0"
                                                << "Address1"
                                                << "0"
                                                << " 0";
    QTest::newRow("offset 5.5") << dl << "HourOffset7"
                                << "5.5"
                                << "HourOffset7"
                                << "5.5"
                                << "  ";
    QTest::newRow("offset abc") << dl << "HourOffset7"
                                << "abc"
                                << "HourOffset7"
                                << "abc"
                                << "  ";
    QTest::newRow("offset 30") << dl << "HourOffset7"
                               << "30"
                               << "HourOffset7"
                               << "30"
                               << "  ";
    QTest::newRow("rule 14") << dl << "DaylightSaving9"
                             << "14"
                             << "DaylightSaving9"
                             << "14"
                             << "  ";
    QTest::newRow("rule 99") << dl << "DaylightSaving9"
                             << "99"
                             << "DaylightSaving9"
                             << "99"
                             << "  ";
}

void ZoneClockScreenTest::restore() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFETCH(QString, clockAddress);
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.folder.write(section, key, value);
    storeClockAddress(QStringLiteral("77")); // another screen's: the opening stores its own
    rig.open();
    QWidget* widget = rig.child(control);
    QVERIFY(widget);
    if (auto* list = qobject_cast<EditableList*>(widget)) {
        QCOMPARE(list->text(), shown);
        QCOMPARE(list->selectedIndex(), -1);
        QCOMPARE(list->count(), control.startsWith(QLatin1String("Hour")) ? 49 : 25);
    } else {
        QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), shown);
    }
    QCOMPARE(values().ClockAddress, clockAddress);
    QVERIFY(rig.messages.messages.isEmpty());
    rig.screen->closeScreen();
}

void ZoneClockScreenTest::closingStoresEveryKeyThenSaves() {
    Rig rig(ScreenRig::Switches::Both);
    rig.open();
    QVERIFY(app().serial().PortOpen());
    QTest::keyClicks(rig.screen->addressBox(), QStringLiteral("\b5 "));
    rig.title(1)->setText(QStringLiteral(" LONDON  "));
    rig.title(24)->setText(QStringLiteral("ABCDEFGHIJ"));
    rig.offset(1)->setSelectedIndex(23); // picked: "-0.5"
    rig.offset(5)->setText(QStringLiteral("abc"));
    rig.rule(1)->setSelectedIndex(14);
    rig.rule(24)->setText(QStringLiteral("3"));
    rig.device.clear();
    rig.peer->takeAvailable();
    rig.peer->received.clear();
    clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    QVERIFY(!rig.screen->isVisible());

    // The 73 keys, in their order, as the file holds them.
    QStringList expected{QStringLiteral("[Main]"), QStringLiteral("CLOCKADDR=5 "), QStringLiteral("[DL]")};
    for (int zone = 1; zone <= 24; ++zone) {
        const QString title = zone == 1    ? QStringLiteral(" LONDON  ")
                              : zone == 24 ? QStringLiteral("ABCDEFGHIJ")
                                           : QString();
        expected << QStringLiteral("TENCHAR%1=@%2").arg(zone).arg(title);
    }
    for (int zone = 1; zone <= 24; ++zone)
        expected << QStringLiteral("HOUROFFSET%1=%2")
                        .arg(zone)
                        .arg(zone == 1   ? QStringLiteral("-0.5")
                             : zone == 5 ? QStringLiteral("abc")
                                         : QString());
    for (int zone = 1; zone <= 24; ++zone)
        expected << QStringLiteral("DAYLIGHTSAVING%1=%2")
                        .arg(zone)
                        .arg(zone == 1    ? QStringLiteral("14")
                             : zone == 24 ? QStringLiteral("3")
                                          : QString());
    const QString ini = cp1252::text(rig.folder.dataIniBytes());
    QStringList lines = ini.mid(ini.indexOf(QLatin1String("[Main]"))).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    for (QString& line : lines)
        line.remove(QLatin1Char('\r'));
    QCOMPARE(lines, expected);

    // Then the save frame to the trimmed address, serial first, and the port closed.
    QVERIFY(rig.device.waitForDatagrams(1));
    rig.settle(20);
    QCOMPARE(rig.device.wire.size(), 2);
    QCOMPARE(rig.device.wire[0].kind, WireEvent::Serial);
    QCOMPARE(rig.device.wire[0].bytes, expectedSave(" 5"));
    QCOMPARE(rig.device.wire[1].bytes, expectedSave(" 5"));
    QVERIFY(!app().serial().PortOpen());
    QCOMPARE(values().ClockAddress, QStringLiteral(" 5"));

    // What the closing stored comes back at the next opening, trailing blanks of a title dropped.
    rig.open();
    QCOMPARE(rig.title(1)->text(), QStringLiteral(" LONDON"));
    QCOMPARE(rig.offset(1)->text(), QStringLiteral("-0.5"));
    QCOMPARE(rig.rule(24)->text(), QStringLiteral("3"));
    rig.screen->closeScreen();
}

void ZoneClockScreenTest::sendOverBothTransports() {
    Rig rig(ScreenRig::Switches::Both);
    rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("5"));
    rig.dl(QStringLiteral("TenChar1"), QStringLiteral("@ LONDON"));
    rig.dl(QStringLiteral("HourOffset1"), QStringLiteral("0"));
    rig.dl(QStringLiteral("DaylightSaving1"), QStringLiteral("2"));
    rig.dl(QStringLiteral("TenChar24"), QStringLiteral("@KABUL"));
    rig.dl(QStringLiteral("HourOffset24"), QStringLiteral("4.5"));
    rig.dl(QStringLiteral("DaylightSaving24"), QStringLiteral("0"));
    rig.open();

    QList<QByteArray> rules =
        expectedRuleFrames(" 5", 1, "  0", '0', " 2") + expectedRuleFrames(" 5", 24, "  4", '1', " 0");
    QList<QByteArray> titles;
    for (int zone = 1; zone <= 24; ++zone)
        titles << expectedTitleFrame(" 5", zoneField(zone),
                                     zone == 1    ? " LONDON"
                                     : zone == 24 ? "KABUL"
                                                  : "");
    titles << expectedTrailingTitleFrame(" 5");

    // "Send" stays disabled throughout; the operator leaves once the last title frame is out (in
    // the tail's first pause), so the closing's save frame follows it and nothing of the send's
    // tail goes out.
    QStringList statuses;
    bool enabledMeanwhile = false;
    rig.duringPause = [&](int index, int) {
        if (statuses.isEmpty() || statuses.last() != rig.status()->text())
            statuses << rig.status()->text();
        enabledMeanwhile |= rig.send()->isEnabled();
        if (index == 36)
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));
    QVERIFY(!enabledMeanwhile);
    QVERIFY(!rig.send()->isEnabled()); // closed: left as it was

    const QList<QByteArray> expected = rules + titles + QList<QByteArray>{expectedSave(" 5")};
    QVERIFY(rig.device.waitForDatagrams(expected.size()));
    rig.settle(20);
    QCOMPARE(rig.device.payloads(), expected);
    QCOMPARE(rig.peer->received, expected.join());
    // Every serial rule frame before any rule datagram, then each title serial first.
    QByteArray serialBeforeDatagrams;
    for (const WireEvent& e : rig.device.wire) {
        if (e.kind == WireEvent::Datagram)
            break;
        serialBeforeDatagrams += e.bytes;
    }
    QCOMPARE(serialBeforeDatagrams, rules.join());
    QList<WireEvent::Kind> kinds;
    for (const WireEvent& e : rig.device.wire.mid(1))
        kinds << e.kind;
    QCOMPARE(kinds.mid(0, 6), QList<WireEvent::Kind>(6, WireEvent::Datagram));
    QCOMPARE(kinds.mid(6, 2), (QList<WireEvent::Kind>{WireEvent::Serial, WireEvent::Datagram}));
    // 500 ms after each rule frame of either pass, the lettering delay after each title and before
    // the save.
    QCOMPARE(rig.pauses, QList<int>(12, 500) + QList<int>(25, values().LetteringDelay));
    QVERIFY(statuses.contains(QStringLiteral("Sending Zone 1 Rules")));
    QVERIFY(statuses.contains(QStringLiteral("Sending Zone 24 Rules")));
    QVERIFY(statuses.contains(QStringLiteral("Sending Zone Title  1")));
    QVERIFY(statuses.contains(QStringLiteral("Sending Zone Title 24")));
    QVERIFY(!statuses.contains(QStringLiteral("Sending Zone 2 Rules")));
    QVERIFY(!app().serial().PortOpen());
    QVERIFY(rig.messages.messages.isEmpty());
}

void ZoneClockScreenTest::liveTitleAndAddressDuringTheSend() {
    Rig rig(ScreenRig::Switches::Ethernet);
    rig.dl(QStringLiteral("TenChar1"), QStringLiteral("@ONE"));
    rig.dl(QStringLiteral("HourOffset1"), QStringLiteral("-3.5"));
    rig.dl(QStringLiteral("DaylightSaving1"), QStringLiteral("1"));
    rig.dl(QStringLiteral("TenChar3"), QStringLiteral("@THREE"));
    rig.dl(QStringLiteral("HourOffset3"), QStringLiteral("8"));
    rig.dl(QStringLiteral("DaylightSaving3"), QStringLiteral("14"));
    rig.open();
    rig.screen->addressBox()->setText(QStringLiteral("5"));

    // In the pause after the first rule frame: the address changes and a key is let go in Text3
    // (its live frame goes out at once, to the new address); in the pause after zone 10's title
    // frame, Text3 and Text12 change and a key is let go in each: the send's own zone 3 frame
    // already carried the earlier text, its zone 12 frame, still to come, carries the new one.
    int step = 0;
    rig.duringPause = [&](int, int) {
        if (step == 0 && rig.status()->text() == QLatin1String("Sending Zone 1 Rules")) {
            step = 1;
            rig.screen->addressBox()->setText(QStringLiteral("6"));
            QTest::keyClick(rig.title(3), Qt::Key_End);
        } else if (step == 1 && rig.status()->text() == QLatin1String("Sending Zone Title 10")) {
            step = 2;
            rig.title(3)->setText(QStringLiteral("NEW"));
            QTest::keyClick(rig.title(3), Qt::Key_End);
            rig.title(12)->setText(QStringLiteral("TWELVE"));
            QTest::keyClick(rig.title(12), Qt::Key_End);
        }
    };
    clickChild(rig.screen.get(), QStringLiteral("Command1"));
    QCOMPARE(step, 2);
    QVERIFY(rig.send()->isEnabled()); // the send ran to its end

    QList<QByteArray> expected{expectedRuleFrames(" 5", 1, " -4", '1', " 1")[0],
                               expectedTitleFrame(" 6", "03", "THREE")};
    expected << expectedRuleFrames(" 6", 1, " -4", '1', " 1").mid(1)
             << expectedRuleFrames(" 6", 3, "  8", '0', "14");
    for (int zone = 1; zone <= 24; ++zone) {
        expected << expectedTitleFrame(" 6", zoneField(zone),
                                       zone == 1    ? "ONE"
                                       : zone == 3  ? "THREE"
                                       : zone == 12 ? "TWELVE"
                                                    : "");
        if (zone == 10)
            expected << expectedTitleFrame(" 6", "03", "NEW") << expectedTitleFrame(" 6", "12", "TWELVE");
    }
    expected << expectedTrailingTitleFrame(" 6") << expectedSave(" 6") << expectedReset(" 6");
    QVERIFY(rig.device.waitForDatagrams(expected.size()));
    QCOMPARE(rig.device.payloads(), expected);
    // The six rule frames 500 ms apart, the first live title's delay inside the first of them; the
    // lettering delay after each title (the two live ones among them) and before the save; with
    // Ethernet, 6000 ms between the save and the reset.
    const int delay = values().LetteringDelay;
    QCOMPARE(rig.pauses, QList<int>({500, delay, 500, 500, 500, 500, 500}) + QList<int>(24 + 2 + 1, delay) +
                             QList<int>{6000});
    QCOMPARE(rig.status()->text(), QString());
    QCOMPARE(values().UtcWholeHours, 8);
    QCOMPARE(values().HalfHourFlag, 0);
    rig.screen->closeScreen();
}

// Keys let go while a live title send waits start no send inside it: once it ends, each zone
// released meanwhile goes out once, in the order first released, with its box as it stands.
void ZoneClockScreenTest::keysDuringALiveTitleSendFollowIt() {
    Rig rig(ScreenRig::Switches::Both);
    rig.open();
    values().LetteringDelay = 20;
    rig.screen->addressBox()->setText(QStringLiteral("5"));
    keyLater(rig.title(2), Qt::Key_Y);
    keyLater(rig.title(5), Qt::Key_Z);
    keyLater(rig.title(2), Qt::Key_W);
    QTest::keyClick(rig.title(5), Qt::Key_X);

    const QByteArray x5 = expectedTitleFrame(" 5", "05", "x");
    const QByteArray xz5 = expectedTitleFrame(" 5", "05", "xz");
    const QByteArray yw2 = expectedTitleFrame(" 5", "02", "yw");
    QVERIFY(rig.device.waitForDatagrams(3));
    rig.settle(50);
    QCOMPARE(rig.peer->received, x5 + yw2 + xz5);
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{xz5, yw2, xz5}));
    rig.screen->closeScreen();
}

// Exit in the network pause of a live title send, keys let go in its serial pause in that zone and
// another: each transport gets what it still lacks of each zone typed in, at once, before the save
// frame, and nothing after it.
void ZoneClockScreenTest::closingInALiveTitleSendKeepsTheLastTitle() {
    Rig rig(ScreenRig::Switches::Both);
    rig.open();
    values().LetteringDelay = 1000;
    rig.screen->addressBox()->setText(QStringLiteral("5"));
    rig.duringPause = [&](int index, int) {
        if (index == 0) {
            QTest::keyClick(rig.title(5), Qt::Key_Z);
            QTest::keyClick(rig.title(2), Qt::Key_Y);
        } else {
            clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
        }
    };
    QTest::keyClick(rig.title(5), Qt::Key_X);
    QVERIFY(rig.screen->isClosed());

    const QByteArray x5 = expectedTitleFrame(" 5", "05", "x");
    const QByteArray xz5 = expectedTitleFrame(" 5", "05", "xz");
    const QByteArray y2 = expectedTitleFrame(" 5", "02", "y");
    QVERIFY(rig.device.waitForDatagrams(3));
    rig.settle(100);
    QCOMPARE(rig.peer->frames(), (QList<QByteArray>{x5, y2, xz5, expectedSave(" 5")}));
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{xz5, y2, expectedSave(" 5")}));
    QCOMPARE(rig.pauses, (QList<int>{1000, 1000}));
    QCOMPARE(rig.folder.read(QStringLiteral("DL"), QStringLiteral("TenChar5")), QStringLiteral("@xz"));
}

void ZoneClockScreenTest::titlesChangedWithNoKeyPress_data() {
    QTest::addColumn<QString>("way"); // as box_changes names them
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QByteArray>("title");
    QTest::newRow("a dead key") << "dead key"
                                << "Caf" << false << QByteArray("Caf\xE9");
    QTest::newRow("paste from the menu") << "paste"
                                         << "ab" << false << QByteArray("abxy");
    QTest::newRow("a commit, Exit at once") << "commit"
                                            << "" << true << QByteArray("\xE9");
    QTest::newRow("a drop, Exit at once") << "drop"
                                          << "ab" << true << QByteArray("abzw");
}

// Both transports; Text4 holds `given` (the program's text) and changes with no key pressed in it.
// It goes out at once, once over each. Or it changes inside the serial pause (a second long) of
// a key's send in Text9 and Exit follows at once: Text4 goes over both before the save frame.
void ZoneClockScreenTest::titlesChangedWithNoKeyPress() {
    QFETCH(QString, way);
    QFETCH(QString, given);
    QFETCH(bool, closing);
    QFETCH(QByteArray, title);
    Rig rig(ScreenRig::Switches::Both);
    rig.open();
    rig.screen->addressBox()->setText(QStringLiteral("5"));
    QLineEdit* box = rig.title(4);
    box->setText(given);
    const QByteArray four = expectedTitleFrame(" 5", "04", title);
    if (!closing) {
        QVERIFY(changeWithoutAKey(box, way));
        QVERIFY(rig.device.waitForDatagrams(1));
        rig.settle(50);
        QCOMPARE(rig.peer->frames(), QList<QByteArray>{four});
        QCOMPARE(rig.device.payloads(), QList<QByteArray>{four});
        rig.screen->closeScreen();
        return;
    }
    values().LetteringDelay = 1000;
    changeAndExitInTheNextPause(rig, box, way);
    QTest::keyClick(rig.title(9), Qt::Key_7);
    QVERIFY(rig.screen->isClosed());
    const QByteArray nine = expectedTitleFrame(" 5", "09", "7");
    QVERIFY(rig.device.waitForDatagrams(3));
    rig.settle(100);
    QCOMPARE(rig.peer->frames(), (QList<QByteArray>{nine, four, expectedSave(" 5")}));
    QCOMPARE(rig.device.payloads(), (QList<QByteArray>{four, nine, expectedSave(" 5")}));
    QCOMPARE(rig.pauses, QList<int>{1000});
}

void ZoneClockScreenTest::closingInTheMiddleOfTheSend_data() {
    QTest::addColumn<QString>("closeAt"); // the status shown when the operator leaves
    QTest::newRow("in a rule wait") << "Sending Zone 1 Rules";
    QTest::newRow("in the title pass") << "Sending Zone Title  3";
}

void ZoneClockScreenTest::closingInTheMiddleOfTheSend() {
    QFETCH(QString, closeAt);
    Rig rig(ScreenRig::Switches::Both);
    rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
    rig.dl(QStringLiteral("TenChar1"), QStringLiteral("@HELLO"));
    rig.dl(QStringLiteral("HourOffset1"), QStringLiteral("1"));
    ScreenCatalog screens;
    addZoneclockScreens(screens);
    MainWindow window(screens);
    QAction* item = window.menuItem(QStringLiteral("mnuTZ3957"));
    QVERIFY(item && item->isEnabled());

    // From the menu, so that the screen is deleted once its modal run ends.
    whenModalShown([&](QWidget* screen) {
        QCOMPARE(screen->objectName(), QStringLiteral("frmTZ3957"));
        auto* status = child<QLabel>(screen, QStringLiteral("SendStatus"));
        rig.duringPause = [&, screen, status](int, int) {
            if (status->text() == closeAt)
                clickChild(screen, QStringLiteral("cmdOK"));
        };
        clickChild(screen, QStringLiteral("Command1"));
    });
    item->trigger();
    rig.settle(100); // lets in whatever would still come

    const QList<QByteArray> got = rig.device.payloads();
    QVERIFY(!got.isEmpty());
    QCOMPARE(got.last(), expectedSave(" 3")); // nothing of the send after the closing's frame
    QCOMPARE(got.count(expectedSave(" 3")), 1);
    QVERIFY(!got.contains(expectedReset(" 3")));
    QVERIFY(rig.peer->received.endsWith(expectedSave(" 3")));
    QCOMPARE(rig.peer->received.count(expectedSave(" 3")), 1);
    QVERIFY(!app().serial().PortOpen());
    QCOMPARE(rig.folder.read(QStringLiteral("DL"), QStringLiteral("TenChar1")), QStringLiteral("@HELLO"));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(ZoneClockScreenTest)
#include "test_zone_clock_screen.moc"
