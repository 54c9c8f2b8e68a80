/*
 * Builds the offset list items and stores a split UTC offset in the program-wide values. It also
 * formats the six zone rule frames, each a CommandFrame of the address, its code, and the zone
 * field followed by that rule's value.
 */
#include "shell/zone_rules.h"

#include "shell/command_frame.h"
#include "shell/field_formats.h"
#include "shell/program_values.h"

const QStringList& utcOffsetItems() {
    static const QStringList items = [] {
        QStringList list;
        // Half hours from -24 to 24 give the 49 items; QString::number ignores the locale, so -1
        // gives "-0.5", 3 gives "1.5" and -24 gives "-12".
        for (int halves = -24; halves <= 24; ++halves)
            list << QString::number(halves / 2.0);
        return list;
    }();
    return items;
}

void storeUtcSplit(const UtcSplit& split) {
    values().UtcWholeHours = split.wholeHours;
    values().HalfHourFlag = split.halfHourFlag;
}

QByteArray UtcHoursFrame(const QByteArray& address, const QByteArray& zone, int wholeHours) {
    return CommandFrame(address, "22", zone + rightJustified(QByteArray::number(wholeHours), 3));
}
QByteArray ZonePointerFrame(const QByteArray& address, const QByteArray& zone, const QString& text) {
    return CommandFrame(address, "23", zone + textField(text, 2));
}
QByteArray DisplayModeFrame(const QByteArray& address, const QByteArray& zone, int selectedIndex) {
    // The list index is 0-based and the clock's mode 1-based: index 0 sends 1, right-justified in
    // two characters.
    return CommandFrame(address, "21", zone + rightJustified(QByteArray::number(selectedIndex + 1), 2));
}
QByteArray HourFormatFrame(const QByteArray& address, const QByteArray& zone, const QString& text) {
    return CommandFrame(address, "24", zone + textField(text, 2));
}
QByteArray DaylightRuleFrame(const QByteArray& address, const QByteArray& zone, const QString& text) {
    return CommandFrame(address, "25", zone + textField(text, 2));
}
QByteArray HalfHourFrame(const QByteArray& address, const QByteArray& zone, int halfHourFlag) {
    // Any non-zero flag is sent as 1.
    return CommandFrame(address, "26", zone + QByteArray::number(halfHourFlag ? 1 : 0));
}
