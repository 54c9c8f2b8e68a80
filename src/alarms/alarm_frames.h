#pragma once
#include "alarms/alarm_record.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// Frames of the alarm schedules, each carrying ClockAddress as last stored.

// Code 73: record number, second, minute, hour, channel mask, day code, group, action code,
// pulse, duration.
QByteArray AlarmRecordFrame(int recordNumber, const AlarmRecord& record);
// Code 99 from a raw-command title "~f1,f2,f3,f4": mode addresses of 2 and values of 9 characters.
QByteArray RawCommandFrame(const QString& title);
bool isRawCommand(const AlarmRecord& record);
// Code 74: the number of records plus one.
QByteArray AlarmListEndFrame(int recordCount);

// The alarm configuration frames. Number boxes go in as their two characters.
QByteArray AlarmTimeFrame(const QString& alarmNumber, const QTime& time);        // 41
QByteArray AlarmDaysFrame(const QString& alarmNumber, int dayCode);              // 42
QByteArray AlarmGroupFrame(const QString& alarmNumber, const QString& group);     // 43
QByteArray ActiveGroupFrame(const QString& alarmNumber, const QString& group);    // 45
QByteArray RangeStartFrame(const QString& rangeNumber, const QDate& date);       // 46
QByteArray RangeEndFrame(const QString& rangeNumber, const QDate& date);         // 47
