#pragma once
#include "support/expected_frames.h"

#include <QByteArray>
#include <QList>

// The multi-zone clock's frames as the clock must receive them, written out on the 35-byte envelope.

// A zone's rules: its whole hours (three characters), its half-hour flag, its rule (two characters).
inline QList<QByteArray> expectedRuleFrames(const QByteArray& address, int zone, const QByteArray& hours,
                                            char flag, const QByteArray& rule) {
    return {expectedFrame(address, "22", zoneField(zone) + hours),
            expectedFrame(address, "26", zoneField(zone) + flag),
            expectedFrame(address, "25", zoneField(zone) + rule)};
}

// A title frame: the zone field as given (blank-padded in a full send, two digits in a live one),
// the title in ten characters.
inline QByteArray expectedTitleFrame(const QByteArray& address, const QByteArray& zone,
                                     const QByteArray& title) {
    return expectedFrame(address, "37", zone + title.leftJustified(10, ' '));
}

// The 40-character frame after the last title: zone 25, fifteen blanks.
inline QByteArray expectedTrailingTitleFrame(const QByteArray& address) {
    return "*!" + address + "3725" + blanks(15) + xs(16) + "#";
}
