#pragma once
#include "alarms/alarm_record.h"
#include "shell/send_plan.h"

#include <QString>
#include <functional>

// What the schedule send reads of the screen that runs it.
struct ScheduleSource {
    // Record `number` as the file holds it now; false (with the reason) when it cannot be read whole.
    std::function<bool(int number, AlarmRecord& record, QString& error)> readRecord;
    // "Ethernet UDP", read as the first record goes out: only then is the destination taken from
    // the clock IP box (`takeDestination`), before that record's frame.
    std::function<bool()> ethernetSelected;
    std::function<void()> takeDestination;
};

// Records 1..`recordCount` in file order, each read right before its frame (code 99 for a
// raw-command title, else code 73), its number shown as the status, ClockAddress re-padded by
// the two-digit rule, AlarmDelay after each; then the list end and AlarmDelay, then
// SaveConfigFrame with no pause after it. A record that cannot be read whole is reported and
// not sent.
SendPlan schedulePlan(int recordCount, const ScheduleSource& source, int alarmDelay);
