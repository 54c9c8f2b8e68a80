/*
 * Checks, row by row, that triggering a main-window menu action found by object name opens a modal
 * whose object name and title match the row. The callback records the modal as "name|title" and
 * closes it if it is a DeviceScreen, so the comparison runs after trigger() returns.
 */
#include "shell/device_screen.h"
#include "shell/main_window.h"
#include "support/screen_driver.h"
#include "support/test_folder.h"

#include <QAction>
#include <QApplication>
#include <QtTest>

// "&Setup" opens both network screens as modal dialogs of the main window.
class TestNetworkMenus : public QObject {
    Q_OBJECT
  private slots:
    void menuItemsOpenTheirScreens_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("NTP") << "mnuTimeServers"
                             << "frmTimeServerIP"
                             << "NTP Time Servers";
        QTest::newRow("discovery") << "mnuDiscoverIP"
                                   << "frmDiscoverIP"
                                   << "Clock IP Discovery";
    }
    void menuItemsOpenTheirScreens() {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        TestFolder folder;
        MainWindow window;
        QAction* action = window.menuItem(item);
        QVERIFY(action && action->isEnabled());
        QString opened;
        // Registered before trigger(), since the modal is shown from inside that call.
        whenModalShown([&](QWidget* modal) {
            opened = modal->objectName() + QLatin1Char('|') + modal->windowTitle();
            if (auto* device = qobject_cast<DeviceScreen*>(modal))
                device->closeScreen();
        });
        action->trigger();
        // One joined string compares name and title together and shows both on a mismatch.
        QCOMPARE(opened, screen + QLatin1Char('|') + caption);
    }
};

QTEST_MAIN(TestNetworkMenus)
#include "tst_network_menus.moc"
