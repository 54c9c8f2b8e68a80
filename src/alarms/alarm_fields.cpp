/*
 * Converts between what the editor's controls hold for one record and the stored alarm record, and
 * adds the small tests the editor runs on those values. recordFromFields writes every text field
 * and channel, while fieldsFromRecord reads them back in control order and stops at the first
 * value the controls cannot hold. When a record could not be shown, mergeChangedFields writes back
 * only what the operator changed since. navButtonStates and searchTitles serve record navigation
 * and the title search.
 */
#include "alarms/alarm_fields.h"
#include "alarms/alarm_codes.h"
#include <algorithm>

bool AlarmFields::operator==(const AlarmFields& o) const {
    return title == o.title && second == o.second && minute == o.minute && hour == o.hour &&
           std::equal(channels, channels + 4, o.channels) && day == o.day && schedule == o.schedule &&
           toggle == o.toggle && pulse == o.pulse && duration == o.duration && clockIP == o.clockIP;
}

// The channels keep the struct's default of channel 1 on and the others off. The "No Alarm" day is
// the text isNoAlarm tests for.
AlarmFields newRecordFields(const QString& clockIP) {
    AlarmFields fields;
    fields.day = QStringLiteral("No Alarm");
    fields.schedule = QStringLiteral("1 ");
    fields.toggle = QStringLiteral("Inactive");
    fields.pulse = QStringLiteral("0 ");
    fields.duration = QStringLiteral("0 ");
    fields.clockIP = clockIP;
    return fields;
}

