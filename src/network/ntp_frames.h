#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/send_plan.h"

// The NTP server list: code-90 frames told apart by the letter at position 28.

// One octet box as the frame carries it: blanks trimmed, "000" put in front, the last three
// characters kept ("5" gives "005", "" gives "000", "a" gives "00a").
QByteArray OctetField(const QString& box);
// "I": a server address as four octet fields joined by ".".
QByteArray NtpServerFrame(const QByteArray& address, const QStringList& octets);
QByteArray NtpListEndFrame(const QByteArray& address);  // "K"
QByteArray NtpDefaultsFrame(const QByteArray& address); // "A"

// A row goes out when the number its first box starts with, blanks anywhere ignored, is above 0
// ("0 1" reads 1; "", "000", "a" and "-1" read 0 or less).
bool ntpRowSent(const QString& firstBox);

// The four boxes of row 1..10, read when the send reaches the row.
using NtpRowSource = std::function<QStringList(int row)>;
constexpr int NtpRowCount = 10;

// The list send: ClockAddress stored by ZeroPaddedAddress from the address box, then each row
// (its number shown) as one NtpServerFrame followed by `delayMs`, a row left out taking no frame
// and no pause, then the list end with no pause. Each frame takes ClockAddress as it stands when
// it is built. Run it with NtpListRun.
SendPlan ntpListPlan(const NtpRowSource& rows, int delayMs);
// The list stops at its first failed send: a list that lost a row or its end must not look sent.
constexpr RunOptions NtpListRun{.stopAtFailedSend = true};
