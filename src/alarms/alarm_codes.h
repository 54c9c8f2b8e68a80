#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// trimBlanks: blanks (spaces only) removed at both ends.
#include "shell/command_frame.h"
#include "shell/field_formats.h" // twoDigitField

// The code tables of the alarm schedules: a day text and an action text turn into two-digit
// codes by their text (not by a list position), channels into a mask.

// The 16 day texts in code order ("No Alarm" 00 .. "Mon-Sat" 15).
const QStringList& dayTextsInCodeOrder();
// The same texts in the order the schedule editor lists them ("Everyday" second).
const QStringList& editorDayTexts();
// The 6 action texts in code order ("Inactive" 00 .. "Reset & Start" 05).
const QStringList& actionTexts();

// The code of a day or action text, trimmed of blanks and compared exactly; " 0" for any other.
QByteArray DayCode(const QString& dayText);
QByteArray ActionCode(const QString& actionText);
// Channels 1..4 give 1, 2, 4, 8 when their byte is 1; any other byte counts as off.
int ChannelMask(const quint8 channels[4]);

// The zero-padded form: the trimmed text after "00", its last two characters ("" gives "00").
QString zeroPaddedTwo(const QString& text);
