#include "platform/udp_socket.h"
#include "platform/code_page_1252.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

std::optional<QHostAddress> parseDottedIPv4(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        int n = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            n = n * 10 + (c.unicode() - '0');
        }
        if (n > 255)
            return std::nullopt;
        address = (address << 8) | quint32(n);
    }
    return QHostAddress(address);
}

namespace {

bool loopbackOnly() {
    return qEnvironmentVariableIntValue("PELLIX_LOOPBACK_ONLY") == 1;
}

// Datagram failures by cause, numbered as the socket layer of the platform the devices were first
// driven from numbered them; 126 marks the one transient case (no buffer space for the moment).
PlatformError datagramError(QAbstractSocket::SocketError e, const QString& detail) {
    switch (e) {
    case QAbstractSocket::TemporaryError:
        return {ErrorNumber::TransientDatagram, detail};
    case QAbstractSocket::DatagramTooLargeError:
        return {10040, QStringLiteral("Datagram too large: ") + detail};
    case QAbstractSocket::SocketAccessError:
        return {10013, QStringLiteral("Permission denied: ") + detail};
    case QAbstractSocket::ConnectionRefusedError:
        return {10061, QStringLiteral("Connection refused: ") + detail};
    case QAbstractSocket::NetworkError:
        return {10051, QStringLiteral("Network is unreachable: ") + detail};
    case QAbstractSocket::HostNotFoundError:
        return {10065, QStringLiteral("No route to host: ") + detail};
    case QAbstractSocket::AddressInUseError:
        return {10048, QStringLiteral("Address already in use: ") + detail};
    case QAbstractSocket::SocketResourceError:
        return {10055, QStringLiteral("No buffer space available: ") + detail};
    default:
        return {10000, QStringLiteral("Datagram send failed: ") + detail};
    }
}

} // namespace

UdpSocket::UdpSocket(QObject* parent)
    : QObject(parent), m_socket(new QUdpSocket(this)), m_nextBatch(new QTimer(this)) {
    m_nextBatch->setSingleShot(true);
    m_nextBatch->setInterval(0);
    connect(m_nextBatch, &QTimer::timeout, this, &UdpSocket::readPending);
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpSocket::readPending);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!m_sending) // a failed send is reported once, by the send itself
            emit socketError(m_socket->errorString(), objectName());
    });
}

UdpSocket::~UdpSocket() = default;

bool UdpSocket::bind(quint16 localPort) {
    if (m_socket->state() == QAbstractSocket::BoundState)
        m_socket->close();
    // Address sharing, so that a reply to port 16000 reaches the screen whichever socket bound first.
    m_sending = true; // the failure is reported below, once
    const bool ok = m_socket->bind(QHostAddress::AnyIPv4, localPort,
                                   QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    m_sending = false;
    if (!ok)
        emit socketError(
            QStringLiteral("Could not bind local port %1: %2").arg(localPort).arg(m_socket->errorString()),
            objectName());
    return ok;
}

quint16 UdpSocket::LocalPort() const {
    return m_socket->localPort();
}

PlatformError UdpSocket::SendData(const QByteArray& datagram) {
    const auto destination = parseDottedIPv4(m_remoteHost.trimmed());
    if (!destination)
        return {10049, QStringLiteral("The clock IP address \"%1\" is not a dotted-decimal IPv4 address")
                           .arg(m_remoteHost)};
    if (loopbackOnly() && !destination->isLoopback())
        return {10050, QStringLiteral("Refused to send to %1: this run sends to loopback addresses only")
                           .arg(destination->toString())};
    m_sending = true;
    const qint64 sent = m_socket->writeDatagram(datagram, *destination, m_remotePort);
    m_sending = false;
    if (sent != datagram.size())
        return datagramError(m_socket->error(), m_socket->errorString());
    return {};
}

void UdpSocket::Close() {
    m_nextBatch->stop();
    m_socket->close();
}

void UdpSocket::readPending() {
    // One batch, then back to the event loop; the rest follow from a zero-time timer. Qt also
    // signals again once a datagram was read, so nothing waits unread whichever comes first.
    m_nextBatch->stop();
    for (int n = 0; n < ReadBatch; ++n) {
        if (!m_socket->hasPendingDatagrams())
            return;
        const QNetworkDatagram d = m_socket->receiveDatagram();
        if (!d.isValid())
            return;
        emit dataArrived(d.data(), d.senderAddress());
    }
    if (m_socket->hasPendingDatagrams())
        m_nextBatch->start();
}
