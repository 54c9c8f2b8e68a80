#include "app/program_screens.h"
#include "platform/serial_port.h"
#include "platform/user_store.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/device_screen.h"
#include "shell/main_window.h"
#include "shell/program_values.h"
#include "shell/screen_catalog.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/screen_driver.h"
#include "support/serial_peer.h"
#include "support/stored_place.h"
#include "support/test_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

// Every item of the menus in menu order: its captions from the menu bar down, its objectName,
// whether it can be chosen, the screen it opens (none for the status bar's toggle and for items
// whose screen the program does not have), that screen's caption, and whether its closing is
// known to send the save frame to the address it restored (checked where it is).
struct MenuRow {
    const char* path;
    const char* item;
    bool enabled;
    const char* screen;
    const char* title;
    bool saves;
};
// clang-format off
const MenuRow MenuRows[] = {
    {"Commands > Utility Comnmands", "mnuUtilityCommands", true, "frmCommands", "Utility Commands", false},
    {"&Clock > Alarm Schedule Edit", "mnuEntry", true, "Alarmentry", "KWZ Digital Clock Alarm Controller - NewFile.KWZ", false},
    {"&Clock > Alarm Schedule Misc", "mnuAlarmSchedule", true, "frmAlarm", "Alarm Configuration", false},
    {"&Clock > Time Zone Display > Model 3957 Time Zone Clock", "mnuTZ3957", true, "frmTZ3957", "Model 3957 Time Zone Display", true},
    // Both rules items open the one screen.
    {"&Clock > Time Zone Display > Configure Time Zone Rules", "mnuTimeZoneRules", true, "frmTZConfig", "Display Format", true},
    {"&Clock > Time Zone Display > Five Character Titles (5x7)", "mnu5CharTitle", true, "frmTZ5", "Digital Lettering - Five Characters Per Zone", true},
    {"&Clock > Time Zone Display > Eight Character Titles", "mnu8CharTitle", true, "frmTZ8", "Digital Lettering - Eight Characters Per Zone", true},
    {"&Clock > Time Zone Display > Nine Character Titles", "mnu9CharTitle", true, "frmTZ9", "Digital Lettering - Nine Characters Per Zone", true},
    {"&Clock > Time Zone Display > Ten Character Titles (5x7)", "mnu10CharTitle", true, "frmTZ10", "Digital Lettering - Ten Characters Per Zone", true},
    {"&Clock > Time Zone Display > Fifteen Character Titles (5x7)", "mnu15CharTitle", true, "frmTZ15", "Digital Lettering - Fifteen Characters Per Zone", true},
    {"&Clock > Time Zone Display > Sixteen Character Titles", "mnu16CharTitle", true, "frmTZ16", "Digital Lettering - Sixteen Characters Per Zone", true},
    {"&Clock > Time Zone Display > Twenty Character Titles (5x7)", "mnu20CharTitle", true, "frmTZ20", "Digital Lettering - Twenty Characters Per Zone", true},
    {"&Clock > Time Zone Display > Twenty Four Character Titles", "mnu24CharTitle", true, "frmTZ24", "Digital Lettering - Twenty Four Characters Per Zone", true},
    {"&Clock > Time Zone Display > Flexible Zone Titles", "mnuFlexTitle", true, "frmTZFlex", "Flexible Zone Lettering", true},
    {"&Clock > Sunrise-Sunset", "mnuSunriseSunset", true, "frmSunriseSunset", "Sunrise/Setset Configuration", true},
    {"C&ounter > Up/Down Counter", "mnuUpDownCounter", true, "frmCounter", "Up/Down Counter", true},
    {"C&ounter > Triple Counter", "mnuCounter3", true, "frmCounter3", "Triple Counter", true},
    {"&Timer > Short Duration Timer", "mnuShortTimer", true, "frmShortTimer", "Short Duration Timer", true},
    {"&Timer > Medium Duration Timer", "mnuMediumTimer", true, "frmMediumTimer", "Medium Duration Timer", true},
    {"&Timer > Long Duration Timer", "mnuLongTimer", true, "frmLongTimer", "Long Duration Timer", true},
    {"Messages > Standard Message Marquee", "mnuStandardMarquee", true, "frmStandardMarquee", "Standard Message Marquee", true},
    {"Messages > Moving Message Marquee", "mnuMMDisplay", true, "frmMMDisplay", "Moving Message Display Configuration", true},
    {"Messages > Matrix1", "mnuMatrix1", true, "FrmMatrix1", "Matrix1", true},
    {"&View > Status &Bar", "mnuViewStatusBar", true, "", "", false},
    {"&Setup > Display Format", "mnuDisplayFormat", true, "frmTZConfig", "Display Format", true},
    {"&Setup > Communications", "mnuCommunications", true, "frmCommunications", "Configuration", false},
    {"&Setup > NTP Time Servers", "mnuTimeServers", true, "frmTimeServerIP", "NTP Time Servers", true},
    {"&Setup > Clock IP Discovery", "mnuDiscoverIP", true, "frmDiscoverIP", "Clock IP Discovery", false},
    {"&Help > &About ", "mnuHelpAbout", true, "frmAbout", "About KWZ Digital Controller", false},
};

