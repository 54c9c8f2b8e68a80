/*
 * Builds the pass runner's callbacks for one screen. The writes and the pause hold the screen
 * through a QPointer, so once it is deleted or closed they send nothing, and the pause returns
 * false instead of touching a gone screen.
 */
#include "setup/screen_passes.h"

#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/device_screen.h"
#include "shell/send_step.h"

#include <QPointer>

PassIo passIoFor(DeviceScreen& screen) {
    const QPointer<DeviceScreen> s(&screen);
    auto open = [s] { return s && !s->isClosed(); };
    return PassIo{
        [] { return app().comm().serialSelected(); },
        [] { return app().comm().ethernetSelected(); },
        [open](const QByteArray& frame) {
            if (open())
                writeSerial(frame);
        },
        [s, open](const QByteArray& frame) {
            if (open())
                writeDatagram(frame, s->socket());
        },
        [s](int ms) { return s && s->pause(ms); },
    };
}