namespace {
using F = AlarmRecord::Field;

// Sets only the one field named. The time parts go in as plain decimal text, so a minute of 5
// becomes "5".
void putText(AlarmRecord& r, F field, const AlarmFields& f) {
    switch (field) {
    case AlarmRecord::Title:
        r.setText(field, f.title);
        break;
    case AlarmRecord::Second:
        r.setText(field, QString::number(f.second));
        break;
    case AlarmRecord::Minute:
        r.setText(field, QString::number(f.minute));
        break;
    case AlarmRecord::Hour:
        r.setText(field, QString::number(f.hour));
        break;
    case AlarmRecord::AlarmDay:
        r.setText(field, f.day);
        break;
    case AlarmRecord::AlarmSchedule:
        r.setText(field, f.schedule);
        break;
    case AlarmRecord::AlarmToggle:
        r.setText(field, f.toggle);
        break;
    case AlarmRecord::IndivPulse:
        r.setText(field, f.pulse);
        break;
    case AlarmRecord::IndivDuration:
        r.setText(field, f.duration);
        break;
    case AlarmRecord::ClockIP:
        r.setText(field, f.clockIP);
        break;
    }
}

// Compares the text each side would store, not the values in memory: each side is put into an
// otherwise default record and the two records are compared whole. Values that store identically
// therefore count as unchanged.
bool sameField(F field, const AlarmFields& a, const AlarmFields& b) {
    AlarmRecord ra, rb;
    putText(ra, field, a);
    putText(rb, field, b);
    return ra == rb;
}

// The ten text fields, every case putText handles. Channels are handled apart from these.
constexpr F allTextFields[] = {AlarmRecord::Title,       AlarmRecord::Second,     AlarmRecord::Minute,
                               AlarmRecord::Hour,        AlarmRecord::AlarmDay,   AlarmRecord::AlarmSchedule,
                               AlarmRecord::AlarmToggle, AlarmRecord::IndivPulse, AlarmRecord::IndivDuration,
                               AlarmRecord::ClockIP};

// A time part as a picker takes it: a decimal number from 0 to `max`.
bool takeTimePart(const QString& stored, int max, int& out) {
    // Only one or two digits pass, so toInt cannot overflow and no sign is taken. " 7 " gives 7,
    // while "075", "-1" and, with a max of 59, "60" are refused. `out` is left untouched on
    // refusal.
    const QString text = trimBlanks(stored);
    if (text.isEmpty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return false;
    const int value = text.toInt();
    if (value > max)
        return false;
    out = value;
    return true;
}
} // namespace

AlarmRecord recordFromFields(const AlarmFields& fields) {
    AlarmRecord record;
    for (F field : allTextFields)
        putText(record, field, fields);
    for (int n = 1; n <= 4; ++n)
        record.setChannel(n, fields.channels[n - 1]);
    return record;
}

QString fieldsFromRecord(const AlarmRecord& record, AlarmFields& fields) {
    fields.title = trimBlanks(record.text(AlarmRecord::Title));
    // The table drives second, minute and hour in that order through member pointers.
    const struct {
        F field;
        int max;
        int AlarmFields::*target;
        const char* name;
    } times[] = {{AlarmRecord::Second, 59, &AlarmFields::second, "second"},
                 {AlarmRecord::Minute, 59, &AlarmFields::minute, "minute"},
                 {AlarmRecord::Hour, 23, &AlarmFields::hour, "hour"}};
    // The first part refused ends the read, and the fields after it keep their old values. For
    // example, a stored hour "24" reports that a number from 0 to 23 is expected.
    for (const auto& t : times)
        if (!takeTimePart(record.text(t.field), t.max, fields.*t.target))
            return QStringLiteral("Invalid %1 \"%2\" in the alarm record: a number from 0 to %3 is expected.")
                .arg(QLatin1String(t.name), trimBlanks(record.text(t.field)))
                .arg(t.max);
    for (int n = 1; n <= 4; ++n) {
        const quint8 value = record.channel(n);
        if (value > 1)
            return QStringLiteral("Invalid value %1 for channel %2 in the alarm record: 0 or 1 is expected.")
                .arg(value)
                .arg(n);
        fields.channels[n - 1] = value;
    }
    fields.day = trimBlanks(record.text(AlarmRecord::AlarmDay));
    fields.schedule = trimBlanks(record.text(AlarmRecord::AlarmSchedule));
    fields.toggle = trimBlanks(record.text(AlarmRecord::AlarmToggle));
    fields.pulse = trimBlanks(record.text(AlarmRecord::IndivPulse));
    fields.duration = trimBlanks(record.text(AlarmRecord::IndivDuration));
    fields.clockIP = trimBlanks(record.text(AlarmRecord::ClockIP));
    return {};
}

AlarmRecord mergeChangedFields(const QByteArray& stored, const AlarmFields& shown, const AlarmFields& now,
                               bool& changed) {
    AlarmRecord record = AlarmRecord::fromBytes(stored);
    changed = false;
    // A field the operator left alone keeps its stored bytes, even a value the controls refused.
    // So editing only the title rewrites only the title.
    for (F field : allTextFields)
        if (!sameField(field, shown, now)) {
            putText(record, field, now);
            changed = true;
        }
    for (int n = 1; n <= 4; ++n)
        if (shown.channels[n - 1] != now.channels[n - 1]) {
            record.setChannel(n, now.channels[n - 1]);
            changed = true;
        }
    return record;
}

bool isNoAlarm(const QString& dayText) {
    return dayText == QStringLiteral("No Alarm");
}

// For current 1 of 1, all four buttons turn off. For 2 of 3, all four turn on. For 0 of 3, next
// and last turn on, and first and previous keep the incoming states.
NavButtons navButtonStates(int current, int count, NavButtons s) {
    if (current == 1)
        s.first = s.previous = false;
    if (current == count)
        s.next = s.last = false;
    if (current < count)
        s.next = s.last = true;
    if (1 < current && current <= count)
        s.first = s.previous = true;
    return s;
}

// After trimming, an empty search text is contained in every title, so it finds each non-empty
// one. The numbers are list positions plus one.
QList<int> searchTitles(const QStringList& titles, const QString& searchText) {
    QList<int> found;
    const QString wanted = trimBlanks(searchText);
    for (int i = 0; i < titles.size(); ++i) {
        const QString title = trimBlanks(titles[i]);
        if (!title.isEmpty() && title.contains(wanted, Qt::CaseInsensitive))
            found << i + 1;
    }
    return found;
}
