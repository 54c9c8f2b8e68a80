#pragma once
#include "platform/platform_error.h"
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <optional>

class QTimer;
class QUdpSocket;

// Parses dotted-decimal IPv4 ("192.168.001.010" is 192.168.1.10: each number decimal).
std::optional<QHostAddress> parseDottedIPv4(const QString& text);

// One screen's datagram socket: bound to its local port with address sharing, sending to one
// remote host and port. Replies come through `dataArrived`, one call per datagram, in the order
// they came.
class UdpSocket : public QObject {
    Q_OBJECT
  public:
    // Datagrams handled in one turn of the event loop: the rest wait for the next turn, so that a
    // flood of them never keeps the window from its own events.
    static constexpr int ReadBatch = 64;

    explicit UdpSocket(QObject* parent = nullptr);
    ~UdpSocket() override;

    // Binds the local port; a failed bind is reported through `socketError`.
    bool bind(quint16 localPort);
    void setRemoteHost(const QString& host) { m_remoteHost = host; }
    QString RemoteHost() const { return m_remoteHost; }
    void setRemotePort(quint16 port) { m_remotePort = port; }
    quint16 LocalPort() const;

    PlatformError SendData(const QByteArray& datagram);
    void Close();

  signals:
    void dataArrived(const QByteArray& datagram, const QHostAddress& sender);
    // An error the socket reports outside a send: description and source (the socket's name).
    void socketError(const QString& description, const QString& source);

  private:
    void readPending();
    QUdpSocket* m_socket;
    QTimer* m_nextBatch;
    QString m_remoteHost;
    quint16 m_remotePort = 16000;
    bool m_sending = false;
};
