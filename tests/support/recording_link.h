#pragma once
#include "shell/send_plan.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The events a plan leaves on the recording link, one text each, in the order they happened.
// Frames are kept one character per byte, read as the program reads bytes (code page 1252), so any
// byte compares exactly.
namespace recorded {
QString serial(const QByteArray& frame);  // "serial:<frame>"
QString udp(const QByteArray& frame);     // "udp:<frame>"
QString pause(int ms);                    // "pause:<ms>"
QString status(const QString& text);      // "status:<text>" ("status:" clears it)
QString address(const QString& stored);   // "address:<two chars>", a step's ClockAddress store
QString closePort();                      // "close-port"
QString nextSecond();                     // "next-second", a step waiting for the clock's next second
QByteArray frameOf(const QString& event); // the frame of a serial or udp event
} // namespace recorded

// A sending screen as a plan sees it, without a port, a socket or a clock: every write, pause,
// status, address store and port close is recorded in `events`, and the switches, the address
// box, ClockAddress and the failures are set by the test. Plans run over it in no time, and no
// program-wide value is read or written.
class RecordingLink : public SendLink {
  public:
    QStringList events;
    bool ethernet = true;
    bool serialTicked = false;
    bool portOpen = true; // a serial write fails (8018) while it is closed
    QString box;          // the address box
    // ClockAddress as this link holds it; a test sets it to stand for a store outside the plan
    // (the address box's own change handling).
    QString stored;
    int closeAtPause = -1;      // the screen closes during this pause (0: the first)
    int failSerialFrom = -1;    // this serial write (0: the first) and every later one fail
    int failDatagramsFrom = -1; // this datagram (0: the first) and every later one fail ...
    PlatformError datagramFailure{10051, QStringLiteral("failed on purpose")}; // ... with this
    std::function<void(int)> duringPause; // runs inside each pause (the operator typing, say)
    QDateTime nextSecond = QDateTime(QDate(2026, 3, 1), QTime(9, 8, 7));

    // The events of the given kinds ("serial", "udp", "pause", ...), in order.
    QStringList only(const QStringList& kinds) const;
    QStringList wire() const { return only({"serial", "udp", "pause"}); }
    QStringList writes() const { return only({"serial", "udp"}); }
    QList<QByteArray> frames() const; // the frames written, either transport
    QList<int> pauses() const;
    QStringList statuses() const;
    QStringList addresses() const; // each store, in order

    bool ethernetSelected() override { return ethernet; }
    bool serialSelected() override { return serialTicked; }
    bool serialPortOpen() override { return portOpen; }
    QString addressText() override { return box; }
    void storeAddress(const QString& address) override;
    QString storedAddress() override { return stored; }
    PlatformError writeSerial(const QByteArray& frame) override;
    PlatformError writeDatagram(const QByteArray& frame) override;
    bool pause(int ms) override;
    bool isClosed() override { return m_closed; }
    void showStatus(const QString& text) override { events << recorded::status(text); }
    void closeSerialPort() override;
    QDateTime waitForNextSecond() override;
    void planStarts() override {}
    void planEnds() override {}

  private:
    bool m_closed = false;
    int m_pauses = 0, m_serialWrites = 0, m_datagrams = 0;
};
