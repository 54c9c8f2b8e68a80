#pragma once
#include "support/fake_device.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Bytes 80 to FF over and over: what a device at the wrong rate sends.
QByteArray lineNoise(qsizetype size);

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
    // Writes `bytes` however many, running the event loop whenever the line is full so that the
    // program reads them as they come: a device that floods the line.
    void flood(const QByteArray& bytes);
    // Fills the line towards the device until the system takes no more, as a device that stops
    // reading leaves it; returns how many bytes that took (they come first when the test reads
    // again).
    qsizetype fillLine();
    // Closes the device end: the program's end of the line hangs up, as when a device is
    // unplugged.
    void hangUp();

  private:
    int m_master = -1;
    int m_slave = -1;
    int m_port;
    QString m_slavePath;
};
