/*
 * Records each link call as a "kind:payload" text in `events`, and reads those texts back by kind.
 * Frames are turned into text through code page 1252, and frameOf turns them back into bytes.
 * Failures and the screen's closing are chosen by counters kept separately for serial writes,
 * datagrams and pauses.
 */
#include "support/recording_link.h"
#include "support/code_page_text.h"

namespace recorded {
QString serial(const QByteArray& frame) {
    return QStringLiteral("serial:") + cp1252::text(frame);
}
QString udp(const QByteArray& frame) {
    return QStringLiteral("udp:") + cp1252::text(frame);
}
QString pause(int ms) {
    return QStringLiteral("pause:%1").arg(ms);
}
QString status(const QString& text) {
    return QStringLiteral("status:") + text;
}
QString address(const QString& stored) {
    return QStringLiteral("address:") + stored;
}
QString closePort() {
    return QStringLiteral("close-port");
}
QString nextSecond() {
    return QStringLiteral("next-second");
}
QByteArray frameOf(const QString& event) {
    // Everything after the first colon is the frame, so colons inside a frame are kept: "udp:a:b"
    // gives "a:b".
    return cp1252::bytes(QStringView(event).sliced(event.indexOf(QLatin1Char(':')) + 1));
}
} // namespace recorded

namespace {
// This is the text before the first colon. "close-port" and "next-second" have no colon, so
// left(-1) gives the whole text as their kind.
QString kindOf(const QString& event) {
    return event.left(event.indexOf(QLatin1Char(':')));
}
} // namespace

QStringList RecordingLink::only(const QStringList& kinds) const {
    QStringList out;
    for (const QString& e : events)
        if (kinds.contains(kindOf(e)))
            out << e;
    return out;
}

QList<QByteArray> RecordingLink::frames() const {
    QList<QByteArray> out;
    for (const QString& e : writes())
        out << recorded::frameOf(e);
    return out;
}

QList<int> RecordingLink::pauses() const {
    QList<int> out;
    // mid(6) skips "pause:". Statuses and addresses skip their own prefixes, 7 and 8 characters
    // long, in the same way.
    for (const QString& e : only({"pause"}))
        out << e.mid(6).toInt();
    return out;
}

QStringList RecordingLink::statuses() const {
    QStringList out;
    for (const QString& e : only({"status"}))
        out << e.mid(7);
    return out;
}

QStringList RecordingLink::addresses() const {
    QStringList out;
    for (const QString& e : only({"address"}))
        out << e.mid(8);
    return out;
}

void RecordingLink::storeAddress(const QString& address) {
    stored = address;
    events << recorded::address(address);
}

PlatformError RecordingLink::writeSerial(const QByteArray& frame) {
    events << recorded::serial(frame);
    // The write is recorded even when it fails. With failSerialFrom at 2, writes 0 and 1 pass and
    // every later one fails.
    const int n = m_serialWrites++;
    if (!portOpen || (failSerialFrom >= 0 && n >= failSerialFrom))
        return {ErrorNumber::SerialPortNotOpen, QStringLiteral("port not open")};
    return {};
}

PlatformError RecordingLink::writeDatagram(const QByteArray& frame) {
    events << recorded::udp(frame);
    const int n = m_datagrams++;
    if (failDatagramsFrom >= 0 && n >= failDatagramsFrom)
        return datagramFailure;
    return {};
}

bool RecordingLink::pause(int ms) {
    events << recorded::pause(ms);
    const int n = m_pauses++; // counted first: a plan run inside the pause numbers its own pauses after it
    if (duringPause)
        duringPause(n);
    // This is checked after duringPause runs. Once closed, this pause and every later one return
    // false.
    if (n == closeAtPause)
        m_closed = true;
    return !m_closed;
}

void RecordingLink::closeSerialPort() {
    portOpen = false;
    events << recorded::closePort();
}

QDateTime RecordingLink::waitForNextSecond() {
    events << recorded::nextSecond();
    return nextSecond;
}
