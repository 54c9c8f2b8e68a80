#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The serial read-backs of the up/down counter (its count) and the short timer (its elapsed time).

// A poll every 100 ms looks for the lead "*" of a reply.
constexpr int ReadbackTickMs = 100;

// Bits one character takes on the line for a settings text such as "9600,n,8,1": the start bit,
// the data bits, a parity bit unless "n", and the stop bits; in tenths of a bit (1.5 stop bits).
int characterTenthBits(const QString& settings);

// The count reply: "*", 14 characters not looked at, the count in 9.
constexpr int CountReplyLength = 24;
// The count exactly as received (fewer characters, or none, when fewer came); nothing for bytes
// that do not begin with the lead "*".
std::optional<QString> parseCountReply(const QByteArray& reply);

// The up/down counter's pause after the lead "*": enough for the 23 characters that follow it at
// the port's rate, plus 5 ms, and never less than 35 ms (at 2400 baud 35 ms holds only 8 of them).
int countReplyPauseMs(const QString& settings);
constexpr int ElapsedReplyPauseMs = 35; // six characters fit in it at every rate of the line

// One part (seconds, minutes or hours) of an elapsed-time reply as shown: blanks trimmed, a
// leading zero for a single character, a blank and a zero for nothing ("5" and " 5" give "05").
QString cleanElapsedPart(const QByteArray& part);
// hours ":" minutes ":" seconds, each cleaned.
QString elapsedTimeText(const QByteArray& seconds, const QByteArray& minutes, const QByteArray& hours);

// The elapsed-time reply: "*", then seconds, minutes and hours, two characters each.
constexpr int ElapsedReplyLength = 7;
// The elapsed time as shown, from what came of the reply (a part that did not come shows as
// " 0"); nothing for bytes that do not begin with the lead "*".
std::optional<QString> parseElapsedReply(const QByteArray& reply);
