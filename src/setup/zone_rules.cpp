/*
 * Gives the setup screen what it needs to send one zone's time zone rules: the list of display
 * mode texts, a parser that splits a typed UTC offset into a whole hour and a fraction flag, the
 * identify query sent afterwards, and a six-step send plan. The plan's frames are built lazily.
 * Each step holds a closure that, when the sender hands it a StepInput, reads the screen through
 * ZoneRulesBoxes and the program values at that moment. So the boxes' callables must still be
 * usable whenever the plan runs, not only when it is made.
 */
#include "setup/zone_rules.h"

#include "setup/setup_frames.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "shell/reply_check.h"

#include <cmath>
#include <limits>

// Built once on the first call as a function-local static and handed out by reference. Each text
// begins with its mode number, and the numbers run from 1 to 70 in order, so the item at index i
// is mode i + 1: index 0 is mode 1 and index 69 is mode 70.
const QStringList& displayModeTexts() {
    // The texts stand exactly as the devices' manual lists them, inner and trailing blanks included.
    static const QStringList texts = {
        QStringLiteral("1 = ss xx - seconds xx, where xx is blank"),
        QStringLiteral("2 = hh:mm - hours:minutes"),
        QStringLiteral("3 = hh(:)mm - hours(:)minutes with blinking colon"),
        QStringLiteral("4 = yyyy - four digit year"),
        QStringLiteral("5 = mm dd - month  and day"),
        QStringLiteral("6 = ddd - Julian date or day of the year"),
        QStringLiteral("7 = j j j j - lower four digits of Modified Julian date "),
        QStringLiteral("8 = x j j j - upper three digits of Modified Julian date"),
        QStringLiteral("9 = xxxx - blank display "),
        QStringLiteral("10 = xx ss -  xx seconds, where xx is blank "),
        QStringLiteral("11 = ss.99 - seconds.hundredths of seconds "),
        QStringLiteral("12 = mm:ss - minutes:seconds"),
        QStringLiteral("13 = bs sb - seconds centered in a four digit display"),
        QStringLiteral("14 = dd dy - day of the year, plus last digit of the year"),
        QStringLiteral("15 = yddd  - last digit of the year plus day of the year"),
        QStringLiteral("16 = nnxd - nn=number of GPS satellites being tracked, d=data reception indicator"),
        QStringLiteral("17 = dd/mm - day/month for international use "),
        QStringLiteral("18 = hh:mm > month/day - alternating hours:min and month/day"),
        QStringLiteral("19 = hh:mm > ddd - alternating hours:min and Julian date (day of the year)"),
        QStringLiteral("20 = hh.mm - hours and decimal minutes separated by a decimal point"),
        QStringLiteral("21 = dddd - elapsed days for timer operation"),
        QStringLiteral("22 = hhhh - elapsed hours for timer operation"),
        QStringLiteral("23 = hh:mm > mm dd > yyyy - alternating hours;minutes, month-day, and year"),
        QStringLiteral("24 = nnnF - Temperature in degrees F"),
        QStringLiteral("25 = nnnC - Temperature in degrees C"),
        QStringLiteral("26 = hh:mm > nnnF > nnnC - Alternating hours:minutes, temp F and temp C"),
        QStringLiteral("27 = hh:mm - hours up to 99 and minutes for timer operation"),
        QStringLiteral("28 = ss xx - seconds xx, where xx is blank - leading zero blanking"),
        QStringLiteral("29 = yy xx - yy=last two digits of the year, xx=blank"),
        QStringLiteral("30 = xx dd - xx=blank, dd= day of the month "),
        QStringLiteral("31 = hh mm - hours minutes - no zero blanking, no colon - military format"),
        QStringLiteral("32 = nnno - temperature in degrees F with degree sign instead of F"),
        QStringLiteral("33 = nnno - temperature in degrees C with degree sign instead of C"),
        QStringLiteral("34 = aaax n - alpha month plus numeric day of the month (JAN 30, DEC 31, etc.)"),
        QStringLiteral("35 = aaax - alpha day of the week (MON, TUE, WED, etc.)"),
        QStringLiteral("36 = xyyx - last two digits of the year centered on the display"),
        QStringLiteral(
            "37 = xddd - Julian date or day of the year without leading zero blanking on 3 digits"),
        QStringLiteral("38 = nnnF > nnnC - alternating temperature between F and C "),
        QStringLiteral("39 = 00:00 - idle display mode, zeros do not change"),
        QStringLiteral(
            "40 = 9999 - most significant four digits of and eight digit number - factory use only"),
        QStringLiteral("41 = ss.9x - seconds and tenths of a second"),
        QStringLiteral("42 = dd/xx - day of the month left justified"),
        QStringLiteral("43 = Axxx or Pxxx - AM/PM indicator"),
        QStringLiteral("44 = PUAS - Use by auto-increment counter to indicate paused condition"),
        QStringLiteral("45 = xmmx - minutes centered"),
        QStringLiteral("46 = hh:mm: - hours and minutes with trailing colon "),
        QStringLiteral("47 = :ss.99 - seconds.hundredths of seconds with colon - discrete displays only"),
        QStringLiteral("48 = :ssxx - seconds with colon - discrete displays only"),
        QStringLiteral("49 = 99 99 -  special split counter for discrete goal/actual counter displays"),
        QStringLiteral("50 = dd hh - two digit days and hours, no colon, trailing decimal point"),
        QStringLiteral("51 = mm:ss - minutes:seconds with pm indicator for discrete displays    "),
        QStringLiteral("52 = 9999 - counter preset value - used for 'goal' on second display"),
        QStringLiteral("53 = mm dd - month  and day, where the day shifts left if less than ten"),
        QStringLiteral("54 = hh(:)mm > mm:ss - switch from hrs:min to min:sec when hrs=0 "),
        QStringLiteral("55 = dd hh - two digit days and hours, no colon"),
        QStringLiteral("56 = hh:mm - Sunrise hours:minutes"),
        QStringLiteral("57 = hh:mm - Sunset hours:minutes"),
        QStringLiteral("58 = hh:mm - Sunrise hours:minutes - no zero blanking, no colon - military format "),
        QStringLiteral("59 = hh:mm - Sunset hours:minutes - no zero blanking, no colon - military format"),
        QStringLiteral("60 = 9999 - elapsed weeks (0-99) and days (0-7) - See also display modes 21 and 22"),
        QStringLiteral("61 = hh:mm - Update the hours and minutes only while the alarm output is active"),
        QStringLiteral("62 = xddx - Day of the Month - centered"),
        QStringLiteral("63 = PMxx/AMxx - AM/PM using special two digit alphanumeric display"),
        QStringLiteral("64 = axxx - Military Shipping Code - A-Z, no I or O - alpha display only"),
        QStringLiteral("65 = 9999 - elapsed minutes"),
        QStringLiteral("66 = 9999 - elapsed seconds"),
        QStringLiteral("67 = xssx > temp F > temp C, seconds plus temperature"),
        QStringLiteral("68 = xssx > xxxx > xxxx - Seconds with alternating displays"),
        QStringLiteral("69 = xnn - alpha day of month, use with Mode 34, 32-29=4, 32-69=1"),
        QStringLiteral("70 = 9999 - Elapsed weeks (0-9999)"),
    };
    return texts;
}

