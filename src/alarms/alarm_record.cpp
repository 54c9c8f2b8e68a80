/*
 * Holds one record as a fixed 91-byte buffer. Text fields are read and written at the offset and
 * width that the places table gives for each Field. The four channels are single raw bytes at
 * offsets 36 to 39.
 */
#include "alarms/alarm_record.h"
#include "platform/code_page_1252.h"
#include "shell/command_frame.h"

namespace {
struct Place {
    int offset;
    int width;
};
// Indexed by Field in enum order. Hour ends at 36, so the channel bytes fill 36 to 39 before
// AlarmDay at 40, and ClockIP ends at 91.
constexpr Place places[] = {{0, 30}, {30, 2},  {32, 2}, {34, 2}, {40, 15},
                            {55, 2}, {57, 15}, {72, 2}, {74, 2}, {76, 15}};
constexpr int channelOffset = 36;
} // namespace

AlarmRecord::AlarmRecord() : m_bytes(Size, ' ') {
    for (int n = 1; n <= 4; ++n)
        setChannel(n, 0);
}

AlarmRecord AlarmRecord::fromBytes(const QByteArray& bytes) {
    AlarmRecord record;
    // Longer input is kept whole, since no cut is asked for.
    record.m_bytes = leftJustified(bytes, Size, ' ');
    return record;
}

int AlarmRecord::offset(Field field) {
    return places[field].offset;
}
int AlarmRecord::width(Field field) {
    return places[field].width;
}

QString AlarmRecord::text(Field field) const {
    return ::fromBytes(m_bytes.mid(offset(field), width(field)));
}

void AlarmRecord::setText(Field field, const QString& text) {
    m_bytes.replace(offset(field), width(field), leftJustified(toBytes(text), width(field), ' '));
}

quint8 AlarmRecord::channel(int number) const {
    return quint8(m_bytes[channelOffset + number - 1]);
}
void AlarmRecord::setChannel(int number, quint8 value) {
    m_bytes[channelOffset + number - 1] = char(value);
}

void AlarmRecord::channels(quint8 out[4]) const {
    for (int n = 1; n <= 4; ++n)
        out[n - 1] = channel(n);
}

qint64 alarmRecordCount(qint64 size) {
    if (size <= 0)
        return 0;
    // Never size + 45: that overflows for a size near the largest a file system allows.
    return size / AlarmRecord::Size + (size % AlarmRecord::Size > AlarmRecord::Size / 2 ? 1 : 0);
}
