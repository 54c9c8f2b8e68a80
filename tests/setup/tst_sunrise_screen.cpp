/*
 * Tests SunriseScreen through a ScreenRig, which supplies a settings folder, a fake device that
 * collects datagrams and recorded message boxes. Each test either stores settings with
 * storeWorkedExample or leaves them empty, then opens the screen. It acts on the screen's
 * EditableList children, found by object name, and checks the lists' text and selection, the
 * datagrams received and the keys written back. The tests expect a send on an item pick in a value
 * list, none while opening or typing, and a save frame plus the stored keys on closing.
 */
#include "platform/message_box.h"
#include "setup/sunrise_screen.h"
#include "setup_test_util.h"
#include "shell/app_context.h"
#include "shell/program_values.h"
#include "support/screen_driver.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// Section that holds the screen's keys; ClockAddr is stored under Main instead.
const QString Section = QStringLiteral("SunriseSunset");
// The eight lists whose picks send a frame; ZoneNumber is left out because picking it sends
// nothing.
const char* const ValueLists[] = {"Latmsb",  "Latlsb",  "Latdir",    "Longmsb",
                                  "Longlsb", "Longdir", "Indicator", "NightIntensity"};

EditableList* list(QWidget* screen, const char* name) {
    return child<EditableList>(screen, name);
}

// Stores ClockAddr plus nine section keys, the ten keys the closing test reads back; only the
// longitude direction varies, so pickSends can try texts that do or do not match an item.
void storeWorkedExample(TestFolder& folder, const QString& longDirection) {
    folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("7"));
    const std::pair<const char*, QString> keys[] = {
        {"ZoneNumber", QStringLiteral("12")},
        {"Latmsb", QStringLiteral("35")},
        {"Latlsb", QStringLiteral("41")},
        {"Latdir", QStringLiteral("North")},
        {"Longmsb", QStringLiteral("139")},
        {"Longlsb", QStringLiteral("45")},
        {"Longdir", longDirection},
        {"Indicator", QStringLiteral("Decimal Point")},
        {"NightIntensity", QStringLiteral("3")},
    };
    // Each pair becomes one key of the SunriseSunset section, its name converted from Latin-1.
    for (const auto& [key, value] : keys)
        folder.write(Section, QString::fromLatin1(key), value);
}

} // namespace

class TestSunriseScreen : public QObject {
    Q_OBJECT
  private slots:
    // No settings: empty lists, the lists filled, and nothing written or sent while opening.
    void firstOpening() {
        ScreenRig rig;
        // Snapshot of data.ini before opening, compared afterwards to show that opening writes
        // nothing.
        const QByteArray before = rig.folder.dataIniBytes();
        auto* screen = rig.open<SunriseScreen>();
        QCOMPARE(rig.folder.dataIniBytes(), before);
        QCOMPARE(screen->addressBox()->text(), QString());
        QCOMPARE(list(screen, "ZoneNumber")->text(), QString());
        // The zone list holds 24 entries and the longitude-degree list 181, filled even with no
        // settings.
        QCOMPARE(list(screen, "ZoneNumber")->count(), 24);
        QCOMPARE(list(screen, "Longmsb")->count(), 181);
        for (const char* name : ValueLists) {
            QCOMPARE(list(screen, name)->text(), QString());
            QCOMPARE(list(screen, name)->selectedIndex(), -1);
        }
        QCOMPARE(screen->windowTitle(), QStringLiteral("Sunrise/Setset Configuration"));
        // Waits up to 100 ms; any datagram arriving in that time fails the test.
        QVERIFY(!rig.device.waitForDatagrams(1, 100));
        screen->closeScreen();
    }

    // The port opens last: its message finds the values restored.
    void portOpensAfterTheValues() {
        // With the port missing, the comm-settings message appears while the screen opens, so the
        // test can inspect the screen at that moment.
        ScreenRig rig(ScreenRig::Switches::Both, ScreenRig::Port::Missing);
        storeWorkedExample(rig.folder, QStringLiteral("East"));
        // Runs when the message box is shown and records what the screen holds then, in the
        // message's seen field.
        rig.messages.whenShown = [&] {
            return list(rig.screen.get(), "NightIntensity")->text() + rig.screen->addressBox()->text();
        };
        auto* screen = rig.open<SunriseScreen>();
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        // "37" is NightIntensity "3" followed by address "7", so both were restored before the
        // port message appeared.
        QCOMPARE(rig.messages.messages[0].seen, QStringLiteral("37"));
        screen->closeScreen();
    }

