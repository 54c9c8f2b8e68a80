#pragma once
#include <QString>
#include <QStringList>

class QLineEdit;
class ScreenRig;

// The ways an operator changes a box with no key pressed in it, by name:
// - "dead key": the dead key's release (its press went to the input method), the letter "é" as an
//   input-method commit, then the letter's release, in the order a compose input context gives them;
// - "commit": "é" committed by an input method with no key at all (an on-screen keyboard, say);
// - "paste", "cut", "delete", "undo": the box's own context menu item, "paste" with "xy" on the
//   clipboard, "cut" and "delete" on the whole text selected first;
// - "drop": "zw" dropped at the end of the text.
QStringList boxChangeWays();
// Changes `box` that way; false when the menu offers no such item, or has it disabled.
bool changeWithoutAKey(QLineEdit* box, const QString& way);
// Inside the next pause that the rig's screen asks: changes `box` that way, and presses Exit at once,
// before the event loop runs again.
void changeAndExitInTheNextPause(ScreenRig& rig, QLineEdit* box, const QString& way);
