/*
 * Sends lettering titles to the clock. SendZoneTitles follows titleSendPlan: for each step it
 * shows the step's status, stores the address, sends one zone frame and pauses for LetteringDelay.
 * It then clears the status and finishes with the save-and-reset tail. SendZoneTitle sends one
 * zone live, first upper-casing its box when the layout asks for that, over serial and then
 * Ethernet, whichever are selected.
 */
#include "lettering/title_send.h"

#include "platform/latin1.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/device_screen.h"
#include "shell/program_values.h"

#include <QLabel>
#include <QLineEdit>

bool SendZoneTitles(DeviceScreen& screen, const LetteringLayout& layout, const QStringList& titles,
                    QLabel& status) {
    for (const TitleFrameStep& step : titleSendPlan(layout, titles)) {
        // A closed screen ends the run with false before any further frame goes out.
        if (screen.isClosed())
            return false;
        status.setText(step.status);
        if (!step.trailing) // the trailing frame repeats whatever address was stored last
            storeClockAddress(SpacePaddedAddress(screen.addressText()));
        screen.sendFrame(BuildZoneTitleFrame(layout, step.zoneField, step.titleField));
        // No pause follows the trailing step; a pause that reports false stops the run with false.
        if (!step.trailing && !screen.pause(values().LetteringDelay))
            return false;
    }
    if (screen.isClosed())
        return false;
    status.clear();
    // The tail waits one LetteringDelay before the save.
    DeviceScreen::TailPlan tail;
    tail.pauseBeforeSave = values().LetteringDelay;
    return screen.sendSaveAndResetTail(tail);
}

void SendZoneTitle(DeviceScreen& screen, const LetteringLayout& layout, int zone, QLineEdit& box) {
    if (screen.isClosed())
        return;
    if (layout.liveVariant == LiveVariant::UpperCasing) {
        // setText moves the caret to the end, so the caret is saved here and put back afterwards.
        const int caret = box.cursorPosition();
        const QString upper = upperOneToOne(box.text());
        // The text is written back only when upper-casing changed it, so a box that is already
        // upper case is left untouched.
        if (upper != box.text())
            box.setText(upper);
        box.setCursorPosition(caret);
    }
    storeClockAddress(SpacePaddedAddress(screen.addressText()));
    // Built once: both transports carry this frame even if the box changes during the first wait.
    const QByteArray frame = liveTitleFrame(layout, zone, box.text());
    CommSettings& comm = app().comm();
    if (comm.serialSelected()) {
        screen.sendSerial(frame);
        // When the serial pause reports false, the datagram is not sent.
        if (!screen.pause(values().LetteringDelay))
            return;
    }
    if (comm.ethernetSelected()) {
        screen.sendDatagram(frame);
        screen.pause(values().LetteringDelay);
    }
}
