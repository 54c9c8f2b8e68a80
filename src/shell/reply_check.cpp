/*
 * Decides whether a datagram answers what was asked. Destinations and senders are reduced to IPv4
 * numbers, and a broadcast destination accepts any sender. ReplySource looks up the local
 * broadcast addresses only at its first check. The identify helpers build the query frame,
 * recognise a reply and read the IPv4 address it carries.
 */
#include "shell/reply_check.h"

#include "platform/udp_socket.h"

#include <QNetworkInterface>

namespace {
std::optional<quint32> ipv4Of(const QHostAddress& address) {
    bool ok = false;
    const quint32 v = address.toIPv4Address(&ok); // also an IPv4 address mapped into IPv6
    if (!ok)
        return std::nullopt;
    return v;
}
} // namespace

LocalBroadcasts LocalBroadcasts::lookUp() {
    QList<quint32> addresses;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces)
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            if (const auto v = ipv4Of(entry.broadcast())) // none: no broadcast address
                addresses << *v;
    return LocalBroadcasts(std::move(addresses));
}

bool isBroadcastDestination(const QHostAddress& destination, const LocalBroadcasts& local) {
    const auto v = ipv4Of(destination);
    return v && (*v == 0xFFFFFFFFu || local.contains(*v));
}

bool replyFromAskedClock(const QHostAddress& sender, const QString& destination,
                         const LocalBroadcasts& local) {
    const auto asked = parseDottedIPv4(destination);
    if (!asked)
        return false;
    if (isBroadcastDestination(*asked, local))
        return true;
    const auto from = ipv4Of(sender);
    // A sender that is not IPv4 fails the `from &&` test, so it never matches.
    return from && from == ipv4Of(*asked);
}

bool ReplySource::fromAskedClock(const QHostAddress& sender, const QString& destination) {
    // Looked up once per ReplySource; later checks reuse the list even if interfaces change.
    if (!m_local)
        m_local = LocalBroadcasts::lookUp();
    return replyFromAskedClock(sender, destination, *m_local);
}

QByteArray IdentifyQueryFrame() {
    return QByteArrayLiteral("*!xx90xxxxxxxxxxxxxxxxxxxxxTxxxxxx#");
}

bool isIdentifyReply(const QByteArray& d) {
    // Indexes are 0-based: d[16] is the 17th byte and d[19] the 20th.
    return d.size() >= 20 && d.startsWith("*$") && d[16] != 'x' && d[19] == '.';
}

std::optional<QHostAddress> identifyReplyAddress(const QByteArray& d) {
    if (!isIdentifyReply(d))
        return std::nullopt;
    quint32 address = 0;
    // Four 3-byte fields start at 16, 20, 24 and 28, shifted in with the most significant octet
    // first; for example, "192.168.  1. 10" gives 192, 168, 1 and 10.
    for (int field = 0; field < 4; ++field) {
        const QByteArray text = d.mid(16 + 4 * field, 3);
        quint32 octet = 0;
        for (char c : text) {
            if (c == ' ')
                continue;
            // Stops at the first character that is neither blank nor digit, keeping the digits
            // read so far; an all-blank field gives 0.
            if (c < '0' || c > '9')
                break;
            octet = octet * 10 + quint32(c - '0');
        }
        // Three digits can reach 999, so anything above 255 rejects the whole address.
        if (octet > 255)
            return std::nullopt;
        address = address << 8 | octet;
    }
    return QHostAddress(address);
}
