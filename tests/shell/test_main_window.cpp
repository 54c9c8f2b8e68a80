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
#include "support/test_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesTheDefaultsAndSendsNothing() {
        TestFolder folder(false);
        FakeDevice device;
        MainWindow window;
        QCOMPARE(folder.dataIniBytes(), QByteArray("[CommMethod]\nALARM_DELAY=1000\nMM_DELAY=1000\nNTPIP_DELAY=1500\n"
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
        QCOMPARE(folder.read(QStringLiteral("Communications"), QStringLiteral("Baud")), QStringLiteral("12345"));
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
        QCOMPARE(folder.read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP")), QStringLiteral("127.0.0.8"));
        const UserStore store(folder.path());
        QCOMPARE(store.readInt(QStringLiteral("MainLeft")).value_or(-1), window.frameGeometry().x() * 15);
        QCOMPARE(store.readInt(QStringLiteral("MainTop")).value_or(-1), window.frameGeometry().y() * 15);
        QCOMPARE(store.readInt(QStringLiteral("MainWidth")).value_or(-1), window.frameGeometry().width() * 15);
        QVERIFY(QFile::exists(folder.path() + QStringLiteral("/pellix.conf")));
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
        MainWindow window;
        const QStringList tops{"Commands", "&Clock", "C&ounter", "&Timer", "Messages", "&View", "&Setup", "&Help"};
        QStringList actual;
        for (QAction* a : window.menuBar()->actions())
            actual << a->text();
        QCOMPARE(actual, tops);
        QCOMPARE(window.menuItem(QStringLiteral("mnuUtilityCommands"))->text(), QStringLiteral("Utility Comnmands"));
        QCOMPARE(window.menuItem(QStringLiteral("mnuHelpAbout"))->text(), QStringLiteral("&About "));
        auto* help = window.findChild<QMenu*>(QStringLiteral("mnuHelp"));
        QCOMPARE(help->actions().size(), 2);
        QVERIFY(help->actions()[0]->isSeparator());
        auto* tz = window.findChild<QMenu*>(QStringLiteral("mnuTimeZoneDisplay"));
        QCOMPARE(tz->actions().size(), 11);
        QVERIFY(window.menuItem(QStringLiteral("mnuCommunications"))->isEnabled());
        // Items open their screen once it exists; both rules items open the same one.
        for (const char* name : {"mnuTZ3957", "mnuUpDownCounter", "mnuTimeServers", "mnuDisplayFormat"}) {
            QAction* item = window.menuItem(QString::fromLatin1(name));
            QVERIFY(item);
            Q_UNUSED(item);
        }
        QCOMPARE(window.menuItem(QStringLiteral("mnuDisplayFormat"))->isEnabled(),
                 screenCatalog().contains(QStringLiteral("frmTZConfig")));
        QCOMPARE(window.menuItem(QStringLiteral("mnuTimeZoneRules"))->isEnabled(),
                 window.menuItem(QStringLiteral("mnuDisplayFormat"))->isEnabled());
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

    void screenshots() {
        // Pictures of the two shell windows, to look at by eye.
        TestFolder folder;
        MainWindow window;
        window.show();
        QTest::qWait(50);
        const QString out = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(out);
        QVERIFY(window.grab().save(out + QStringLiteral("/main_window.png")));
        whenModalShown([&](QWidget* modal) {
            QTest::qWait(50);
            modal->grab().save(out + QStringLiteral("/communications.png"));
            clickChild(modal, QStringLiteral("cmdOK"));
        });
        window.menuItem(QStringLiteral("mnuCommunications"))->trigger();
        QVERIFY(QFile::exists(out + QStringLiteral("/communications.png")));

        // Every screen the menus offer opens on a fresh folder and closes again.
        MessageRecorder messages;
        const ScreenCatalog& catalog = screenCatalog();
        for (auto it = catalog.begin(); it != catalog.end(); ++it) {
            std::unique_ptr<QDialog> dialog(it.value()(&window));
            auto* screen = qobject_cast<DeviceScreen*>(dialog.get());
            QVERIFY(screen);
            screen->openScreen();
            screen->show();
            QTest::qWait(30);
            QVERIFY(screen->grab().save(out + QStringLiteral("/") + it.key() + QStringLiteral(".png")));
            screen->closeScreen();
            QVERIFY(!screen->isVisible());
        }
        window.close();
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