// Reads the number at the start of the text and takes its floor as the whole part. A value with a
// fraction returns that floor with the second member 1 and ignores any text after the number:
// "5.5" gives {5, 1}, and "-5.5" gives {-6, 1} because floor rounds down. A whole value returns
// the second member 0, but only if nothing but blanks surrounds it: " 7 " gives {7, 0}, while "7x"
// gives nullopt.
std::optional<UtcSplit> SplitUtcOffset(const QString& text) {
    const LeadingNumber lead = leadingNumber(text);
    const double v = lead.value;
    // A non-finite value cannot be floored into an int, so it is rejected before anything else.
    if (!std::isfinite(v))
        return std::nullopt;
    const double whole = std::floor(v);
    // Converting a double outside the int range is undefined behaviour, so the floored value is
    // range-checked before the cast.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    if (whole != v)
        return UtcSplit{int(whole), 1};
    // A whole offset counts only when the whole text is that number.
    const QString trimmed = trimBlanks(text);
    // A zero length means no number was read at all. Otherwise the leading part, trimmed, must
    // equal the whole trimmed text, so any trailing characters other than blanks make the offset
    // unusable.
    if (lead.length == 0 || trimBlanks(text.left(lead.length)) != trimmed)
        return std::nullopt;
    return UtcSplit{int(whole), 0};
}

// The frame is fixed when the step is made, unlike the zone plan's frames, which are built per
// StepInput; no pause is set here.
SendStep identifyQueryStep() {
    SendStep query;
    query.frame = fixedFrame(IdentifyQueryFrame());
    query.via = Via::DatagramWhateverSwitch;
    return query;
}

// All six steps share one shape, made by the step lambda. Each wraps a builder that takes the
// stored address and the zone field, and the steps differ only in which frame function and which
// value they pass.
SendPlan zoneRulesPlan(const ZoneRulesBoxes& boxes) {
    using Build = std::function<QByteArray(const QByteArray& address, const QByteArray& zone)>;
    // Captures the boxes by value, so the plan keeps its own copies of the five callables after
    // the caller's ZoneRulesBoxes is gone.
    const auto step = [boxes](Build build) {
        SendStep s;
        s.frame = [boxes, build](const StepInput& in) {
            // The zone box is read and fitted to two characters anew for each frame, so a change
            // made while the plan runs reaches the frames built after it.
            return build(in.address, textField(boxes.zone(), 2));
        };
        // Every step carries the same pause, ZoneRulesPauseMs, after its frame.
        s.pause = StepPause{.ms = ZoneRulesPauseMs};
        return s;
    };
    return {
        step([](const QByteArray& a, const QByteArray& z) {
            // values() is read inside the builder, so the whole-hour offset sent is the one stored
            // when this frame is built, not when the plan was made.
            return UtcHoursFrame(a, z, values().UtcWholeHours);
        }),
        step([boxes](const QByteArray& a, const QByteArray& z) {
            return ZonePointerFrame(a, z, boxes.pointer());
        }),
        step([boxes](const QByteArray& a, const QByteArray& z) {
            return DisplayModeFrame(a, z, boxes.displayModeIndex());
        }),
        step([boxes](const QByteArray& a, const QByteArray& z) {
            return HourFormatFrame(a, z, boxes.hourFormat());
        }),
        step([boxes](const QByteArray& a, const QByteArray& z) {
            return DaylightRuleFrame(a, z, boxes.daylightRule());
        }),
        step([](const QByteArray& a, const QByteArray& z) {
            // Like the first step, this reads its value from the program values at build time;
            // these two steps use no box besides the zone.
            return HalfHourFrame(a, z, values().HalfHourFlag);
        }),
    };
}