    // A pick in any value list sends the whole set; a direction or indicator restored as one of
    // its items counts as that item, other text as no item ("1").
    void pickSends_data() {
        QTest::addColumn<QString>("longDirection");
        QTest::addColumn<QByteArray>("frame");
        // The three rows' frames differ in one character: "East" gives 0, while "Eastish" and
        // "east" both give 1, so matching against items is exact and case-sensitive.
        QTest::newRow("worked example") << "East"
                                        << "*! 77012 354101394502 3" + xs(11) + "#";
        QTest::newRow("text of no item") << "Eastish"
                                         << "*! 77012 354101394512 3" + xs(11) + "#";
        QTest::newRow("case differs") << "east"
                                      << "*! 77012 354101394512 3" + xs(11) + "#";
    }
    void pickSends() {
        QFETCH(QString, longDirection);
        QFETCH(QByteArray, frame);
        ScreenRig rig;
        storeWorkedExample(rig.folder, longDirection);
        auto* screen = rig.open<SunriseScreen>();
        // Picking the first latitude-direction item triggers the send; the longitude direction in
        // the frame comes from the stored text.
        QVERIFY(pickItem(list(screen, "Latdir"), 0));
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{frame});
        screen->closeScreen();
    }

    // Every value list sends on a pick; the zone list only justifies its text.
    void everyValueListSends() {
        ScreenRig rig;
        auto* screen = rig.open<SunriseScreen>();
        auto* zone = list(screen, "ZoneNumber");
        // The fifth zone item comes back as " 5", padded on the left to two characters.
        QVERIFY(pickItem(zone, 4));
        QCOMPARE(zone->text(), QStringLiteral(" 5"));
        zone->lineEdit()->clear();
        // Typing "123" leaves "23": the zone text is kept to its last two characters.
        QTest::keyClicks(zone->lineEdit(), QStringLiteral("123"));
        QCOMPARE(zone->text(), QStringLiteral("23"));
        // Neither the zone pick nor the typing has sent anything.
        QVERIFY(!rig.device.waitForDatagrams(1, 100));
        int sent = 0;
        // Each pick must add exactly one datagram; the running count is what waitForDatagrams
        // expects, and the list name labels a failure.
        for (const char* name : ValueLists) {
            QVERIFY(pickItem(list(screen, name), 1));
            QVERIFY2(rig.device.waitForDatagrams(++sent), name);
        }
        // The last frame holds the state left by all eight second-item picks.
        QCOMPARE(rig.device.datagrams.last().data, "*!  7023  1 11  1 111 2" + xs(11) + "#");
        screen->closeScreen();
    }

    // A zone typed with a character of the code page above 127 (€) is justified to that one byte,
    // and the frame carries it.
    void typedZoneKeepsItsCharacter() {
        ScreenRig rig;
        auto* screen = rig.open<SunriseScreen>();
        auto* zone = list(screen, "ZoneNumber");
        zone->lineEdit()->clear();
        // The euro sign goes in as one character, and the screen pads it to two.
        typeText(zone->lineEdit(), QStringLiteral("€"));
        QCOMPARE(zone->text(), QStringLiteral(" €"));
        QVERIFY(pickItem(list(screen, ValueLists[0]), 1));
        QVERIFY(rig.device.waitForDatagrams(1));
        // Bytes 6 and 7 of the frame hold the zone; the euro sign travels as the single byte 0x80.
        QCOMPARE(rig.device.datagrams.last().data.mid(6, 2), QByteArray(" \x80"));
        screen->closeScreen();
    }

    // Typing into a list, Enter included, sends nothing and selects no item.
    void typingIsNoPick() {
        ScreenRig rig;
        auto* screen = rig.open<SunriseScreen>();
        auto* direction = list(screen, "Latdir");
        // Focus goes to the list first, so the key clicks and Return reach its line edit.
        direction->setFocus();
        QTest::keyClicks(direction->lineEdit(), QStringLiteral("South"));
        QTest::keyClick(direction->lineEdit(), Qt::Key_Return);
        QVERIFY(!rig.device.waitForDatagrams(1, 100));
        QCOMPARE(direction->text(), QStringLiteral("South"));
        // Return neither selects an item nor sends; only the typed text remains.
        QCOMPARE(direction->selectedIndex(), -1);
        screen->closeScreen();
    }

    // A typed text equal to an item, the focus then moved on with Tab: still no pick, nothing sent.
    void typedItemTextIsNoPick_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::newRow("latitude degrees") << "Latmsb"
                                          << "35";
        QTest::newRow("longitude direction") << "Longdir"
                                             << "East";
        QTest::newRow("indicator") << "Indicator"
                                   << "Decimal Point";
        QTest::newRow("night intensity") << "NightIntensity"
                                         << "3";
    }
    void typedItemTextIsNoPick() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        ScreenRig rig;
        auto* screen = rig.open<SunriseScreen>();
        // The window must be active for Tab to move focus out of the list.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        auto* box = list(screen, qPrintable(name));
        // typeAndTab types the text and presses Tab; hasFocus then confirms that focus really
        // left.
        typeAndTab(box, typed);
        QVERIFY(!box->hasFocus());
        QVERIFY(!rig.device.waitForDatagrams(1, 150));
        QCOMPARE(box->text(), typed);
        QCOMPARE(box->selectedIndex(), -1);
        screen->closeScreen();
    }

    // Closing writes all ten keys, changed or not, and sends the save frame.
    void closingWritesAndSaves() {
        ScreenRig rig;
        storeWorkedExample(rig.folder, QStringLiteral("West"));
        auto* screen = rig.open<SunriseScreen>();
        // The address is changed just before closing; the save frame must carry it padded to " 9",
        // and ClockAddr must read "9".
        screen->addressBox()->setText(QStringLiteral("9"));
        screen->closeScreen();
        QCOMPARE(rig.datagrams(1), QList<QByteArray>{expectedSave(" 9")});
        QCOMPARE(rig.folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("9"));
        QCOMPARE(rig.folder.read(Section, QStringLiteral("Longdir")), QStringLiteral("West"));
        QCOMPARE(rig.folder.read(Section, QStringLiteral("Indicator")), QStringLiteral("Decimal Point"));
        // An untouched key still reads back as stored.
        QCOMPARE(rig.folder.read(Section, QStringLiteral("ZoneNumber")), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestSunriseScreen)
#include "tst_sunrise_screen.moc"
