#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// The frame kinds of the counter and timer displays.
enum class CounterFrameKind {
    SetTimerToRealTime, // 10, fixed data "01"
    TargetDate,         // 51, DateField
    EndingTime,         // 52, TimeField
    StartingTime,       // 53, TimeField or MinutesTimeField
    StartingDays,       // 54, ValueField
    EndingCount,        // 55, ValueField
    StartingCount,      // 56, ValueField
    WarningTime,        // 59, TimeField
    StartingHours,      // 60, ValueField
    Increment,          // 61
    Decrement,          // 62
    ResetCount,         // 63
    UpCounterMode,      // 104
    DownCounterMode,    // 105
    UpTimerMode,        // 660
    DownTimerMode,      // 661
};

QByteArray counterFrameCode(CounterFrameKind kind);

// "*!", the two-character address, the code, the data field, 'x' fill to 34 characters, "#".
// The data field is taken as given (formed by one of the field functions below); the real-time
// kind carries its fixed "01" itself. Nothing is validated: the devices get what stands.
QByteArray counterFrame(CounterFrameKind kind, const QByteArray& address, const QByteArray& field = {});

// A value box: blanks trimmed from both ends, right-justified in 9 with blanks, a longer text
// keeping its last 9 characters.
QByteArray ValueField(const QString& boxText);
// Seconds, minutes, hours, each right-justified in 2 with a blank.
QByteArray TimeField(const QTime& time);
// Day and month as in a TimeField, then the year right-justified in 4.
QByteArray DateField(const QDate& date);
// The medium timer's minutes box: "00", the untrimmed text right-justified in 2, "00".
QByteArray MinutesTimeField(const QString& minutesText);
