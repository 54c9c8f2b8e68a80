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
// taken it (it is in its pause), the rest at the line's pace (ten bits a character), going on
// inside the pause and past it. The poll reads `readLength` characters, the "*" included. A try
// that a busy machine held back (what the poll reads reached the port only after the pause) is
// sent again once the line has settled. True once a try had what the poll reads at the port within
// the pause, the poll has read it and the whole reply is written; false when no try did, or the
// poll never took the "*".
bool sendReplyAtPace(SerialPeer& peer, SerialReplyPoll* poll, const QByteArray& reply, int baud,
                     int readLength);

// Waits until the poll has dealt with everything on the line: nothing waits at the port and no
// look is under way.
bool lineSettles(SerialReplyPoll* poll);
