#pragma once
#include "alarms/alarm_record.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// Frames of the alarm schedules, each to the two-character address it is given.

// Code 73: record number, second, minute, hour, channel mask, day code, group, action code,
// pulse, duration.
QByteArray AlarmRecordFrame(const QByteArray& address, int recordNumber, const AlarmRecord& record);
// Code 99 from a raw-command title "~f1,f2,f3,f4": mode addresses of 2 and values of 9 characters.
QByteArray RawCommandFrame(const QByteArray& address, const QString& title);
bool isRawCommand(const AlarmRecord& record);
// Code 74: the number of records plus one.
QByteArray AlarmListEndFrame(const QByteArray& address, int recordCount);

// The alarm configuration frames. Number boxes go in as their two characters.
QByteArray AlarmTimeFrame(const QByteArray& address, const QString& alarmNumber, const QTime& time);     // 41
QByteArray AlarmDaysFrame(const QByteArray& address, const QString& alarmNumber, int dayCode);           // 42
QByteArray AlarmGroupFrame(const QByteArray& address, const QString& alarmNumber, const QString& group); // 43
QByteArray ActiveGroupFrame(const QByteArray& address, const QString& alarmNumber,
                            const QString& group);                                                    // 45
QByteArray RangeStartFrame(const QByteArray& address, const QString& rangeNumber, const QDate& date); // 46
QByteArray RangeEndFrame(const QByteArray& address, const QString& rangeNumber, const QDate& date);   // 47
