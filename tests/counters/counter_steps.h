#pragma once
#include "support/screen_rig.h"

#include <QByteArray>
#include <QString>

class QWidget;
class SerialReplyPoll;

// Operator steps on a screen, comma-separated: "click:Command1", "type:Reset:12" (keys typed at
// the end of the box), "clear:Preset" (select all, delete), "set:Address1:5 " (the text set whole),
// "step:DTPicker11(1):hour:up" (a picker's part stepped with the arrow key).
void perform(QWidget* screen, const QString& steps);

// Sends a reply as a device on the line would: the lead "*" first and, once the screen's poll has
// taken it (it is in its pause), the rest at the line's pace (ten bits a character). Runs from a
// timer, so it goes on inside the poll's pause. Returns when the whole reply has been written.
void sendReplyAtPace(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud);
