/*
 * Builds the byte frames sent for the alarm schedules, each through CommandFrame with its
 * two-character code. The record frame joins a record's stored fields in a fixed order. The
 * raw-command frame splits a title that begins with "~" into four comma-separated fields. The
 * configuration frames put the number box's characters before the time, day code, group or date.
 */
#include "alarms/alarm_frames.h"
#include "alarms/alarm_codes.h"
#include "platform/code_page_1252.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/field_formats.h"

QByteArray AlarmRecordFrame(const QByteArray& address, int recordNumber, const AlarmRecord& record) {
    quint8 channels[4];
    record.channels(channels);
    // Text fields go in as stored, untrimmed, so trailing blanks of a width-2 field reach
    // twoDigitField unchanged.
    const QByteArray data =
        twoDigitField(recordNumber) + twoDigitField(record.text(AlarmRecord::Second)) +
        twoDigitField(record.text(AlarmRecord::Minute)) + twoDigitField(record.text(AlarmRecord::Hour)) +
        twoDigitField(ChannelMask(channels)) + DayCode(record.text(AlarmRecord::AlarmDay)) +
        twoDigitField(record.text(AlarmRecord::AlarmSchedule)) +
        ActionCode(record.text(AlarmRecord::AlarmToggle)) +
        twoDigitField(record.text(AlarmRecord::IndivPulse)) +
        twoDigitField(record.text(AlarmRecord::IndivDuration));
    return CommandFrame(address, "73", data);
}

bool isRawCommand(const AlarmRecord& record) {
    return record.bytes().startsWith('~');
}

QByteArray RawCommandFrame(const QByteArray& address, const QString& title) {
    // The 30 stored characters; character 30 never belongs to a field.
    const QString stored =
        title.leftJustified(AlarmRecord::width(AlarmRecord::Title), QLatin1Char(' '), true);
    // last is index 29, and the loop stops before it. Example: "~12,3,4,5" gives "12", "3" and
    // "4", then "5" followed by the 20 blanks at indexes 9 to 28.
    const qsizetype last = stored.size() - 1;
    QString fields[4];
    qsizetype position = 1; // after the "~"
    for (int f = 0; f < 4; ++f) {
        while (position < last && stored[position] != QLatin1Char(','))
            fields[f] += stored[position++];
        // Only the commas between fields are skipped, and none after the fourth field. A comma
        // inside the fourth field ends that field there, and the rest of the title is dropped.
        if (f < 3 && position < last && stored[position] == QLatin1Char(','))
            ++position;
    }
    return ModeWriteFrame(address, fields[0], fields[1], fields[2], fields[3]);
}

QByteArray AlarmListEndFrame(const QByteArray& address, int recordCount) {
    // The field is one past the count: 5 records send 6.
    return CommandFrame(address, "74", twoDigitField(recordCount + 1));
}

QByteArray AlarmTimeFrame(const QByteArray& address, const QString& alarmNumber, const QTime& time) {
    return CommandFrame(address, "41", toBytes(alarmNumber) + TimeField(time));
}
QByteArray AlarmDaysFrame(const QByteArray& address, const QString& alarmNumber, int dayCode) {
    return CommandFrame(address, "42", toBytes(alarmNumber) + ZoneNumberZeroPadded(dayCode));
}
QByteArray AlarmGroupFrame(const QByteArray& address, const QString& alarmNumber, const QString& group) {
    return CommandFrame(address, "43", toBytes(alarmNumber) + toBytes(zeroPaddedTwo(group)));
}
QByteArray ActiveGroupFrame(const QByteArray& address, const QString& alarmNumber, const QString& group) {
    return CommandFrame(address, "45", toBytes(alarmNumber) + toBytes(zeroPaddedTwo(group)));
}
QByteArray RangeStartFrame(const QByteArray& address, const QString& rangeNumber, const QDate& date) {
    return CommandFrame(address, "46", toBytes(rangeNumber) + DateField(date));
}
QByteArray RangeEndFrame(const QByteArray& address, const QString& rangeNumber, const QDate& date) {
    return CommandFrame(address, "47", toBytes(rangeNumber) + DateField(date));
}
