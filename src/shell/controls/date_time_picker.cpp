/*
 * Wraps QDateTimeEdit to hold a full UTC value whatever its format shows. The m_inCode flag is
 * raised around each change made in code, so the dateTimeChanged handler raises Change only for
 * the operator's edits. Stored data.ini text goes through the PickerStoredForm helpers and comes
 * back in through setValue, and Validate is raised when the focus leaves for another control.
 */
#include "shell/controls/date_time_picker.h"

#include "shell/app_context.h"

#include <QFocusEvent>

QDateTime DateTimePicker::minimumValue() {
    return QDateTime(QDate(1601, 1, 1), QTime(0, 0, 0), Qt::UTC);
}

QDateTime DateTimePicker::maximumValue() {
    return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
}

DateTimePicker::DateTimePicker(const QString& objectName, Shows shows, PickerStoredForm storedForm,
                               const QDateTime& initial, QWidget* parent)
    : QDateTimeEdit(parent), m_storedForm(storedForm) {
    setObjectName(objectName);
    setTimeSpec(Qt::UTC);
    setWrapping(true); // a part stepped past its end starts again, the other parts unchanged
    switch (shows) {
    case Shows::Time:
        setDisplayFormat(QStringLiteral("HH:mm:ss"));
        break;
    case Shows::HoursMinutes:
        setDisplayFormat(QStringLiteral("HH:mm"));
        break;
    case Shows::Date:
        setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        setCalendarPopup(true);
        break;
    }
    // After the format: a format without date parts would otherwise pin the date.
    m_inCode = true;
    setDateTimeRange(minimumValue(), maximumValue());
    m_inCode = false;
    // This runs before the handler is connected, so the initial value never raises Change. An
    // invalid or out-of-range initial value leaves the editor's own value.
    setValue(initial);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_inCode)
            emit Change();
    });
}

bool DateTimePicker::setValue(const QDateTime& value) {
    if (!value.isValid())
        return false;
    // Rebuilt as UTC from the same date and clock reading, so a value in another zone is taken as
    // plain and not converted.
    const QDateTime plain(value.date(), value.time(), Qt::UTC);
    if (plain < minimumValue() || plain > maximumValue())
        return false;
    m_inCode = true;
    setDateTime(plain);
    m_inCode = false;
    // Also false when the editor ends up holding something other than the value asked for.
    return dateTime() == plain;
}

bool DateTimePicker::setTimeOfDay(const QTime& time) {
    return time.isValid() && setValue(QDateTime(value().date(), time, Qt::UTC));
}

bool DateTimePicker::setDateOnly(const QDate& date) {
    return date.isValid() && setValue(QDateTime(date, value().time(), Qt::UTC));
}

QString DateTimePicker::storedText() const {
    return pickerStoredText(m_storedForm, value());
}

bool DateTimePicker::restoreStoredText(const QString& text, const QLocale& locale) {
    const auto read = readPickerStoredText(m_storedForm, text, value(), locale);
    return read && setValue(*read);
}

void DateTimePicker::restoreSetting(const QString& section, const QString& key) {
    // A failed read writes the current value back, so the key holds a usable text afterwards.
    if (!restoreStoredText(app().read(section, key)))
        app().write(section, key, storedText());
}

void DateTimePicker::saveSetting(const QString& section, const QString& key) const {
    app().write(section, key, storedText());
}

void DateTimePicker::focusOutEvent(QFocusEvent* event) {
    QDateTimeEdit::focusOutEvent(event);
    // A menu or a message box taking the focus is no move to another control.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        emit Validate();
        break;
    default:
        break;
    }
}
