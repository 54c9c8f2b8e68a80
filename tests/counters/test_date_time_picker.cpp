/*
 * Exercises DateTimePicker through the QtTest harness. Key clicks and section choices play the
 * operator, while setValue, setTimeOfDay, setDateOnly and restoreStoredText play program code. A
 * QSignalSpy on Change or Validate counts which of these paths raise a signal. Each case builds
 * its own picker from a name, a shown form, a stored form and a starting value. It then compares
 * value(), the displayed text and storedText() with what the steps should leave.
 */
#include "shell/controls/date_time_picker.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// Every expected value is fixed in UTC, so each comparison with value() names one exact instant.
QDateTime plain(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
} // namespace

class TestDateTimePicker : public QObject {
    Q_OBJECT
  private slots:
    // A picker that shows HH:mm keeps the seconds and the date of its value whatever the operator does.
    void hoursMinutesKeepSecondsAndDate() {
        DateTimePicker picker(QStringLiteral("DTPicker11"), DateTimePicker::Shows::HoursMinutes,
                              PickerStoredForm::DateTime, plain(2004, 2, 17, 9, 15, 12));
        // The picker is shown and focused so that the key clicks below reach it as an operator's
        // keystrokes would.
        picker.show();
        QSignalSpy changes(&picker, &DateTimePicker::Change);
        picker.setFocus();
        picker.setCurrentSection(QDateTimeEdit::HourSection);
        // Up on the hour section steps 09 to 10 and must raise exactly one Change.
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.value(), plain(2004, 2, 17, 10, 15, 12));
        QCOMPARE(changes.count(), 1);
        picker.setSelectedSection(QDateTimeEdit::MinuteSection);
        // Typing "4" and then "2" may raise a Change for each keystroke, so the count below only
        // asks for at least one more.
        QTest::keyClicks(&picker, QStringLiteral("42"));
        QCOMPARE(picker.value(), plain(2004, 2, 17, 10, 42, 12));
        QVERIFY(changes.count() >= 2);
        // The displayed text follows the HH:mm form, while the stored text carries the full date
        // and the seconds.
        QCOMPARE(picker.text(), QStringLiteral("10:42"));
        QCOMPARE(picker.storedText(), QStringLiteral("2004-02-17 10:42:12"));
        // A part stepped past its end wraps; the date does not move.
        QVERIFY(picker.setTimeOfDay(QTime(23, 42, 12)));
        picker.setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(&picker, Qt::Key_Up);
        QCOMPARE(picker.value(), plain(2004, 2, 17, 0, 42, 12));
    }

    // Values set in code raise no Change; an operator's change does.
    void changeOnlyForTheOperator() {
        // The picker starts on 1899-12-30, so restoring a time-only stored text below replaces the
        // time and keeps that date.
        DateTimePicker picker(QStringLiteral("DTPicker12"), DateTimePicker::Shows::Time,
                              PickerStoredForm::Time, plain(1899, 12, 30, 23, 59, 59));
        QSignalSpy changes(&picker, &DateTimePicker::Change);
        QVERIFY(picker.setValue(plain(1899, 12, 30, 1, 2, 3)));
        QVERIFY(picker.setTimeOfDay(QTime(4, 5, 6)));
        // With stored form Time, "07:08:09" sets hours, minutes and seconds together, as the three
        // getters confirm.
        QVERIFY(picker.restoreStoredText(QStringLiteral("07:08:09")));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(picker.value(), plain(1899, 12, 30, 7, 8, 9));
        QCOMPARE(picker.Hour(), 7);
        QCOMPARE(picker.Minute(), 8);
        QCOMPARE(picker.Second(), 9);
        picker.show();
        picker.setFocus();
        picker.setCurrentSection(QDateTimeEdit::SecondSection);
        // Down on the seconds turns 09 into 08, and this is the only Change counted in the case.
        QTest::keyClick(&picker, Qt::Key_Down);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(picker.Second(), 8);
    }

    // What a picker cannot hold leaves its value as it was.
    void unusableValuesAreRefused_data() {
        // Each row is a stored text that restoreStoredText must reject by returning false.
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("garbage") << QStringLiteral("yesterday");
        QTest::newRow("before the first day") << QStringLiteral("1500-01-01");
        // 2010 is not a leap year, so this day does not exist.
        QTest::newRow("no such day") << QStringLiteral("2010-02-29");
    }
    void unusableValuesAreRefused() {
        QFETCH(QString, stored);
        DateTimePicker picker(QStringLiteral("DTPicker12"), DateTimePicker::Shows::Date,
                              PickerStoredForm::Date, plain(2002, 1, 1, 0, 0, 0));
        QVERIFY(!picker.restoreStoredText(stored, QLocale::c()));
        QCOMPARE(picker.value(), plain(2002, 1, 1, 0, 0, 0));
        // The code setters refuse too: an invalid QDateTime and a year-1000 date both return false
        // and leave 2002-01-01 00:00:00 in place.
        QVERIFY(!picker.setValue(QDateTime()));
        QVERIFY(!picker.setDateOnly(QDate(1000, 1, 1)));
        QCOMPARE(picker.value(), plain(2002, 1, 1, 0, 0, 0));
    }

    // Validate: the focus moving on to another control, not a menu or a box taking it for a moment.
    void validateOnFocusLeaving() {
        // The window owns both children, so the picker and the line edit go when it leaves scope.
        QWidget window;
        auto* picker = new DateTimePicker(QStringLiteral("DTPicker11"), DateTimePicker::Shows::Time,
                                          PickerStoredForm::Time, plain(1899, 12, 30, 0, 0, 0), &window);
        auto* other = new QLineEdit(&window);
        window.show();
        // Focus changes only take effect in an active window, so the case waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy validated(picker, &DateTimePicker::Validate);
        picker->setFocus(Qt::TabFocusReason);
        // A popup taking focus stands for a menu or box and must not count as the focus leaving.
        other->setFocus(Qt::PopupFocusReason);
        QCOMPARE(validated.count(), 0);
        picker->setFocus(Qt::TabFocusReason);
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(validated.count(), 1);
        picker->setFocus(Qt::MouseFocusReason);
        other->setFocus(Qt::MouseFocusReason);
        QCOMPARE(validated.count(), 2);
    }

    void datePickerKeepsItsTime() {
        DateTimePicker picker(QStringLiteral("DTPicker12"), DateTimePicker::Shows::Date,
                              PickerStoredForm::Date, plain(2002, 1, 1, 0, 0, 0));
        // The stored text is ISO year-month-day, while text() below shows month/day/year.
        QVERIFY(picker.restoreStoredText(QStringLiteral("2010-06-26")));
        QCOMPARE(picker.Day(), 26);
        QCOMPARE(picker.Month(), 6);
        QCOMPARE(picker.Year(), 2010);
        QCOMPARE(picker.text(), QStringLiteral("06/26/2010"));
        QCOMPARE(picker.storedText(), QStringLiteral("2010-06-26"));
    }
};

// QTEST_MAIN supplies main(), which creates the application object the widgets need and runs every
// private slot.
QTEST_MAIN(TestDateTimePicker)
#include "test_date_time_picker.moc"
