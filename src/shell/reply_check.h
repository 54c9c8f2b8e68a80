#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <optional>

// Which datagrams count as a device's answer to what a screen asked.

// True when the destination reaches more than one device: 255.255.255.255 or the broadcast
// address of a local network interface.
bool isBroadcastDestination(const QHostAddress& destination);

// A reply is taken from the clock it was asked of when the destination names one clock; from any
// sender when the destination is a broadcast. Addresses are compared as numbers, so
// "192.168.001.010" and "192.168.1.10" are the same clock. A destination that is no address
// takes nothing (nothing can have been asked).
bool replyFromAskedClock(const QHostAddress& sender, const QString& destination);

// The query by which clocks make themselves known: sent as one datagram, never over serial.
QByteArray IdentifyQueryFrame();
// The three tests every reader applies to an identify reply: "*$" at 1-2, not "x" at 17, "." at
// 20 (a datagram shorter than 20 bytes fails). A query ("*!") is never taken for a reply.
bool isIdentifyReply(const QByteArray& datagram);
// The IP address an identify reply carries at 17-31 (each octet its digits, blanks skipped, none
// giving 0). nullopt: not a reply, or an octet above 255.
std::optional<QHostAddress> identifyReplyAddress(const QByteArray& datagram);
