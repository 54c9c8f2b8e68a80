#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// The data fields that frames of several screens share.

// The text trimmed of blanks, right-justified with blanks in `width`; a longer text keeps its
// last `width` characters.
QByteArray textField(const QString& text, int width);
// An item index as one digit: "0", "1", "2"; no item selected (-1) gives "1".
QByteArray indexField(int index);

// A value box: blanks trimmed from both ends, right-justified in 9 with blanks, a longer text
// keeping its last 9 characters.
QByteArray ValueField(const QString& boxText);
// Seconds, minutes, hours, each right-justified in 2 with a blank.
QByteArray TimeField(const QTime& time);
// Day and month as in a TimeField, then the year right-justified in 4.
QByteArray DateField(const QDate& date);

// The two-digit rule: the trimmed text after " 0", its last two characters ("5" gives "05",
// "" gives " 0", "100" gives "00").
QByteArray twoDigitField(const QString& text);
QByteArray twoDigitField(int number);
