/*
 * Opens each counter and timer screen from the main menu, with Ethernet on, serial off and the
 * clock address stored as "0". For each row it checks that the item is enabled and that triggering
 * it shows a modal screen with the expected object name and caption. After that screen's cmdOK is
 * clicked, it checks that the fake device received the frame for address " 0".
 */
#include "counter_rig.h"

#include "shell/main_window.h"
#include "support/screen_driver.h"

#include <QAction>
#include <QDialog>
#include <QTest>

// The five menu items are enabled and each opens its screen modally; "E&xit" closes it with the
// closing frame (the address box restored "0").
class TestCountersMenu : public QObject {
    Q_OBJECT
  private slots:
    void menuItemsOpenTheirScreens_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::newRow("up/down") << "mnuUpDownCounter"
                                 << "frmCounter"
                                 << "Up/Down Counter";
        QTest::newRow("triple") << "mnuCounter3"
                                << "frmCounter3"
                                << "Triple Counter";
        QTest::newRow("short") << "mnuShortTimer"
                               << "frmShortTimer"
                               << "Short Duration Timer";
        QTest::newRow("medium") << "mnuMediumTimer"
                                << "frmMediumTimer"
                                << "Medium Duration Timer";
        QTest::newRow("long") << "mnuLongTimer"
                              << "frmLongTimer"
                              << "Long Duration Timer";
    }
    void menuItemsOpenTheirScreens() {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        CounterRig rig(true, false);
        // The stored "0" goes out padded to two bytes, " 0", in the frame checked at the end.
        rig.folder.write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), QStringLiteral("0"));
        MainWindow window;
        QAction* action = window.menuItem(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QString shown;
        QString title;
        // Records the name and caption of the modal screen that appears, then clicks its cmdOK to
        // close it.
        whenModalShown([&](QWidget* modal) {
            shown = modal->objectName();
            title = modal->windowTitle();
            clickChild(modal, QStringLiteral("cmdOK"));
        });
        action->trigger();
        QCOMPARE(shown, screen);
        QCOMPARE(title, caption);
        // The frame travels over UDP, so the check is retried until the fake device has it or
        // QTRY_VERIFY's timeout runs out.
        QTRY_VERIFY(rig.device.payloads().contains(expectedFrame(" 0", "11")));
    }
};

// QTEST_MAIN creates the application object that the window and its screens need.
QTEST_MAIN(TestCountersMenu)
#include "test_counters_menu.moc"
