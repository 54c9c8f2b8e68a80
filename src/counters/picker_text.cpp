/*
 * Turns picker values into settings text and back. Writing always uses the fixed ISO forms.
 * Reading tries those forms first, then the locale's short and long formats, with time-zone fields
 * removed and two-digit years widened to four. A form that carries only a time or only a date
 * takes the missing part from the current value, and every result is rebuilt as a UTC value.
 */
#include "counters/picker_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString isoTime = QStringLiteral("HH:mm:ss");
const QString isoDate = QStringLiteral("yyyy-MM-dd");

// Values that are not instants: no time zone, hence no daylight-saving gap to fall into.
QDateTime plainValue(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// Drops a run of t letters standing as a word and not touching a quote, along with the blanks
// before it: "HH:mm:ss t" becomes "HH:mm:ss".
QString withoutZone(QString format) {
    static const QRegularExpression zone(QStringLiteral("\\s*(?<!')\\bt+\\b(?!')"));
    return format.remove(zone).trimmed();
}

// A lone yy becomes yyyy, so "M/d/yy" gives "M/d/yyyy"; "yyyy" is left alone because each yy in it
// touches another y.
QString withFullYear(QString format) {
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    return format.replace(shortYear, QStringLiteral("yyyy"));
}

// Short and long formats often clean to the same text; duplicates and empty results are skipped,
// and the first one seen stays first.
void addForm(QStringList& forms, const QString& format) {
    const QString f = withFullYear(withoutZone(format));
    if (!f.isEmpty() && !forms.contains(f))
        forms.append(f);
}
} // namespace

QString pickerStoredText(PickerStoredForm form, const QDateTime& value) {
    switch (form) {
    case PickerStoredForm::Time: return value.time().toString(isoTime);
    case PickerStoredForm::Date: return value.date().toString(isoDate);
    // Nineteen characters with the blank at index 10, e.g. "2004-02-17 13:58:12", which is the
    // shape the reader checks for first.
    case PickerStoredForm::DateTime: return value.date().toString(isoDate) + QLatin1Char(' ') + value.time().toString(isoTime);
    }
    return {};
}

QStringList pickerLocaleForms(PickerStoredForm form, const QLocale& locale) {
    QStringList forms;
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

std::optional<QDateTime> readPickerStoredText(PickerStoredForm form, const QString& text, const QDateTime& current,
                                              const QLocale& locale) {
    const QDate currentDate = current.date();
    const QTime currentTime = current.time();
    switch (form) {
    case PickerStoredForm::Time: {
        // The loop stops as soon as a parse succeeds, so locale forms are tried only after the ISO
        // form fails, in the order pickerLocaleForms gives.
        QTime t = QTime::fromString(text, isoTime);
        for (const QString& f : pickerLocaleForms(form, locale)) {
            if (t.isValid())
                break;
            t = locale.toTime(text, f);
        }
        if (!t.isValid())
            return std::nullopt;
        // E.g. "13:58:12" with a current value on 2004-02-17 gives 2004-02-17 13:58:12 UTC.
        return plainValue(currentDate, t);
    }
    case PickerStoredForm::Date: {
        QDate d = QDate::fromString(text, isoDate);
        for (const QString& f : pickerLocaleForms(form, locale)) {
            if (d.isValid())
                break;
            d = locale.toDate(text, f);
        }
        if (!d.isValid())
            return std::nullopt;
        return plainValue(d, currentTime);
    }
    case PickerStoredForm::DateTime: {
        // Date and time apart: read as one local value, a time in a daylight-saving gap would shift.
        QDateTime v;
        if (text.size() == 19 && text[10] == QLatin1Char(' ')) {
            const QDate d = QDate::fromString(text.left(10), isoDate);
            const QTime t = QTime::fromString(text.mid(11), isoTime);
            if (d.isValid() && t.isValid())
                v = plainValue(d, t);
        }
        for (const QString& f : pickerLocaleForms(form, locale)) {
            if (v.isValid())
                break;
            v = locale.toDateTime(text, f);
        }
        if (!v.isValid())
            return std::nullopt;
        // A locale parse gives a local value; rebuilding it keeps its date and clock time but
        // makes it UTC like the other results.
        return plainValue(v.date(), v.time());
    }
    }
    return std::nullopt;
}
