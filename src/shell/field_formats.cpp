/*
 * Builds the fixed-width byte fields of command frames from box texts, list indexes, times, dates
 * and two-digit numbers, padding with blanks through rightJustified.
 */
#include "shell/field_formats.h"

#include "platform/code_page_1252.h"
#include "shell/command_frame.h"

QByteArray textField(const QString& text, int width) {
    return rightJustified(toBytes(trimBlanks(text)), width);
}

// Keeps only the last character of the number, so index 12 gives "2".
QByteArray indexField(int index) {
    return (' ' + QByteArray::number(index)).right(1);
}

namespace {
QByteArray twoCharacterNumber(int n) {
    return rightJustified(QByteArray::number(n), 2);
}
} // namespace

QByteArray ValueField(const QString& boxText) {
    return textField(boxText, 9);
}

// Seconds come first, then minutes, then hours: 9:05:30 gives "30 5 9".
QByteArray TimeField(const QTime& time) {
    return twoCharacterNumber(time.second()) + twoCharacterNumber(time.minute()) +
           twoCharacterNumber(time.hour());
}

QByteArray DateField(const QDate& date) {
    return twoCharacterNumber(date.day()) + twoCharacterNumber(date.month()) +
           rightJustified(QByteArray::number(date.year()), 4);
}

QByteArray twoDigitField(const QString& text) {
    return toBytes(ZeroPaddedAddress(text));
}
QByteArray twoDigitField(int number) {
    return twoDigitField(QString::number(number));
}
