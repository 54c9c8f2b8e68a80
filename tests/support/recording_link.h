#pragma once
#include "shell/program_values.h"
#include "shell/send_plan.h"

#include <QList>
#include <QStringList>

// A sending screen as a plan sees it, without a port, a socket or a clock: every write, pause,
// status and port close is recorded in order, and the switches, the address box and the failures
// are set by the test. Plans run over it in no time.
class RecordingLink : public SendLink {
  public:
    struct Event {
        enum Kind { Serial, Datagram, Pause, Status, ClosePort } kind;
        QByteArray bytes; // the frame (Serial, Datagram)
        int ms = 0;       // the pause
        QString text;     // the status
        bool operator==(const Event&) const = default;
    };
    static Event serial(const QByteArray& f) { return {Event::Serial, f, 0, {}}; }
    static Event datagram(const QByteArray& f) { return {Event::Datagram, f, 0, {}}; }
    static Event pauseOf(int ms) { return {Event::Pause, {}, ms, {}}; }
    static Event status(const QString& t) { return {Event::Status, {}, 0, t}; }
    static Event closePort() { return {Event::ClosePort, {}, 0, {}}; }

    QList<Event> events;
    bool ethernet = true;
    bool serialTicked = false;
    bool portOpen = true;
    QString box;           // the address box
    int closeAtPause = -1; // the screen closes during this pause (0: the first)
    int failSerialAt = -1; // this serial write (0: the first) fails
    int failDatagramAt = -1;
    std::function<void(int)> duringPause; // runs inside each pause (the operator typing, say)
    QDateTime nextSecond = QDateTime(QDate(2026, 3, 1), QTime(9, 8, 7));

    // Only the frames, in order, with their transport.
    QList<Event> writes() const;
    QList<int> pauses() const;
    QStringList statuses() const;

    bool ethernetSelected() override { return ethernet; }
    bool serialSelected() override { return serialTicked; }
    bool serialPortOpen() override { return portOpen; }
    QString addressText() override { return box; }
    void storeAddress(const QString& a) override { values().ClockAddress = a; }
    QString storedAddress() override { return values().ClockAddress; }
    PlatformError writeSerial(const QByteArray& frame) override;
    PlatformError writeDatagram(const QByteArray& frame) override;
    bool pause(int ms) override;
    bool isClosed() override { return m_closed; }
    void showStatus(const QString& text) override { events.append(status(text)); }
    void closeSerialPort() override;
    QDateTime waitForNextSecond() override { return nextSecond; }

  private:
    bool m_closed = false;
    int m_pauses = 0, m_serialWrites = 0, m_datagrams = 0;
};

// Printable form of a recorded event, for test failure messages.
char* toString(const RecordingLink::Event& event);