// The two labels of each screen's address row: the caption's name and text, then the hint's; no
// name where the screen gives its labels none.
struct AddressRow {
    const char* screen;
    const char* captionName;
    const char* caption;
    const char* hintName;
    const char* hint;
};
const AddressRow AddressRows[] = {
    {"frmCommands", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZConfig", "", "Clock Address", "", "0=All Clocks"},
    {"frmSunriseSunset", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ5", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ8", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ9", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ10", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ15", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ16", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ20", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ24", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTZ3957", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmCounter", "Label2", "Clock Address", "Label6", "0=All Clocks"},
    {"frmShortTimer", "", "Clock Address", "", "0=All Clocks"},
    {"frmMediumTimer", "", "Clock Address", "", "0=All Clocks"},
    {"frmLongTimer", "Label2", "Clock Address", "Label6", "0=All Clocks"},
    {"frmAlarm", "Label3(0)", "Clock Address", "Label6", "0=All Clocks"},
    {"frmMMDisplay", "Label3", "Display Address", "Label6", "0=All Displays"},
    {"frmStandardMarquee", "Label3", "Display Address", "Label6", "0=All Displays"},
    {"frmTZFlex", "Label3", "Display Address", "Label6", "0=All Displays"},
    {"FrmMatrix1", "Label3", "Clock Address", "Label6", "0=All Clocks"},
    {"frmTimeServerIP", "", "Clock Address", "", "0=All Clocks"},
};
// clang-format on

const QString PathStep = QStringLiteral(" > ");

// The item reached by choosing each caption of `path` in turn, from the menu bar down.
QAction* itemAt(QMainWindow& window, const QString& path) {
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& caption : path.split(PathStep)) {
        found = nullptr;
        for (QAction* action : actions)
            if (!action->isSeparator() && action->text() == caption)
                found = action;
        if (!found)
            return nullptr;
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
    }
    return found;
}

// Every item below `actions` that opens no menu of its own, as its caption path.
void collectItems(const QList<QAction*>& actions, const QString& prefix, QStringList& paths) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QString path = prefix.isEmpty() ? action->text() : prefix + PathStep + action->text();
        if (action->menu())
            collectItems(action->menu()->actions(), path, paths);
        else
            paths << path;
    }
}

