#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

#include "shell/send_plan.h"

#include "shell/field_formats.h" // ValueField, TimeField, DateField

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

// The medium timer's minutes box: "00", the untrimmed text right-justified in 2, "00".
QByteArray MinutesTimeField(const QString& minutesText);

// The long timer's sequences, 3000 ms between steps and 1000 ms before the restart.
constexpr int LongTimerStepPauseMs = 3000;
constexpr int LongTimerRestartPauseMs = 1000;
// "Start": the target time (address box trimmed), the target date and the save (space-padded),
// "Restart Timer", the reset (space-padded); each picker read as its frame is built.
SendPlan longTimerStartPlan(std::function<QTime()> targetTime, std::function<QDate()> targetDate);
// "Set Real Time": set-to-real-time (address box trimmed), the PC time right after the next
// second, "Restart Timer", the reset to the address stored last.
SendPlan longTimerRealTimePlan();
