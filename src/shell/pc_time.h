#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

#include "shell/send_plan.h"

// The PC's clock sent to the devices: "*", seconds, minutes, hours, day, month (two digits
// each), the year (four digits) and a fixed tail; no "!", no address, no command code.
enum class TimeBase { Utc, Local };

// Local time, tail "         1         #".
QByteArray PcTimeFrame(const QDateTime& localTime);
// The same fields of a UTC time, tail "0000000001000000000#".
QByteArray UtcTimeFrame(const QDateTime& utcTime);

// The same instant in UTC, by the system's time zone and daylight-saving rules.
QDateTime localToUtc(const QDateTime& localTime);
// The frame of a time base, from the local time (whole seconds are used).
QByteArray timeFrame(TimeBase base, const QDateTime& localTime);
// The clock label: hh:mm:ss on a 24-hour clock, in the time base.
QString clockLabelText(TimeBase base, const QDateTime& localTime);

// Holds the thread until the local clock's seconds change and returns the local time read
// right after the change. Dispatches nothing (no handler may run between the change and the
// send), and sleeps until just before the second instead of spinning through it.
QDateTime waitForNextSecond();

// The step that sends the PC time: it waits for the next second and builds the frame of the
// time base at once. The frame carries no address; ClockAddress is neither stored nor used.
SendStep pcTimeStep(TimeBase base);
