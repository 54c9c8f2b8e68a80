/*
 * Checks windowPlace, which takes a stored top-left corner, a window size, the screens' rectangles
 * and the primary's rectangle, and returns where the window opens. A stored corner is kept when
 * some pixel of the window's top edge lies on a screen. The window is then shifted the least
 * distance that brings it wholly onto that screen. A window larger than the screen in one
 * direction is cut to the screen's size there. When no screen holds any of the top edge, the
 * window opens at a fixed offset from the primary's top-left corner.
 */
#include "shell/window_place.h"

#include <QTest>

namespace {
// The offscreen platform's one screen, and two screens side by side with a gap between them (the
// right one shorter), as an operator's desk might have them.
const QRect Single(0, 0, 800, 800);
// Together with Right, the gap is x 800 to 999, and under the shorter Right, y 600 to 799 is on
// neither screen.
const QRect Left(0, 0, 800, 800);
const QRect Right(1000, 0, 800, 600);
const QPoint DefaultPlace(66, 66); // 1000 twips
// On Single, the largest corner that keeps this window whole is (320, 500), which is 800 − 480 by
// 800 − 300.
const QSize Window(480, 300);
} // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT
  private slots:
    // The corner cases pair up: x −479 leaves pixel 0 of the 480-wide top edge on the screen and
    // is moved to 0, while x −480 ends at pixel −1 and falls back to the default place; x 799 is
    // moved to 320, and x 800 falls back.
    void placeOfAStoredWindow_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("primary");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> one{Single};
        const QList<QRect> two{Left, Right};
        // Builds an expected rectangle that has the standard Window size unless a size is given.
        auto at = [](QPoint corner, QSize size = Window) { return QRect(corner, size); };

        QTest::newRow("default place") << QPoint(66, 66) << Window << one << Single << at(DefaultPlace);
        QTest::newRow("on screen") << QPoint(100, 200) << Window << one << Single << at({100, 200});
        QTest::newRow("top-left corner") << QPoint(0, 0) << Window << one << Single << at({0, 0});
        QTest::newRow("bottom-right corner") << QPoint(320, 500) << Window << one << Single << at({320, 500});
        // Some of the top edge on the screen: moved the least that brings the window wholly in.
        QTest::newRow("partly off the left") << QPoint(-400, 100) << Window << one << Single << at({0, 100});
        QTest::newRow("last pixel on the left")
            << QPoint(-479, 100) << Window << one << Single << at({0, 100});
        QTest::newRow("just off the left")
            << QPoint(-480, 100) << Window << one << Single << at(DefaultPlace);
        QTest::newRow("last pixel on the right")
            << QPoint(799, 100) << Window << one << Single << at({320, 100});
        QTest::newRow("just off the right")
            << QPoint(800, 100) << Window << one << Single << at(DefaultPlace);
        QTest::newRow("top edge on the top row") << QPoint(100, 0) << Window << one << Single << at({100, 0});
        QTest::newRow("just off the top") << QPoint(100, -1) << Window << one << Single << at(DefaultPlace);
        QTest::newRow("top edge on the bottom row")
            << QPoint(100, 799) << Window << one << Single << at({100, 500});
        QTest::newRow("just off the bottom")
            << QPoint(100, 800) << Window << one << Single << at(DefaultPlace);
        QTest::newRow("far off, a monitor unplugged")
            << QPoint(-4000, 20000) << Window << one << Single << at(DefaultPlace);
        QTest::newRow("both negative") << QPoint(-100, -100) << Window << one << Single << at(DefaultPlace);
        // Whether the top edge reaches the screen is the window's own width.
        QTest::newRow("narrow window off the left")
            << QPoint(-300, 100) << QSize(200, 300) << one << Single << at(DefaultPlace, {200, 300});
        QTest::newRow("wide window on the left")
            << QPoint(-300, 100) << QSize(400, 300) << one << Single << at({0, 100}, {400, 300});
        // Larger than the screen: the screen's size in that direction, the rest scrolls.
        QTest::newRow("taller than the screen")
            << QPoint(100, 200) << QSize(480, 900) << one << Single << QRect(100, 0, 480, 800);
        QTest::newRow("larger than the screen")
            << QPoint(100, 200) << QSize(1180, 900) << one << Single << Single;
        QTest::newRow("too wide at the default place")
            << QPoint(-4000, 20000) << QSize(1180, 631) << one << Single << QRect(0, 66, 800, 631);

        QTest::newRow("on the second screen")
            << QPoint(1100, 100) << Window << two << Left << at({1100, 100});
        // The top edge spans x 850 to 949, which is all gap, so the window falls back to the
        // default place; at width 151 it reaches pixel 1000, and the window moves onto Right.
        QTest::newRow("in the gap") << QPoint(850, 100) << QSize(100, 300) << two << Left
                                    << at(DefaultPlace, {100, 300});
        QTest::newRow("from the gap onto the second")
            << QPoint(850, 100) << QSize(151, 300) << two << Left << at({1000, 100}, {151, 300});
        // At y 700, the top edge is under Right's 600 rows, and x 1100 to 1579 misses Left, so no
        // screen holds it.
        QTest::newRow("below the shorter second")
            << QPoint(1100, 700) << Window << two << Left << at(DefaultPlace);
        // At y 700 the top edge is on Left for x 700 to 799, so the window is clamped to Left,
        // giving (800 − 480, 800 − 300).
        QTest::newRow("beside the first, below the second")
            << QPoint(700, 700) << Window << two << Left << at({320, 500});
        // The screen of the corner, however much of the window reaches the next one.
        QTest::newRow("across two screens, mostly on the right")
            << QPoint(700, 100) << Window << QList<QRect>{Left, QRect(800, 0, 800, 800)} << Left
            << at({320, 100});
        QTest::newRow("wider than its screen, across two")
            << QPoint(500, 100) << QSize(1180, 631) << QList<QRect>{Left, QRect(1000, 0, 683, 384)} << Left
            << QRect(0, 100, 800, 631);
        // The default place is on the primary screen, wherever that lies.
        QTest::newRow("primary on the right")
            << QPoint(-4000, 20000) << Window << two << Right << at({1066, 66});
        // The default place offsets from the top-left of the rectangle given for the primary, here
        // (0, 30), so it lands at (66, 96).
        QTest::newRow("primary with a panel on top")
            << QPoint(-4000, 20000) << Window << one << QRect(0, 30, 800, 770) << at({66, 96});
        // Row 10 is above the screen rectangle that starts at y 30, so the top edge is on no
        // screen.
        QTest::newRow("under the panel") << QPoint(100, 10) << Window << QList<QRect>{QRect(0, 30, 800, 770)}
                                         << QRect(0, 30, 800, 770) << at({66, 96});
    }
    void placeOfAStoredWindow() {
        QFETCH(QPoint, stored);
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, primary);
        QFETCH(QRect, expected);
        // Screens are passed as plain rectangles, so no windowing system or real monitor is
        // needed, and the test runs without a GUI.
        QCOMPARE(windowPlace(stored, size, screens, primary), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlace)
#include "test_window_place.moc"
