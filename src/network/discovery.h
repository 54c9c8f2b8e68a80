#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "shell/send_plan.h"

// Clock discovery: the address scan, the identify replies and the list lines made from them.

constexpr quint16 DefaultDiscoveryPort = 16001;
const QString& newFirmwarePortText(); // "16001": the port on which clocks also tell their name

// The port box at opening: the whole text must be a number (rounded) from 0 to 65535.
std::optional<int> openingPort(const QString& text);
// The port box after a change: the number the text begins with, rounded, 0 when none.
qint64 leadingPort(const QString& text);
// A port the socket can take: 1..65535.
bool usablePort(qint64 port);

// The scan's bounds, read once as it starts: each box's leading number, rounded, held within a
// range that cannot overflow ("9E9" stays a large number, not a wrapped one).
struct ScanBounds {
    std::array<qint64, 4> start{};
    std::array<qint64, 4> end{};
};
ScanBounds scanBounds(const QStringList& startBoxes, const QStringList& endBoxes);
// True when the range holds addresses with an octet outside 0..255 (they are skipped).
bool boundsOutOfRange(const ScanBounds& bounds);
QString boundsText(const ScanBounds& bounds); // "1.2.3.4 to 1.2.3.1000"
// Walks the addresses of the range, first octet outermost, leaving out any with an octet outside
// 0..255; `visit` answers false to stop the walk.
using ScanAddress = std::array<int, 4>;
void walkScan(const ScanBounds& bounds, const std::function<bool(const ScanAddress&)>& visit);
QString scanAddressText(const ScanAddress& address); // "192.168.1.10"
// An address is asked when its last octet is below 255 and it does not begin 255.255.255, or
// when it is 255.255.255.255 itself.
bool queryQualifies(const ScanAddress& address);
// One address of the scan: the identify query as a datagram when the address qualifies (and
// "Ethernet UDP" is ticked), then 10 ms whether or not it went out.
constexpr int ScanPauseMs = 10;
SendStep scanStep(bool qualifies);

// An accepted reply as a list line: "IP: ", reply 17-31, a tab, "   MAC: ", the six pairs of
// 4-15 joined by "-", and with the name "     NAME: " and reply 33-52. Bytes are characters of
// code page 1252; a field ends where the datagram ends. As shown, the reply's control characters
// are marks (shownText); as received, they are the reply's own.
enum class LineText { AsReceived, Shown };
QString discoveryListLine(const QByteArray& reply, bool withName, LineText form = LineText::AsReceived);
// No line of a reply reads past its byte 52.
constexpr qsizetype ListedReplyBytes = 52;
// The most lines the list of found clocks holds, far beyond any network: a sender flooding the
// port cannot fill the memory.
constexpr int DiscoveryListBound = 100000;
QString replyClockName(const QByteArray& reply); // reply 33-52
// A chosen line: its four octets read as numbers and written plainly ("010.001.000.200" gives
// "10.1.0.200"), and its name field (position 57 on, at most 20).
QString chosenLineAddress(const QString& line);
QString chosenLineName(const QString& line);
