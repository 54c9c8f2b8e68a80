#pragma once
#include "support/patience.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QUdpSocket;
class SerialPeer;

// Milliseconds on one monotonic clock shared by the fake device and the serial peer.
qint64 testClockMs();

// What reached the devices, in order: serial bytes and datagrams.
struct WireEvent {
    enum Kind { Serial, Datagram } kind;
    QByteArray bytes;
    qint64 atMs;
};

// A device on 127.0.0.2:16000 (address sharing on): records every datagram with the time the
// kernel queued it and can answer. With a serial peer attached, the serial bytes waiting at each arrival are
// taken first, so `wire` shows the order in which the two transports were used.
class FakeDevice : public QObject {
    Q_OBJECT
  public:
    explicit FakeDevice(quint16 port = 16000,
                        const QHostAddress& address = QHostAddress(QStringLiteral("127.0.0.2")));
    ~FakeDevice() override;

    struct Datagram {
        QByteArray data;
        QHostAddress from;
        quint16 fromPort;
        qint64 atMs;
        QDateTime at; // the wall clock, for frames that carry the time
    };
    QList<Datagram> datagrams;
    QList<WireEvent> wire;
    void attachSerial(SerialPeer* peer) { m_serial = peer; }

    // Runs the event loop until `count` datagrams have arrived (true) or the time is up.
    bool waitForDatagrams(int count, int timeoutMs = PatientWaitMs);
    QList<QByteArray> payloads() const;
    // Answers to the sender of the last datagram (or to the given address and port).
    void reply(const QByteArray& data);
    void sendTo(const QByteArray& data, const QHostAddress& to, quint16 port);
    void clear();
    void drainSerial(); // takes the serial bytes waiting now into `wire`

  private:
    void readPending();
    QUdpSocket* m_socket;
    SerialPeer* m_serial = nullptr;
};