// Leaves a screen the way the operator would: its Exit button (a device screen) or its OK button.
void exitScreen(QWidget* modal) {
    if (auto* screen = qobject_cast<DeviceScreen*>(modal))
        QTest::mouseClick(screen->exitButton(), Qt::LeftButton);
    else
        clickChild(modal, QStringLiteral("cmdOK"));
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void firstStartWritesTheDefaultsAndSendsNothing() {
        TestFolder folder(false);
        FakeDevice device;
        MainWindow window;
        QCOMPARE(folder.dataIniBytes(),
                 QByteArray("[CommMethod]\nALARM_DELAY=1000\nMM_DELAY=1000\nNTPIP_DELAY=1500\n"
                            "DL_DELAY=1000\nETHERNET=1\nSERIAL=0\nMMPROTOCOL=0\n"
                            "REMOTEIP=255.255.255.255\n"));
        QCOMPARE(window.pos(), QPoint(1000 / 15, 1000 / 15));
        SerialPort& serial = folder.context().serial();
        QCOMPARE(serial.CommPort(), 1);
        QCOMPARE(serial.Settings(), QStringLiteral("9600,n,8,1"));
        QVERIFY(!serial.PortOpen());
        QCOMPARE(values().CurrentRemoteIP, QStringLiteral("255.255.255.255"));
        window.show();
        window.close();
        QTest::qWait(50);
        QVERIFY(device.datagrams.isEmpty());
        // The closing adds the marquee type and writes the other keys again.
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("MMType")), QString());
        QVERIFY(folder.dataIniBytes().contains("MMTYPE=\n"));
        QVERIFY(!folder.dataIniBytes().contains("[Communications]"));
    }

    void storedPortAndRateAreApplied() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("True"));
        folder.write(QStringLiteral("Communications"), QStringLiteral("CommPort"), QStringLiteral("2"));
        folder.write(QStringLiteral("Communications"), QStringLiteral("Baud"), QStringLiteral("19200"));
        folder.restart();
        MainWindow window;
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("Ethernet")), QStringLiteral("1"));
        QCOMPARE(folder.context().serial().CommPort(), 2);
        QCOMPARE(folder.context().serial().Settings(), QStringLiteral("19200,n,8,1"));
        QCOMPARE(values().LetteringDelay, 5);

        folder.write(QStringLiteral("Communications"), QStringLiteral("CommPort"), QStringLiteral("x"));
        folder.write(QStringLiteral("Communications"), QStringLiteral("Baud"), QStringLiteral("12345"));
        folder.restart();
        MainWindow second;
        QCOMPARE(folder.context().serial().CommPort(), 1);
        QCOMPARE(folder.context().serial().Settings(), QStringLiteral("9600,n,8,1"));
        QCOMPARE(folder.read(QStringLiteral("Communications"), QStringLiteral("Baud")),
                 QStringLiteral("12345"));
    }

    void shutDownWritesSettingsClosesThePortThenSavesThePosition() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        folder.restart();
        SerialPeer peer(1);
        MainWindow window;
        window.show();
        window.move(150, 90);
        QTest::qWait(20);
        QVERIFY(folder.context().serial().open().ok());
        values().CurrentRemoteIP = QStringLiteral("127.0.0.8");
        window.close();
        QVERIFY(!folder.context().serial().PortOpen());
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")),
                 QStringLiteral("127.0.0.8"));
        const UserStore store(folder.path());
        QCOMPARE(store.readInt(QStringLiteral("MainLeft")).value_or(-1), window.frameGeometry().x() * 15);
        QCOMPARE(store.readInt(QStringLiteral("MainTop")).value_or(-1), window.frameGeometry().y() * 15);
        QCOMPARE(store.readInt(QStringLiteral("MainWidth")).value_or(-1),
                 window.frameGeometry().width() * 15);
        QVERIFY(QFile::exists(folder.path() + QStringLiteral("/pellix.conf")));
    }

    // The main window closed while a screen's send sits in a pause of the longest delay: the
    // screen closes first and in full (its keys, its save frame on both transports, no box), the
    // pause ends at once, then the communications settings and the port close; the whole stack of
    // waits unwinds, so the program can exit.
    void closingTheMainWindowMidSendClosesTheScreenFirst() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("DL_Delay"), QStringLiteral("2147483647"));
        folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("3"));
        folder.restart();
        SerialPeer peer(1);
        FakeDevice device;
        MessageRecorder messages;
        MainWindow window(programScreens());
        window.show();
        bool lateTimerFired = false;
        QTimer::singleShot(60'000, &window, [&] { lateTimerFired = true; });
        whenModalShown([&](QWidget* modal) {
            modal->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("NEW"));
            QTimer::singleShot(300, &window, [&] { window.close(); });
            clickChild(modal, QStringLiteral("Command1")); // Send: its first pause never ends by itself
        });
        window.openScreen(QStringLiteral("frmTZ5"));
        QVERIFY(!lateTimerFired);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.value(0).text));
        QVERIFY(!folder.context().serial().PortOpen());
        QCOMPARE(folder.read(QStringLiteral("DL"), QStringLiteral("FiveChar1")), QStringLiteral("NEW"));
        const QByteArray save = "*! 311" + QByteArray(28, 'x') + "#";
        QTRY_VERIFY_WITH_TIMEOUT(device.payloads().contains(save), PatientWaitMs);
        QCOMPARE(device.payloads().last(), save);
        QVERIFY(peer.waitForBytes(2 * 35)); // the first title frame, then the save
        QCOMPARE(peer.frames().size(), 2);
        QCOMPARE(peer.frames().last(), save);
    }

    // The main window closed while a screen's opening still shows "Please check your comm
    // settings", before it restored its boxes: that closing writes none of their (empty) texts over
    // the stored keys and sends no save frame to an address the screen never showed; the opening
    // goes no further, and the program quits.
    void closingTheMainWindowWhileAScreenOpensKeepsItsKeys() {
        TestFolder folder;
        folder.write(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("1"));
        folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("7"));
        folder.write(QStringLiteral("DL"), QStringLiteral("TwentyChar1"), QStringLiteral("@Lima"));
        qputenv("PELLIX_COM1", "/nonexistent/pellix-tty");
        folder.restart();
        FakeDevice device;
        MessageRecorder messages;
        MainWindow window(programScreens());
        window.show();
        int boxesShown = 0;
        messages.whenShown = [&] {
            if (boxesShown++ == 0) // the opening's box, before the operator answers it
                window.close();
            return QString();
        };
        bool shown = false;
        whenModalShown([&](QWidget* modal) {
            shown = true;
            modal->close();
        });
        window.openScreen(QStringLiteral("frmTZ20"));
        qunsetenv("PELLIX_COM1");
        QVERIFY(!shown); // the screen closed before it showed
        QVERIFY(!window.isVisible());
        QCOMPARE(folder.read(QStringLiteral("Main"), QStringLiteral("ClockAddr")), QStringLiteral("7"));
        QCOMPARE(folder.read(QStringLiteral("DL"), QStringLiteral("TwentyChar1")), QStringLiteral("@Lima"));
        QCOMPARE(folder.read(QStringLiteral("DL"), QStringLiteral("TwentyChar2")), QString());
        // No save frame, so no failed serial write to tell of.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QStringLiteral("Please check your comm settings"));
        // The rest of the shut-down ran.
        QVERIFY(QFile::exists(folder.path() + QStringLiteral("/pellix.conf")));
        QVERIFY(!folder.context().serial().PortOpen());
        QTest::qWait(50);
        QVERIFY(device.payloads().isEmpty());
    }

    // The main window's stored place: kept to the pixel while the window lies wholly on the screen
    // there; off it (a monitor unplugged), the default place instead. A screen opened from the
    // window takes the same place, and the exit stores the place the window had, so the next start
    // opens there too.
    void storedPlaceOpensOnTheScreen_data() {
        QTest::addColumn<int>("left"); // twips, as stored
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected"); // pixels
        QTest::newRow("far off the screen") << -60000 << 300000 << QPoint(66, 66);
        QTest::newRow("just above the screen") << 1500 << -15 << QPoint(66, 66);
        QTest::newRow("just right of the screen") << 12000 << 3000 << QPoint(66, 66);
        QTest::newRow("in view") << 1500 << 3000 << QPoint(100, 200);
    }
    void storedPlaceOpensOnTheScreen() {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        TestFolder folder;
        const PlacesOfAStart places = startOnStoredPlace(folder, left, top);
        QCOMPARE(places.beforeShowing, expected);
        QCOMPARE(places.shown, expected);
        QCOMPARE(places.screen, std::optional(expected));
        QCOMPARE(places.storedLeft, std::optional(expected.x() * 15));
        QCOMPARE(places.storedTop, std::optional(expected.y() * 15));
        folder.restart();
        MainWindow next;
        QCOMPARE(next.pos(), expected);
    }

    // A stored place from which the window would run past the screen (its corner near the bottom
    // right): the window, and each screen opened from it, open moved the least that puts them
    // wholly on it; the exit stores the place the window had.
    void storedPlacePartlyOffTheScreen() {
        TestFolder folder;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint corner = area.bottomRight() - QPoint(10, 10);
        const PlacesOfAStart places = startOnStoredPlace(folder, corner.x() * UserStore::TwipsPerPixel,
                                                         corner.y() * UserStore::TwipsPerPixel);
        QVERIFY(places.screen);
        QVERIFY(area.contains(places.shownFrame));
        QVERIFY(area.contains(*places.screenFrame));
        QCOMPARE(places.shownFrame.bottomRight(), area.bottomRight());
        QCOMPARE(places.screenFrame->bottomRight(), area.bottomRight());
        QCOMPARE(places.storedLeft, std::optional(places.shown.x() * 15));
        QCOMPARE(places.storedTop, std::optional(places.shown.y() * 15));
    }

    void minimizedExitKeepsTheStoredPlace() {
        TestFolder folder;
        UserStore(folder.path()).writeInt(QStringLiteral("MainLeft"), 4500);
        MainWindow window;
        QCOMPARE(window.pos().x(), 300);
        window.showMinimized();
        QTest::qWait(20);
        if (!window.isMinimized())
            QSKIP("this platform plugin does not minimize windows");
        window.close();
        QCOMPARE(UserStore(folder.path()).readInt(QStringLiteral("MainLeft")).value_or(-1), 4500);
    }

    void menusAsTheOperatorKnowsThem() {
        TestFolder folder;
        MainWindow window(programScreens());
        const QStringList tops{"Commands", "&Clock", "C&ounter", "&Timer",
                               "Messages", "&View",  "&Setup",   "&Help"};
        QStringList actual;
        for (QAction* a : window.menuBar()->actions())
            actual << a->text();
        QCOMPARE(actual, tops);
        auto* help = window.findChild<QMenu*>(QStringLiteral("mnuHelp"));
        QCOMPARE(help->actions().size(), 2);
        QVERIFY(help->actions()[0]->isSeparator());
        QVERIFY(window.findChild<QMenu*>(QStringLiteral("mnuTimeZoneDisplay")));
        // The table below lists every item, in menu order.
        QStringList items;
        collectItems(window.menuBar()->actions(), QString(), items);
        QStringList rows;
        for (const MenuRow& row : MenuRows)
            rows << QString::fromLatin1(row.path);
        QCOMPARE(items, rows);
    }

    // Each item, chosen from the menus of the program's main window: whether it can be chosen,
    // and which screen it opens (closed again by its Exit or OK button). The stored address "0"
    // comes back in the save frame of the screens whose closing sends one.
    void everyMenuItem_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saves");
        for (const MenuRow& row : MenuRows)
            QTest::newRow(row.path) << QString::fromLatin1(row.path) << QString::fromLatin1(row.item)
                                    << row.enabled << QString::fromLatin1(row.screen)
                                    << QString::fromLatin1(row.title) << row.saves;
    }
    void everyMenuItem() {
        QFETCH(QString, path);
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(bool, saves);
        TestFolder folder;
        folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("0"));
        FakeDevice device;
        MessageRecorder messages;
        MainWindow window(programScreens());
        window.show();
        QAction* action = itemAt(window, path);
        QVERIFY(action);
        QCOMPARE(action->objectName(), item);
        QCOMPARE(window.menuItem(item), action);
        QCOMPARE(action->isEnabled(), enabled);

        QString shown;
        QString shownTitle;
        // A screen opens inside the trigger; a row that opens none must show none, then or later.
        whenModalShown([&](QWidget* modal) {
            shown = modal->objectName();
            shownTitle = modal->windowTitle();
            exitScreen(modal);
        });
        action->trigger();
        if (screen.isEmpty())
            QTest::qWait(100);
        QCOMPARE(shown, screen);
        QCOMPARE(shownTitle, title);
        QVERIFY(!QApplication::activeModalWidget());
        if (saves)
            QTRY_VERIFY_WITH_TIMEOUT(device.payloads().contains("*! 011" + QByteArray(28, 'x') + "#"),
                                     PatientWaitMs);
        window.close();
    }

    void statusBarToggles() {
        TestFolder folder;
        MainWindow window;
        window.show();
        QAction* item = window.menuItem(QStringLiteral("mnuViewStatusBar"));
        QVERIFY(item->isChecked());
        QVERIFY(window.statusBar()->isVisible());
        item->trigger();
        QVERIFY(!window.statusBar()->isVisible());
        item->trigger();
        QVERIFY(window.statusBar()->isVisible());
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("sbTime")));
        window.close();
    }

    void communicationsScreenFromTheMenu() {
        TestFolder folder;
        MainWindow window;
        window.show();
        bool sawScreen = false;
        whenModalShown([&](QWidget* modal) {
            sawScreen = modal->objectName() == QLatin1String("frmCommunications");
            auto* check1 = modal->findChild<QCheckBox*>(QStringLiteral("Check1"));
            QTest::mouseClick(check1, Qt::LeftButton); // clear "Ethernet UDP"
            clickChild(modal, QStringLiteral("cmdOK"));
        });
        window.menuItem(QStringLiteral("mnuCommunications"))->trigger();
        QVERIFY(sawScreen);
        QVERIFY(!folder.context().comm().isLoaded());
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("Ethernet")), QStringLiteral("0"));
        window.close();
    }

    // The two shell windows paint into pictures (kept in a temporary folder, not the build folder).
    void screenshots() {
        TestFolder folder;
        const QTemporaryDir out;
        QVERIFY(out.isValid());
        MainWindow window;
        window.show();
        QTest::qWait(50);
        QVERIFY(window.grab().save(out.filePath(QStringLiteral("main_window.png"))));
        whenModalShown([&](QWidget* modal) {
            QTest::qWait(50);
            modal->grab().save(out.filePath(QStringLiteral("communications.png")));
            clickChild(modal, QStringLiteral("cmdOK"));
        });
        window.menuItem(QStringLiteral("mnuCommunications"))->trigger();
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("communications.png"))));
        window.close();
    }

    // The address row's two labels, caption then hint, by name and text; a named label is the only
    // control of its name on the screen.
    void addressRowLabels_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("texts");
        for (const AddressRow& row : AddressRows)
            QTest::newRow(row.screen)
                << QString::fromLatin1(row.screen) << QStringList{row.captionName, row.hintName}
                << QStringList{row.caption, row.hint};
    }
    void addressRowLabels() {
        QFETCH(QString, screen);
        QFETCH(QStringList, names);
        QFETCH(QStringList, texts);
        TestFolder folder;
        FakeDevice device;
        MessageRecorder messages;
        const ScreenCatalog catalog = programScreens();
        QVERIFY(catalog.contains(screen));
        std::unique_ptr<QDialog> dialog(catalog.value(screen)(nullptr));
        auto* opened = qobject_cast<DeviceScreen*>(dialog.get());
        QVERIFY(opened);
        opened->openScreen();
        auto* address = opened->findChild<QLineEdit*>(QStringLiteral("Address1"));
        QVERIFY(address);
        const QList<QLabel*> labels =
            address->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        QStringList shownNames;
        QStringList shownTexts;
        for (QLabel* label : labels) {
            shownNames << label->objectName();
            shownTexts << label->text();
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownTexts, texts);
        for (const QString& name : names)
            if (!name.isEmpty())
                QCOMPARE(opened->findChildren<QWidget*>(name).size(), 1);
        opened->closeScreen();
    }

    // Every screen the menus offer opens on a fresh folder, paints, and closes again.
    void everyCatalogueScreenOpensAndCloses() {
        TestFolder folder;
        const QTemporaryDir out;
        QVERIFY(out.isValid());
        MainWindow window;
        window.show();
        MessageRecorder messages;
        const ScreenCatalog catalog = programScreens();
        for (auto it = catalog.begin(); it != catalog.end(); ++it) {
            std::unique_ptr<QDialog> dialog(it.value()(&window));
            auto* screen = qobject_cast<DeviceScreen*>(dialog.get());
            QVERIFY(screen);
            screen->openScreen();
            screen->show();
            QTest::qWait(30);
            QVERIFY(screen->grab().save(out.filePath(it.key() + QStringLiteral(".png"))));
            screen->closeScreen();
            QVERIFY(!screen->isVisible());
        }
        window.close();
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
