#include "shell/window_place.h"

#include <QTest>

namespace {
// The offscreen platform's one screen, and two screens side by side with a gap between them (the
// right one shorter), as an operator's desk might have them.
const QRect Single(0, 0, 800, 800);
const QRect Left(0, 0, 800, 800);
const QRect Right(1000, 0, 800, 600);
const QPoint DefaultPlace(66, 66); // 1000 twips
} // namespace

class TestWindowPlace : public QObject {
    Q_OBJECT
  private slots:
    void placeOfAStoredWindow_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("primary");
        QTest::addColumn<QPoint>("expected");
        const QList<QRect> one{Single};
        const QList<QRect> two{Left, Right};

        QTest::newRow("default place") << QPoint(66, 66) << 480 << one << Single << QPoint(66, 66);
        QTest::newRow("on screen") << QPoint(100, 200) << 480 << one << Single << QPoint(100, 200);
        QTest::newRow("top-left corner") << QPoint(0, 0) << 480 << one << Single << QPoint(0, 0);
        QTest::newRow("partly off the left")
            << QPoint(-400, 100) << 480 << one << Single << QPoint(-400, 100);
        QTest::newRow("last pixel on the left")
            << QPoint(-479, 100) << 480 << one << Single << QPoint(-479, 100);
        QTest::newRow("just off the left") << QPoint(-480, 100) << 480 << one << Single << DefaultPlace;
        QTest::newRow("last pixel on the right")
            << QPoint(799, 100) << 480 << one << Single << QPoint(799, 100);
        QTest::newRow("just off the right") << QPoint(800, 100) << 480 << one << Single << DefaultPlace;
        QTest::newRow("top edge on the top row") << QPoint(100, 0) << 480 << one << Single << QPoint(100, 0);
        QTest::newRow("just off the top") << QPoint(100, -1) << 480 << one << Single << DefaultPlace;
        QTest::newRow("top edge on the bottom row")
            << QPoint(100, 799) << 480 << one << Single << QPoint(100, 799);
        QTest::newRow("just off the bottom") << QPoint(100, 800) << 480 << one << Single << DefaultPlace;
        QTest::newRow("far off, a monitor unplugged")
            << QPoint(-4000, 20000) << 480 << one << Single << DefaultPlace;
        QTest::newRow("both negative") << QPoint(-100, -100) << 480 << one << Single << DefaultPlace;
        QTest::newRow("width not known yet") << QPoint(799, 799) << 0 << one << Single << QPoint(799, 799);
        // Whether the top edge reaches the screen is the window's own width.
        QTest::newRow("narrow window off the left")
            << QPoint(-300, 100) << 200 << one << Single << DefaultPlace;
        QTest::newRow("wide window on the left")
            << QPoint(-300, 100) << 400 << one << Single << QPoint(-300, 100);

        QTest::newRow("on the second screen") << QPoint(1100, 100) << 480 << two << Left << QPoint(1100, 100);
        QTest::newRow("in the gap") << QPoint(850, 100) << 100 << two << Left << DefaultPlace;
        QTest::newRow("from the gap onto the second")
            << QPoint(850, 100) << 151 << two << Left << QPoint(850, 100);
        QTest::newRow("below the shorter second") << QPoint(1100, 700) << 480 << two << Left << DefaultPlace;
        QTest::newRow("beside the first, below the second")
            << QPoint(700, 700) << 480 << two << Left << QPoint(700, 700);
        // The default place is on the primary screen, wherever that lies.
        QTest::newRow("primary on the right")
            << QPoint(-4000, 20000) << 480 << two << Right << QPoint(1066, 66);
        QTest::newRow("primary with a panel on top")
            << QPoint(-4000, 20000) << 480 << one << QRect(0, 30, 800, 770) << QPoint(66, 96);
        QTest::newRow("under the panel") << QPoint(100, 10) << 480 << QList<QRect>{QRect(0, 30, 800, 770)}
                                         << QRect(0, 30, 800, 770) << QPoint(66, 96);
    }
    void placeOfAStoredWindow() {
        QFETCH(QPoint, stored);
        QFETCH(int, width);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, primary);
        QFETCH(QPoint, expected);
        QCOMPARE(windowPlace(stored, width, screens, primary), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlace)
#include "test_window_place.moc"
