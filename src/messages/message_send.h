#pragma once
#include "shell/send_plan.h"

#include <QByteArray>
#include <QString>
#include <optional>

// MessageEscape as the message lettering screens read it: "~" and the next two characters, or "^"
// and the next three (fewer at the message's end), stand for the one character whose code they
// spell; the taken characters are always consumed.

// The number the taken characters spell, read leniently from the left: blanks, tabs and line feeds
// are ignored anywhere; a sign, digits, a decimal point, an exponent (E or D) and the "&H" and
// "&O" prefixes are understood; reading stops at the first character that cannot continue the
// number; nothing readable gives 0.
double escapeNumber(const QString& taken);
// A number as a character code: rounded to the nearest whole number, a half to the even one;
// nullopt when that is not 0 to 255.
std::optional<int> characterCode(double number);

// An escape whose number is no character code.
struct EscapeFault {
    int position = 0; // of its "~" or "^", counting the message's characters from 1
    QString escape;   // the marker and the characters it took
};
struct DecodedMessage {
    QByteArray bytes; // one byte per character; empty when there is a fault
    std::optional<EscapeFault> fault;
};
// The message (line breaks as CR LF) with its escapes decoded; other characters go through
// code page 1252. The first escape without a character code stops the decoding.
DecodedMessage decodeMessage(const QString& message);
// The one message an operator sees for such an escape.
QString escapeFaultText(const EscapeFault& fault);

// MessagePieceFrame: the sixteen-character zone title frame with the piece number (blank-padded)
// in the zone field; a last piece shorter than 16 is blank-padded.
QByteArray MessagePieceFrame(const QByteArray& address, int piece, const QByteArray& text);
// The longest decoded message whose length + 1 fits the length frame's three digits. The boxes'
// limit keeps every message far below it.
constexpr int LongestMessage = 998;
// MessageLengthFrame: code 75, the message length + 1 right-justified in 3; no frame (empty) for a
// length beyond LongestMessage, whose number the field would cut.
QByteArray MessageLengthFrame(const QByteArray& address, int length);
// The one message an operator sees for a message beyond LongestMessage; nothing is sent.
QString messageTooLongText(int length);

// A message send in its three parts: the pieces by frame, the length and save frames by passes
// (all serial, then all datagrams), the last waits and the reset by frame.
struct MessageSend {
    SendPlan pieces;
    SendPlan lengthAndSave;
    SendPlan reset;
};
// `letteringDelay` after each full piece (whatever the transports), the pass steps "wait, length,
// wait, save", then a wait (one more with Ethernet), `pauseBeforeReset` when above 0, and
// ResetClockFrame, after which the serial port closes when both transports are ticked. The pieces
// carry the address stored by ZeroPaddedAddress at the start (or by a later edit of the address
// box); the length, save and reset frames store TrimmedSpacePaddedAddress right before each.
MessageSend messageSendPlan(const QByteArray& decoded, int letteringDelay, int pauseBeforeReset);

// The three parts in order over the screen's link; false when the screen closed on the way (nothing
// more went out).
bool runMessageSend(const MessageSend& send, SendLink& link);
