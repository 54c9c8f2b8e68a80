#pragma once
#include <QString>

// The program-wide values: they live for the whole run, start empty or 0 and are never saved.
struct ProgramValues {
    QString ClockAddress;    // two characters once stored; empty at start
    QString CurrentRemoteIP; // the UDP destination in use
    QString ClockName;       // the clock last found by discovery, at most 20 characters
    int AlarmDelay = 0;
    int MMDelay = 0;
    int NtpIpDelay = 0;
    int LetteringDelay = 0;
    int UtcWholeHours = 0;
    int HalfHourFlag = 0;
};

ProgramValues& values();
void resetValues(); // a fresh start (tests)
