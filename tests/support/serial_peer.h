#pragma once
#include "support/fake_device.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The device end of a serial line: a pseudo-terminal whose other end the program opens as
// COM<port> (PELLIX_COM<port> names it). The test reads and writes the master side.
class SerialPeer {
  public:
    explicit SerialPeer(int port = 1);
    ~SerialPeer();

    QString devicePath() const { return m_slavePath; }
    QByteArray takeAvailable(); // what arrived since the last take, without waiting
    QByteArray received;        // everything taken so far
    // Runs the event loop until `count` bytes in all have been received.
    bool waitForBytes(int count, int timeoutMs = PatientWaitMs);
    QList<QByteArray> frames(int length = 35) const; // `received` cut into frames
    void write(const QByteArray& bytes);

  private:
    int m_master = -1;
    int m_slave = -1;
    int m_port;
    QString m_slavePath;
};
