#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "shell/leading_number.h"
#include "shell/send_plan.h"

// A zone's time zone rules: its UTC offset in whole and half hours, zone pointer, display mode,
// 12/24-hour format and daylight-saving rule, each carried by one frame (codes 21 to 26).

// The 70 display modes; an item's position counted from 1 is the mode that frame 21 sends.
const QStringList& displayModeTexts();
// The 49 offsets -12, -11.5, ..., 11.5, 12 as the list shows them ("-0.5", "0", "0.5").
const QStringList& utcOffsetItems();

// An offset as the frames carry it: offset = wholeHours + 0.5 x halfHourFlag.
struct UtcSplit {
    int wholeHours = 0;   // rounded down: -5.5 gives -6
    int halfHourFlag = 0; // 1 when the offset has a fraction
};
// The number at the start of the text decides whether there is a fraction; a whole offset must
// be the whole text (blanks around it allowed). nullopt: the text cannot be used (empty, not a
// number, or out of range).
std::optional<UtcSplit> SplitUtcOffset(const QString& text);
// UtcWholeHours and HalfHourFlag of the program-wide values.
void storeUtcSplit(const UtcSplit& split);

// Frames 21 to 26 of one zone; `zone` is the two-character zone field.
QByteArray UtcHoursFrame(const QByteArray& address, const QByteArray& zone, int wholeHours);          // 22: hours in 3
QByteArray ZonePointerFrame(const QByteArray& address, const QByteArray& zone, const QString& text);  // 23
QByteArray DisplayModeFrame(const QByteArray& address, const QByteArray& zone, int selectedIndex);    // 21: -1 sends " 0"
QByteArray HourFormatFrame(const QByteArray& address, const QByteArray& zone, const QString& text);   // 24
QByteArray DaylightRuleFrame(const QByteArray& address, const QByteArray& zone, const QString& text); // 25
QByteArray HalfHourFrame(const QByteArray& address, const QByteArray& zone, int halfHourFlag);        // 26

// What the rules send reads of its screen, each at the moment its frame is built.
struct ZoneRulesBoxes {
    std::function<QString()> zone, pointer, hourFormat, daylightRule;
    std::function<int()> displayModeIndex;
};
// The six frames of one zone in sending order (22, 23, 21, 24, 25, 26), each to the address
// stored last, 500 ms after each; the zone field fitted to two characters for every frame.
// UtcWholeHours and HalfHourFlag are read as each frame is built.
SendPlan zoneRulesPlan(const ZoneRulesBoxes& boxes);
constexpr int ZoneRulesPauseMs = 500;
