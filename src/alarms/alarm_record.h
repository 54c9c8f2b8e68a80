#pragma once
#include <QByteArray>
#include <QString>

// One record of an alarm file: 91 bytes, no header, no separators. Text fields are one byte per
// character, left-justified, blank-padded or cut to their width, with no terminator; the four
// channels are the raw byte values 0 (off) and 1 (on).
class AlarmRecord {
  public:
    static constexpr int Size = 91;
    enum Field {
        Title,
        Second,
        Minute,
        Hour,
        AlarmDay,
        AlarmSchedule,
        AlarmToggle,
        IndivPulse,
        IndivDuration,
        ClockIP
    };

    AlarmRecord(); // every text blank, every channel 0
    // A record from stored bytes; a short piece (the last record of a damaged file) is completed
    // with blanks so that its other fields can still be rewritten.
    static AlarmRecord fromBytes(const QByteArray& bytes);
    const QByteArray& bytes() const { return m_bytes; }

    static int offset(Field field);
    static int width(Field field);

    QString text(Field field) const;                // as stored, untrimmed
    void setText(Field field, const QString& text); // cut or blank-padded
    quint8 channel(int number) const;               // 1..4
    void setChannel(int number, quint8 value);
    void channels(quint8 out[4]) const;

    bool operator==(const AlarmRecord& other) const { return m_bytes == other.m_bytes; }

  private:
    QByteArray m_bytes;
};

// The number of records a file of `size` bytes holds: a trailing piece of 46 to 90 bytes counts
// as one more record, a piece of 1 to 45 bytes does not. In 64 bits: a sparse file can claim any size.
qint64 alarmRecordCount(qint64 size);
