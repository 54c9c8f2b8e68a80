#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// A zone's time zone rules as the clocks take them: its UTC offset in whole and half hours, zone
// pointer, display mode, 12/24-hour format and daylight-saving rule, each carried by one frame
// (codes 21 to 26). The setup screen sends one zone's, the multi-zone clock every titled zone's.

// The 49 offsets -12, -11.5, ..., 11.5, 12 as the lists show them ("-0.5", "0", "0.5"); the
// decimal separator is "." whatever the locale, as the offsets are read back.
const QStringList& utcOffsetItems();

// An offset as the frames carry it: offset = wholeHours + 0.5 x halfHourFlag.
struct UtcSplit {
    int wholeHours = 0;   // rounded down: -5.5 gives -6
    int halfHourFlag = 0; // 1 when the offset has a fraction
};
// UtcWholeHours and HalfHourFlag of the program-wide values.
void storeUtcSplit(const UtcSplit& split);

// Frames 21 to 26 of one zone; `zone` is the two-character zone field.
QByteArray UtcHoursFrame(const QByteArray& address, const QByteArray& zone, int wholeHours); // 22: hours in 3
QByteArray ZonePointerFrame(const QByteArray& address, const QByteArray& zone, const QString& text); // 23
QByteArray DisplayModeFrame(const QByteArray& address, const QByteArray& zone,
                            int selectedIndex); // 21: -1 sends " 0"
QByteArray HourFormatFrame(const QByteArray& address, const QByteArray& zone, const QString& text);   // 24
QByteArray DaylightRuleFrame(const QByteArray& address, const QByteArray& zone, const QString& text); // 25
QByteArray HalfHourFrame(const QByteArray& address, const QByteArray& zone, int halfHourFlag);        // 26

// The clocks' pace for rule frames: the pause after each one.
constexpr int ZoneRulesPauseMs = 500;
