/*
 * Checks that four main-window menu items are enabled and that the screen each one names in the
 * catalogue builds a dialog with the expected object name and caption. Each row opens a fresh
 * window inside a test folder and calls the catalogue's builder with the window as parent.
 */
#include "shell/main_window.h"
#include "shell/screen_catalog.h"
#include "support/test_folder.h"

#include <QAction>
#include <QDialog>
#include <QtTest>

// The setup screens are in the catalogue, so their menu items are enabled, and the two time zone
// rules items open the one screen.
class TestSetupCatalog : public QObject {
    Q_OBJECT
private slots:
    void menuItemsOpenTheirScreens_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("utility") << "mnuUtilityCommands" << "frmCommands" << "Utility Commands";
        // Both time zone rules rows name frmTZConfig, so two menu items give the same dialog and
        // caption.
        QTest::newRow("time zone rules") << "mnuTimeZoneRules" << "frmTZConfig" << "Display Format";
        QTest::newRow("display format") << "mnuDisplayFormat" << "frmTZConfig" << "Display Format";
        QTest::newRow("sunrise") << "mnuSunriseSunset" << "frmSunriseSunset" << "Sunrise/Setset Configuration";
    }
    void menuItemsOpenTheirScreens() {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        TestFolder folder;
        MainWindow window;
        QAction* action = window.menuItem(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        // The unique_ptr deletes the dialog at the end of the row, before the window it was
        // parented to.
        std::unique_ptr<QDialog> dialog(screenCatalog().value(screen)(&window));
        QCOMPARE(dialog->objectName(), screen);
        QCOMPARE(dialog->windowTitle(), caption);
    }
};

QTEST_MAIN(TestSetupCatalog)
#include "tst_catalog.moc"
