#include "support/fake_device.h"
#include "support/serial_peer.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

qint64 testClockMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

FakeDevice::FakeDevice(quint16 port, const QHostAddress& address) : m_socket(new QUdpSocket(this)) {
    testClockMs();
    if (!m_socket->bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        qFatal("fake device: cannot bind %s:%u", qPrintable(address.toString()), unsigned(port));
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
        const qint64 now = testClockMs();
        drainSerial();
        datagrams.append(
            {d.data(), d.senderAddress(), quint16(d.senderPort()), now, QDateTime::currentDateTime()});
        wire.append({WireEvent::Datagram, d.data(), now});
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
