#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <optional>

// Which datagrams count as a device's answer to what a screen asked.

// The broadcast addresses of the machine's network interfaces as they were looked up. The look-up
// takes far longer than a datagram's handling, so it is made once, never per datagram.
class LocalBroadcasts {
  public:
    LocalBroadcasts() = default; // none
    explicit LocalBroadcasts(QList<quint32> addresses) : m_addresses(std::move(addresses)) {}
    static LocalBroadcasts lookUp();
    bool contains(quint32 address) const { return m_addresses.contains(address); }

  private:
    QList<quint32> m_addresses;
};

// True when the destination reaches more than one device: 255.255.255.255 or the broadcast
// address of a local network interface.
bool isBroadcastDestination(const QHostAddress& destination, const LocalBroadcasts& local);

// A reply is taken from the clock it was asked of when the destination names one clock; from any
// sender when the destination is a broadcast. Addresses are compared as numbers, so
// "192.168.001.010" and "192.168.1.10" are the same clock. A destination that is no address
// takes nothing (nothing can have been asked).
bool replyFromAskedClock(const QHostAddress& sender, const QString& destination,
                         const LocalBroadcasts& local);

// A screen's check of who a reply is from: the machine's broadcast addresses are looked up at its
// first reply and kept for the screen's life.
class ReplySource {
  public:
    bool fromAskedClock(const QHostAddress& sender, const QString& destination);

  private:
    std::optional<LocalBroadcasts> m_local;
};

// The query by which clocks make themselves known: sent as one datagram, never over serial.
QByteArray IdentifyQueryFrame();
// The three tests every reader applies to an identify reply: "*$" at 1-2, not "x" at 17, "." at
// 20 (a datagram shorter than 20 bytes fails). A query ("*!") is never taken for a reply.
bool isIdentifyReply(const QByteArray& datagram);
// The IP address an identify reply carries at 17-31 (each octet its digits, blanks skipped, none
// giving 0). nullopt: not a reply, or an octet above 255.
std::optional<QHostAddress> identifyReplyAddress(const QByteArray& datagram);
