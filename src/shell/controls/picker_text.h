#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// How a date/time picker's value is kept in data.ini. We write one fixed form, so a change of
// the system's regional settings never makes a stored value unreadable:
//   Time      "HH:mm:ss"             (a time of day alone)
//   Date      "yyyy-MM-dd"           (a date alone)
//   DateTime  "yyyy-MM-dd HH:mm:ss"  (a whole value, date and seconds included)
enum class PickerStoredForm { Time, Date, DateTime };

QString pickerStoredText(PickerStoredForm form, const QDateTime& value);

// Reads a stored text: our own form first, then the locale's short and long forms (a file written
// by a program that stored the regional form). The parts a form does not carry come from
// `current` (a time keeps the picker's date). nullopt: the text cannot be used. Day and month
// are only ever read in the order the form gives; nothing is guessed.
std::optional<QDateTime> readPickerStoredText(PickerStoredForm form, const QString& text,
                                              const QDateTime& current,
                                              const QLocale& locale = QLocale::system());

// The locale's forms tried after our own, in order (without a time-zone part, which a stored
// value never has, and with four-digit years, since a two-digit one would have to be guessed).
QStringList pickerLocaleForms(PickerStoredForm form, const QLocale& locale);
