#include "support/recording_link.h"

#include <QTest>

QList<RecordingLink::Event> RecordingLink::writes() const {
    QList<Event> out;
    for (const Event& e : events)
        if (e.kind == Event::Serial || e.kind == Event::Datagram)
            out.append(e);
    return out;
}

QList<int> RecordingLink::pauses() const {
    QList<int> out;
    for (const Event& e : events)
        if (e.kind == Event::Pause)
            out.append(e.ms);
    return out;
}

QStringList RecordingLink::statuses() const {
    QStringList out;
    for (const Event& e : events)
        if (e.kind == Event::Status)
            out.append(e.text);
    return out;
}

PlatformError RecordingLink::writeSerial(const QByteArray& frame) {
    events.append(serial(frame));
    if (m_serialWrites++ == failSerialAt)
        return {ErrorNumber::SerialPortNotOpen, QStringLiteral("failed on purpose")};
    return {};
}

PlatformError RecordingLink::writeDatagram(const QByteArray& frame) {
    events.append(datagram(frame));
    if (m_datagrams++ == failDatagramAt)
        return {10051, QStringLiteral("failed on purpose")};
    return {};
}

bool RecordingLink::pause(int ms) {
    events.append(pauseOf(ms));
    const int n = m_pauses++; // counted first: a plan run inside the pause numbers its own pauses after it
    if (duringPause)
        duringPause(n);
    if (n == closeAtPause)
        m_closed = true;
    return !m_closed;
}

void RecordingLink::closeSerialPort() {
    portOpen = false;
    events.append(closePort());
}

char* toString(const RecordingLink::Event& e) {
    static const char* kinds[] = {"serial", "datagram", "pause", "status", "close port"};
    const QByteArray text =
        QByteArray(kinds[e.kind]) + ' ' + e.bytes +
        (e.kind == RecordingLink::Event::Pause ? QByteArray::number(e.ms) : QByteArray()) + e.text.toLatin1();
    return qstrdup(text.constData());
}
