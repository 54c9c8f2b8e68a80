#pragma once
#include "shell/lettering_layout.h"

#include <QStringList>

class DeviceScreen;
class QLineEdit;

// The full-title send of a lettering screen ("Send"): every title frame of the layout from the
// titles read once at its start, paced by LetteringDelay, ClockAddress stored from the address box
// before each whole zone; the trailing frame; then the save/pause/reset tail, the port closed after
// it when both transports are ticked. The screen's send status names the zone going out. Stops at
// its next step when the screen closes; false then.
bool SendZoneTitles(DeviceScreen& screen, const LetteringLayout& layout, const QStringList& titles);

// The live send of one zone on a key release in its box: upper-cases the box first in the
// upper-casing variant (the caret kept, or put at the start of a selection, nothing selected), stores
// ClockAddress from the address box, then the zone's frame goes over serial and waits, then as a datagram and
// waits, each when its transport is ticked.
void SendZoneTitle(DeviceScreen& screen, const LetteringLayout& layout, int zone, QLineEdit& box);
