#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "shell/leading_number.h"
#include "shell/send_plan.h"
#include "shell/zone_rules.h"

// The setup screen's side of a zone's time zone rules: the display modes, the offset as typed
// there, and the six frames of one zone as a plan.

// The 70 display modes; an item's position counted from 1 is the mode that frame 21 sends.
const QStringList& displayModeTexts();

// The number at the start of the text decides whether there is a fraction; a whole offset must
// be the whole text (blanks around it allowed). nullopt: the text cannot be used (empty, not a
// number, or out of range).
std::optional<UtcSplit> SplitUtcOffset(const QString& text);

// What the rules send reads of its screen, each at the moment its frame is built.
struct ZoneRulesBoxes {
    std::function<QString()> zone, pointer, hourFormat, daylightRule;
    std::function<int()> displayModeIndex;
};
// The six frames of one zone in sending order (22, 23, 21, 24, 25, 26), each to the address
// stored last, 500 ms after each; the zone field fitted to two characters for every frame.
// UtcWholeHours and HalfHourFlag are read as each frame is built.
SendPlan zoneRulesPlan(const ZoneRulesBoxes& boxes);
// The identify query after a rules send: clocks answer it only over the network, so it goes as a
// datagram whatever "Ethernet UDP" says.
SendStep identifyQueryStep();
