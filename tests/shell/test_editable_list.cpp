/*
 * Builds, for each test, a window holding an EditableList filled with four items and starting at
 * "No Alarm", next to a plain QLineEdit that can take the focus away. Each test replaces the
 * list's text by typing into its line edit, then ends the edit one way or another. It then checks
 * through a QSignalSpy on `picked`, and through `selectedIndex()`, `currentIndex()` and `text()`,
 * what the list did. focusLeaving runs once per data row, and dropDownPicks opens the popup twice
 * and empties the spy between the two picks.
 */
#include "shell/controls/editable_list.h"
#include "support/patience.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A typed text is never a pick: however the focus leaves the list, a text that matches an item
// (case included) selects nothing and raises no `picked`; only the open drop-down picks.
class TestEditableList : public QObject {
    Q_OBJECT

    struct Rig {
        // Owns the list and the line edit as children, so each test's Rig deletes both when it
        // goes out of scope.
        QWidget window;
        EditableList* list;
        QLineEdit* other;
        Rig() {
            auto* layout = new QVBoxLayout(&window);
            list = new EditableList(QStringLiteral("List"), &window);
            list->fill({QStringLiteral("No Alarm"), QStringLiteral("Monday"), QStringLiteral("-3.5"),
                        QStringLiteral("7")});
            // Starts at an item other than any typed text, so every row really changes the text.
            list->setText(QStringLiteral("No Alarm"));
            other = new QLineEdit(&window);
            layout->addWidget(list);
            layout->addWidget(other);
            window.show();
            // Asking for activation here lets each test wait for it with qWaitForWindowActive
            // before moving the focus.
            QApplication::setActiveWindow(&window);
        }
    };

  private slots:
    void focusLeaving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        const QStringList ways{
            QStringLiteral("Tab"),      QStringLiteral("Backtab"),      QStringLiteral("click elsewhere"),
            QStringLiteral("shortcut"), QStringLiteral("other reason"), QStringLiteral("window deactivated")};
        // Each typed text equals an item exactly (rows 2, 3 and 4 of the fill), so 3 texts times 6
        // ways give 18 rows.
        for (const QString& typed : {QStringLiteral("Monday"), QStringLiteral("-3.5"), QStringLiteral("7")})
            for (const QString& way : ways)
                QTest::addRow("%s, %s", qPrintable(typed), qPrintable(way)) << typed << way;
    }
    void focusLeaving() {
        QFETCH(QString, typed);
        QFETCH(QString, way);
        Rig rig;
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        rig.list->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(rig.list->hasFocus(), PatientWaitMs);
        const int indexBefore = rig.list->currentIndex();
        QSignalSpy picked(rig.list, &EditableList::picked);
        // Selecting all first makes the typing replace "No Alarm" instead of adding to it, so
        // text() equals `typed`.
        rig.list->lineEdit()->selectAll();
        QTest::keyClicks(rig.list->lineEdit(), typed);
        QCOMPARE(rig.list->text(), typed);

        // Keys go to the widget that holds the focus, which may be the list's inner line edit
        // rather than the list.
        if (way == QLatin1String("Tab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (way == QLatin1String("Backtab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else if (way == QLatin1String("click elsewhere"))
            QTest::mouseClick(rig.other, Qt::LeftButton);
        else if (way == QLatin1String("shortcut"))
            rig.other->setFocus(Qt::ShortcutFocusReason);
        else if (way == QLatin1String("other reason"))
            rig.other->setFocus(Qt::OtherFocusReason);
        else {
            // Only an event is sent, so the list keeps the focus; that is why the wait below skips
            // this way.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(rig.list, &out);
        }
        if (way != QLatin1String("window deactivated"))
            QTRY_VERIFY_WITH_TIMEOUT(!rig.list->hasFocus(), PatientWaitMs);
        // Lets any posted event run before the counts are read, so a late pick would still be
        // seen.
        QApplication::processEvents();

        QCOMPARE(picked.count(), 0);
        // -1 means nothing is selected, even though the text equals an item.
        QCOMPARE(rig.list->selectedIndex(), -1);
        QCOMPARE(rig.list->currentIndex(), indexBefore);
        QCOMPARE(rig.list->text(), typed);
    }

    // Enter in the box takes nothing from the list either.
    void enterIsNoPick() {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        rig.list->setFocus();
        QSignalSpy picked(rig.list, &EditableList::picked);
        rig.list->lineEdit()->selectAll();
        // The text differs from "Monday" only in case and still picks nothing.
        QTest::keyClicks(rig.list->lineEdit(), QStringLiteral("monday"));
        QTest::keyClick(rig.list->lineEdit(), Qt::Key_Return);
        QCOMPARE(picked.count(), 0);
        QCOMPARE(rig.list->text(), QStringLiteral("monday"));
        QCOMPARE(rig.list->selectedIndex(), -1);
    }

    // The open drop-down picks: a click on an item and Enter on the keyboard's item.
    void dropDownPicks() {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowActive(&rig.window));
        QSignalSpy picked(rig.list, &EditableList::picked);
        rig.list->showPopup();
        QAbstractItemView* view = rig.list->view();
        // The click must wait until the popup is shown, or it lands on a view not yet on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Row 1 holds "Monday", so the pick carries 1.
        const QModelIndex item = view->model()->index(1, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        QTRY_COMPARE_WITH_TIMEOUT(picked.count(), 1, PatientWaitMs);
        // takeFirst empties the spy, so the second pick is again counted from zero.
        QCOMPARE(picked.takeFirst().at(0).toInt(), 1);
        QCOMPARE(rig.list->selectedIndex(), 1);
        QCOMPARE(rig.list->text(), QStringLiteral("Monday"));

        rig.list->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Row 3 holds "7", and Return on the view picks its current item.
        view->setCurrentIndex(view->model()->index(3, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(picked.count(), 1, PatientWaitMs);
        QCOMPARE(picked.takeFirst().at(0).toInt(), 3);
        QCOMPARE(rig.list->text(), QStringLiteral("7"));
    }
};

QTEST_MAIN(TestEditableList)
#include "test_editable_list.moc"
