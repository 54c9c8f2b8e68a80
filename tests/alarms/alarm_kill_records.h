#pragma once
#include "alarms/alarm_fields.h"

// The records of the kill test: record k in variant A or B differs in every text field.
constexpr int KillTestRecords = 8;

inline AlarmRecord killTestRecord(int k, char variant) {
    AlarmFields f = newRecordFields(QStringLiteral("10.0.%1.%2").arg(variant).arg(k));
    const QString tag = QStringLiteral("%1%2").arg(QLatin1Char(variant)).arg(k);
    f.title = QStringLiteral("record %1 ").arg(tag).repeated(3);
    f.second = k;
    f.minute = variant == 'A' ? 10 : 20;
    f.day = tag;
    f.schedule = tag;
    f.toggle = tag;
    f.pulse = tag;
    f.duration = tag;
    f.channels[1] = variant == 'B';
    return recordFromFields(f);
}
