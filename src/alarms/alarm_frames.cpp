#include "alarms/alarm_frames.h"
#include "alarms/alarm_codes.h"
#include "platform/latin1.h"
#include "shell/command_frame.h"

QByteArray AlarmRecordFrame(int recordNumber, const AlarmRecord& record) {
    quint8 channels[4];
    record.channels(channels);
    const QByteArray data = twoDigitField(recordNumber) + twoDigitField(record.text(AlarmRecord::Second)) +
                            twoDigitField(record.text(AlarmRecord::Minute)) +
                            twoDigitField(record.text(AlarmRecord::Hour)) + twoDigitField(ChannelMask(channels)) +
                            DayCode(record.text(AlarmRecord::AlarmDay)) +
                            twoDigitField(record.text(AlarmRecord::AlarmSchedule)) +
                            ActionCode(record.text(AlarmRecord::AlarmToggle)) +
                            twoDigitField(record.text(AlarmRecord::IndivPulse)) +
                            twoDigitField(record.text(AlarmRecord::IndivDuration));
    return CommandFrame("73", data);
}

bool isRawCommand(const AlarmRecord& record) { return record.bytes().startsWith('~'); }

QByteArray RawCommandFrame(const QString& title) {
    // The 30 stored characters; character 30 never belongs to a field.
    const QByteArray stored = leftJustified(toBytes(title), AlarmRecord::width(AlarmRecord::Title), ' ');
    const int last = int(stored.size()) - 1;
    QByteArray fields[4];
    int position = 1; // after the "~"
    for (int f = 0; f < 4; ++f) {
        while (position < last && stored[position] != ',')
            fields[f] += stored[position++];
        if (f < 3 && position < last && stored[position] == ',')
            ++position;
    }
    auto field = [](QByteArray text, int width) {
        while (text.endsWith(' '))
            text.chop(1);
        return rightJustified(text, width, ' ');
    };
    return CommandFrame("99", field(fields[0], 2) + field(fields[1], 2) + field(fields[2], 9) +
                                  field(fields[3], 9));
}

QByteArray AlarmListEndFrame(int recordCount) { return CommandFrame("74", twoDigitField(recordCount + 1)); }

QByteArray alarmTimeField(const QTime& time) {
    return rightJustified(QByteArray::number(time.second()), 2) +
           rightJustified(QByteArray::number(time.minute()), 2) +
           rightJustified(QByteArray::number(time.hour()), 2);
}

QByteArray alarmDateField(const QDate& date) {
    return rightJustified(QByteArray::number(date.day()), 2) +
           rightJustified(QByteArray::number(date.month()), 2) +
           rightJustified(QByteArray::number(date.year()), 4);
}

QByteArray AlarmTimeFrame(const QString& alarmNumber, const QTime& time) {
    return CommandFrame("41", toBytes(alarmNumber) + alarmTimeField(time));
}
QByteArray AlarmDaysFrame(const QString& alarmNumber, int dayCode) {
    return CommandFrame("42", toBytes(alarmNumber) + ZoneNumberZeroPadded(dayCode));
}
QByteArray AlarmGroupFrame(const QString& alarmNumber, const QString& group) {
    return CommandFrame("43", toBytes(alarmNumber) + toBytes(zeroPaddedTwo(group)));
}
QByteArray ActiveGroupFrame(const QString& alarmNumber, const QString& group) {
    return CommandFrame("45", toBytes(alarmNumber) + toBytes(zeroPaddedTwo(group)));
}
QByteArray RangeStartFrame(const QString& rangeNumber, const QDate& date) {
    return CommandFrame("46", toBytes(rangeNumber) + alarmDateField(date));
}
QByteArray RangeEndFrame(const QString& rangeNumber, const QDate& date) {
    return CommandFrame("47", toBytes(rangeNumber) + alarmDateField(date));
}
