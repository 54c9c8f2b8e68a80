/*
 * Writes a picker's value in one fixed text form per PickerStoredForm and reads such text back,
 * trying that fixed form first and then the locale's short and long forms. Before a locale form is
 * tried, its time-zone part is removed and a two-digit year is widened to four digits, and a form
 * that repeats an earlier one is dropped. Every value read is rebuilt by plainValue from its date
 * and time, so results from all forms carry the same UTC time spec. Parts a form lacks come from
 * `current`.
 */
#include "shell/controls/picker_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString isoTime = QStringLiteral("HH:mm:ss");
const QString isoDate = QStringLiteral("yyyy-MM-dd");

// Values that are not instants: no time zone, hence no daylight-saving gap to fall into.
QDateTime plainValue(const QDate& date, const QTime& time) {
    // UTC has no daylight-saving changes, so every valid date and time pair gives a valid value
    // that keeps the same clock reading.
    return QDateTime(date, time, Qt::UTC);
}

QString withoutZone(QString format) {
    // Removes each unquoted run of `t` together with the blanks before it, so "h:mm:ss AP t"
    // becomes "h:mm:ss AP"; trimmed() then drops any edge blanks that are left.
    static const QRegularExpression zone(QStringLiteral("\\s*(?<!')\\bt+\\b(?!')"));
    return format.remove(zone).trimmed();
}

QString withFullYear(QString format) {
    // Matches only a pair of `y` that stands alone: "d/M/yy" becomes "d/M/yyyy", while "yyyy" has
    // no such pair and stays as it is.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    return format.replace(shortYear, QStringLiteral("yyyy"));
}

void addForm(QStringList& forms, const QString& format) {
    const QString f = withFullYear(withoutZone(format));
    // An emptied form is skipped, and so is a duplicate, which is common when a locale's short and
    // long forms differ only in their year or zone.
    if (!f.isEmpty() && !forms.contains(f))
        forms.append(f);
}
} // namespace

QString pickerStoredText(PickerStoredForm form, const QDateTime& value) {
    switch (form) {
    case PickerStoredForm::Time:
        return value.time().toString(isoTime);
    case PickerStoredForm::Date:
        return value.date().toString(isoDate);
    case PickerStoredForm::DateTime:
        return value.date().toString(isoDate) + QLatin1Char(' ') + value.time().toString(isoTime);
    }
    // Reached only for a value outside the enum, which gets empty text.
    return {};
}

QStringList pickerLocaleForms(PickerStoredForm form, const QLocale& locale) {
    QStringList forms;
    // Short before long, so the short form is tried first.
    const QLocale::FormatType types[] = {QLocale::ShortFormat, QLocale::LongFormat};
    switch (form) {
    case PickerStoredForm::Time:
        for (auto t : types)
            addForm(forms, locale.timeFormat(t));
        break;
    case PickerStoredForm::Date:
        for (auto t : types)
            addForm(forms, locale.dateFormat(t));
        break;
    case PickerStoredForm::DateTime:
        for (auto t : types)
            addForm(forms, locale.dateTimeFormat(t));
        // A regional date followed by a regional time, as such programs join them.
        for (auto d : types)
            for (auto t : types)
                addForm(forms, locale.dateFormat(d) + QLatin1Char(' ') + locale.timeFormat(t));
        break;
    }
    return forms;
}

namespace {
// Our own form first, then each of the locale's forms, until one reads.
template <typename Value, typename Read>
Value firstReading(const QString& text, Value own, const QStringList& forms, Read readWith) {
    // If the fixed-form reading is already valid, no locale form is tried; otherwise the forms are
    // tried in order until one reads.
    for (const QString& form : forms) {
        if (own.isValid())
            break;
        own = readWith(text, form);
    }
    return own;
}

std::optional<QDateTime> ifValid(const QDateTime& value) {
    return value.isValid() ? std::optional<QDateTime>(value) : std::nullopt;
}
} // namespace

std::optional<QDateTime> readPickerStoredText(PickerStoredForm form, const QString& text,
                                              const QDateTime& current, const QLocale& locale) {
    const QStringList forms = pickerLocaleForms(form, locale);
    switch (form) {
    case PickerStoredForm::Time: {
        const QTime t = firstReading(text, QTime::fromString(text, isoTime), forms,
                                     [&](const QString& s, const QString& f) { return locale.toTime(s, f); });
        // The time keeps the date of `current`; if that date is invalid, ifValid turns the result
        // into nullopt.
        return t.isValid() ? ifValid(plainValue(current.date(), t)) : std::nullopt;
    }
    case PickerStoredForm::Date: {
        const QDate d = firstReading(text, QDate::fromString(text, isoDate), forms,
                                     [&](const QString& s, const QString& f) { return locale.toDate(s, f); });
        return d.isValid() ? ifValid(plainValue(d, current.time())) : std::nullopt;
    }
    case PickerStoredForm::DateTime: {
        // Date and time apart: read as one local value, a time in a daylight-saving gap would shift.
        QDateTime own;
        // Only text laid out as "yyyy-MM-dd HH:mm:ss" (19 characters, a blank at index 10) is
        // split and read as a date and a time. If either part fails, `own` is invalid and the
        // locale forms are tried.
        if (text.size() == 19 && text[10] == QLatin1Char(' '))
            own = plainValue(QDate::fromString(text.left(10), isoDate),
                             QTime::fromString(text.mid(11), isoTime));
        const QDateTime v = firstReading(
            text, own, forms, [&](const QString& s, const QString& f) { return locale.toDateTime(s, f); });
        // A locale reading is rebuilt from its date and time so that it has the same UTC spec as
        // the fixed-form one.
        return v.isValid() ? ifValid(plainValue(v.date(), v.time())) : std::nullopt;
    }
    }
    return std::nullopt;
}
