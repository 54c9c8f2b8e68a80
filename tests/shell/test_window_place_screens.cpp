#include "support/stored_place.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <optional>

// An operator's desk of two monitors: the primary one on the right, 800 by 600, and another one
// left of it, 800 by 800, with a gap between them (two_screens.json; the offscreen platform makes
// the first of its screens by name the primary).
class TestWindowPlaceScreens : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(1000, 0, 800, 600));
    }

    // The main window's stored place on either monitor is kept; one off both (the gap below the
    // shorter primary, or a monitor that is gone) opens on the primary at the default place, as do
    // the screens opened from the window, and the exit stores it.
    void storedPlaceOnTwoScreens_data() {
        QTest::addColumn<int>("left"); // twips, as stored
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("expected"); // pixels
        QTest::newRow("on the left monitor") << 1500 << 3000 << QPoint(100, 200);
        // Near the primary's corner, so that the screen opened from it fits there whatever the
        // machine's fonts make of its size (the primary is only 800 by 600).
        QTest::newRow("on the primary") << 15300 << 300 << QPoint(1020, 20);
        QTest::newRow("in the gap, below the primary") << 12750 << 10500 << QPoint(1066, 66);
        QTest::newRow("off both") << -60000 << 300000 << QPoint(1066, 66);
    }
    void storedPlaceOnTwoScreens() {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, expected);
        TestFolder folder;
        const PlacesOfAStart places = startOnStoredPlace(folder, left, top);
        QCOMPARE(places.shown, expected);
        QCOMPARE(places.screen, std::optional(expected));
        QCOMPARE(places.storedLeft, std::optional(expected.x() * 15));
        QCOMPARE(places.storedTop, std::optional(expected.y() * 15));
    }
};

int main(int argc, char** argv) {
    // The offscreen platform with the two monitors, whatever platform the run asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELLIX_TWO_SCREENS);
    QApplication app(argc, argv);
    TestWindowPlaceScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_place_screens.moc"
