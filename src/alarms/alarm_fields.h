#pragma once
#include "alarms/alarm_record.h"
#include <QList>
#include <QString>
#include <QStringList>

// What the schedule editor's controls hold for one record.
struct AlarmFields {
    QString title;
    int second = 0;
    int minute = 0;
    int hour = 0;
    quint8 channels[4] = {1, 0, 0, 0};
    QString day;
    QString schedule;
    QString toggle;
    QString pulse;
    QString duration;
    QString clockIP;

    bool operator==(const AlarmFields& other) const;
};

// The fields of a record that the editor starts empty files with and adds.
AlarmFields newRecordFields(const QString& clockIP);

// The record the controls hold: the time as decimal text ("5 "), the clock IP untrimmed.
AlarmRecord recordFromFields(const AlarmFields& fields);

// Fills `fields` from a record, each value trimmed, in the order the controls take them (title,
// second, minute, hour, channels 1-4, day, group, action, pulse, duration, clock IP). A value the
// controls cannot hold (a time that is not a number in range, a channel byte other than 0 or 1)
// stops there: the fields taken so far keep their new values, and its description comes back.
// Empty when every field was taken.
QString fieldsFromRecord(const AlarmRecord& record, AlarmFields& fields);

// A record whose display failed: the stored bytes with only the fields that the operator changed
// since (`now` against `shown`) taken from the controls. `changed` tells whether there was any.
AlarmRecord mergeChangedFields(const QByteArray& stored, const AlarmFields& shown, const AlarmFields& now,
                               bool& changed);

// The day text that turns the other fields of a record off.
bool isNoAlarm(const QString& dayText);

// Navigation buttons first, previous, next, last, set by the four tests in their order from
// their states so far (a number outside 1..count leaves some as they were).
struct NavButtons {
    bool first = false, previous = false, next = false, last = false;
    bool operator==(const NavButtons&) const = default;
};
NavButtons navButtonStates(int current, int count, NavButtons states);

// The record numbers (from 1) of the titles that hold the search text, both trimmed, compared
// without regard to case; an empty title never matches.
QList<int> searchTitles(const QStringList& titles, const QString& searchText);
