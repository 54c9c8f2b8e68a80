#pragma once
#include "shell/controls/picker_text.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QLocale>
#include <QString>

// The one date/time picker of the program. It keeps its whole value, date and seconds included,
// whatever it shows: a picker that shows hours and minutes still carries its seconds and date,
// and stepping or typing changes only the part the operator touches. Values are plain (no time
// zone), so no daylight-saving gap ever moves them.
//
// Change is raised for the operator's changes only: setting the value in code (setValue, the
// restores) raises nothing. Use these setters, never QDateTimeEdit's own (they would raise it).
class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT
  public:
    enum class Shows {
        Time,         // hours, minutes and seconds
        HoursMinutes, // hours and minutes; the seconds are kept, not shown
        Date,         // month, day and year, with a drop-down calendar
    };

    // The platform's zero date, the date part of a time of day alone.
    static QDate zeroDate() { return QDate(1899, 12, 30); }
    // The values a picker can hold.
    static QDateTime minimumValue();
    static QDateTime maximumValue();

    DateTimePicker(const QString& objectName, Shows shows, PickerStoredForm storedForm,
                   const QDateTime& initial, QWidget* parent = nullptr);

    QDateTime value() const { return dateTime(); }
    // Sets the value in code. False, and the value stays, when it is invalid or out of range.
    bool setValue(const QDateTime& value);
    bool setTimeOfDay(const QTime& time); // keeps the date
    bool setDateOnly(const QDate& date);  // keeps the time of day

    int Hour() const { return value().time().hour(); }
    int Minute() const { return value().time().minute(); }
    int Second() const { return value().time().second(); }
    int Day() const { return value().date().day(); }
    int Month() const { return value().date().month(); }
    int Year() const { return value().date().year(); }

    // The value as it is kept in data.ini (see picker_text.h), and back.
    PickerStoredForm storedForm() const { return m_storedForm; }
    QString storedText() const;
    // False when the text cannot be used; the value then stays. Raises no Change.
    bool restoreStoredText(const QString& text, const QLocale& locale = QLocale::system());

    // data.ini: read the key into the picker; a text that cannot be used leaves the value as it is
    // and writes that value back under the key at once. No message, no Change.
    void restoreSetting(const QString& section, const QString& key);
    void saveSetting(const QString& section, const QString& key) const;

  signals:
    void Change();   // the operator changed the value
    void Validate(); // the focus left for another control of the screen

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    PickerStoredForm m_storedForm;
    bool m_inCode = false;
};
