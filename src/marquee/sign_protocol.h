#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The moving-message sign protocols: "AMS 7x80" (the Alpha write-text-file command) and
// "KWZ - All" (a command between STX and ETX with a hexadecimal checksum). Any other marquee type
// sends the message bare and has no commands.

enum class MarqueeType { Ams, Kwz, Other };
// MMType compared exactly, letter case included.
MarqueeType marqueeTypeOf(const QString& mmType);

// The six attribute lists of the screen, in the order their keys are stored.
enum class SignList { DisplayFormat, Color, TypeFont, DisplaySpeed, DisplayDelay, Justification };
constexpr int SignListCount = 6;

// A list's rows under a type: the text shown and the code sent, by index.
struct SignRow {
    const char* text;
    QByteArray code;
};
const QList<SignRow>& signRows(MarqueeType type, SignList list);
QStringList signTexts(MarqueeType type, SignList list);
// The code of row `index`; an index outside the table (-1, or a row this type lacks) gives nothing.
QByteArray signCode(MarqueeType type, SignList list, int index);

// The selected index of each list (-1: none) at the moment of a send.
struct SignSelections {
    int index[SignListCount] = {-1, -1, -1, -1, -1, -1};
    int& operator[](SignList list) { return index[int(list)]; }
    int operator[](SignList list) const { return index[int(list)]; }
};

// MessageEscape, AMS form: "~" and two decimal digits spelling 10-26 become a colour (0x1C) or
// character-set (0x1A) pair; any other "~" goes out with its two characters.
QByteArray AmsMessageEscape(const QByteArray& message);
// MessageEscape, KWZ form: "~" and two characters become one byte read as hexadecimal up to the
// first character that is no hexadecimal digit.
QByteArray KwzMessageEscape(const QByteArray& message);

QByteArray AmsSignFrame(const QByteArray& message, int formatIndex, int colorIndex, int fontIndex,
                        int speedIndex);

// The four hexadecimal characters of the byte sum (unsigned) of STX through ETX, modulo 0x10000.
QByteArray SignChecksum(const QByteArray& stxToEtx);
// Lead-in, STX, command and data, ETX, SignChecksum, EOT.
QByteArray KwzSignFrame(const QByteArray& commandAndData);
// "A0" and its attribute fields, then the escaped message.
QByteArray KwzTextCommand(const QByteArray& message, const SignSelections& selections);

// What "Send Selected Message" sends under a type (another type: the message bare).
QByteArray messageSignFrame(MarqueeType type, const QByteArray& message, const SignSelections& selections);

// The sign commands; each gives the empty frame where its type defines none.
QByteArray BlankDisplayFrame(MarqueeType type);
QByteArray ResetDisplayFrame(MarqueeType type);
QByteArray DemoModeFrame(MarqueeType type);
QByteArray SetTimeDateFrame(MarqueeType type, const QDateTime& localNow);

enum class SignCommand { Blank, Reset, Demo, SetTimeDate };
QByteArray signCommandFrame(MarqueeType type, SignCommand command, const QDateTime& localNow);
