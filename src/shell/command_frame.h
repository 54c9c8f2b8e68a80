#pragma once
#include <QByteArray>
#include <QString>

// The 35-character envelope: "*!", ClockAddress, code, data, 'x' fill, "#".
constexpr int FrameLength = 35;

// A frame of one kind to `address` (the two characters at positions 3-4): the fill is whatever
// makes it 35 characters (none when the data is longer).
QByteArray CommandFrame(const QByteArray& address, const QByteArray& code, const QByteArray& data = {});
// The same with a fixed fill run, for kinds whose fill does not follow the data's length.
QByteArray CommandFrameWithFill(const QByteArray& address, const QByteArray& code, const QByteArray& data,
                                int fillLength);

// Address rules: the two characters to store in ClockAddress for an address box text.
QString SpacePaddedAddress(const QString& box);
QString TrimmedSpacePaddedAddress(const QString& box);
QString ZeroPaddedAddress(const QString& box);
QString UntrimmedZeroPaddedAddress(const QString& box);
QString DoubleZeroPaddedAddress(const QString& box);
void storeClockAddress(const QString& address);
// A ClockAddress as a frame carries it: two blanks for an empty one (before any store), which
// would otherwise make the frame two characters short.
QByteArray addressField(const QString& clockAddress);

// ZoneNumber: blank-padded (" 1") in batch sends and zone lists, zero-padded ("01") live.
QByteArray ZoneNumberBlankPadded(int zone);
QByteArray ZoneNumberZeroPadded(int zone);

// The text without blanks at either end (other white space stays, as the address rules want).
QString trimBlanks(const QString& text);

// Right-justify / left-justify helpers shared by the field formats.
QByteArray rightJustified(const QByteArray& text, int width, char pad = ' '); // keeps the last `width`
QByteArray leftJustified(const QByteArray& text, int width, char pad = ' ');  // cuts to `width`
