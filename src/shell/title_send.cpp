#include "shell/title_send.h"

#include "platform/latin1.h"
#include "shell/command_frame.h"
#include "shell/device_screen.h"
#include "shell/program_values.h"

#include <QLineEdit>

bool SendZoneTitles(DeviceScreen& screen, const LetteringLayout& layout, const QStringList& titles) {
    return screen.runPlan(zoneTitlesPlan(layout, titles, values().LetteringDelay)).completed;
}

void SendZoneTitle(DeviceScreen& screen, const LetteringLayout& layout, int zone, QLineEdit& box) {
    if (screen.isClosed())
        return;
    if (layout.liveVariant == LiveVariant::UpperCasing) {
        // The caret goes back to where it stood, or to the start of a selection (whichever way
        // the selection was made); the selection itself is dropped.
        const int caret = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
        const QString upper = upperOneToOne(box.text());
        if (upper != box.text())
            box.setText(upper);
        box.setCursorPosition(caret);
        box.deselect();
    }
    storeClockAddress(SpacePaddedAddress(screen.addressText()));
    // Built once: both transports carry this frame even if the box changes during the first wait.
    const QByteArray frame = liveTitleFrame(layout, storedAddress(), zone, box.text());
    screen.runPlan(liveTitlePlan(frame, values().LetteringDelay));
}
