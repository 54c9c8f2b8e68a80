#include "support/fake_device.h"
#include "support/serial_peer.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>
#include <ctime>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/time.h>

namespace {
qint64 testClockNs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

qint64 realTimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The moment the kernel queued the datagram last read from `fd`, on the test clock, and the wall
// clock's reading then. Read from the socket's stamp, not from when this thread got to it, so a
// busy machine holding the thread does not move an arrival later than the next one.
struct Arrival {
    qint64 atMs;
    QDateTime at;
};
Arrival lastArrival(qintptr fd) {
    const qint64 testNow = testClockNs();
    const qint64 realNow = realTimeNs();
    qint64 agoNs = 0;
    timeval stamp{};
    if (ioctl(int(fd), SIOCGSTAMP, &stamp) == 0)
        agoNs = std::max<qint64>(0, realNow - (qint64(stamp.tv_sec) * 1'000'000'000 + stamp.tv_usec * 1000));
    return {(testNow - agoNs) / 1'000'000, QDateTime::fromMSecsSinceEpoch((realNow - agoNs) / 1'000'000)};
}
} // namespace

qint64 testClockMs() {
    return testClockNs() / 1'000'000;
}

FakeDevice::FakeDevice(quint16 port, const QHostAddress& address) : m_socket(new QUdpSocket(this)) {
    testClockMs();
    if (!m_socket->bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        qFatal("fake device: cannot bind %s:%u", qPrintable(address.toString()), unsigned(port));
    timeval stamp{}; // the first request turns the socket's arrival stamps on
    ioctl(int(m_socket->socketDescriptor()), SIOCGSTAMP, &stamp);
    connect(m_socket, &QUdpSocket::readyRead, this, &FakeDevice::readPending);
}

FakeDevice::~FakeDevice() = default;

void FakeDevice::drainSerial() {
    if (!m_serial)
        return;
    const QByteArray bytes = m_serial->takeAvailable();
    if (!bytes.isEmpty())
        wire.append({WireEvent::Serial, bytes, testClockMs()});
}

void FakeDevice::readPending() {
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        const Arrival arrival = lastArrival(m_socket->socketDescriptor());
        drainSerial();
        datagrams.append({d.data(), d.senderAddress(), quint16(d.senderPort()), arrival.atMs, arrival.at});
        wire.append({WireEvent::Datagram, d.data(), arrival.atMs});
    }
}

bool FakeDevice::waitForDatagrams(int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return datagrams.size() >= count; }, timeoutMs);
}

QList<QByteArray> FakeDevice::payloads() const {
    QList<QByteArray> out;
    for (const Datagram& d : datagrams)
        out.append(d.data);
    return out;
}

void FakeDevice::reply(const QByteArray& data) {
    if (datagrams.isEmpty())
        return;
    sendTo(data, datagrams.last().from, datagrams.last().fromPort);
}

void FakeDevice::sendTo(const QByteArray& data, const QHostAddress& to, quint16 port) {
    m_socket->writeDatagram(data, to, port);
}

void FakeDevice::clear() {
    datagrams.clear();
    wire.clear();
}
