/*
 * Builds one screen's test surroundings in the constructor: writes the transport switches into the
 * folder, either attaches a serial peer to the fake device or names a COM1 that cannot be opened,
 * then restarts the context so it reads them. It also swaps in a pause hook that records each
 * pause and posts `duringPause`. The destructor undoes this in reverse, the screen going first.
 */
#include "support/screen_rig.h"
#include "platform/serial_port.h"
#include "shell/app_context.h"

#include <QTest>

ScreenRig::ScreenRig(DevicePlace place, Switches switches, Port port, Folder start)
    : folder(start == Folder::TestSettings), device(place.port, place.address) {
    const QString comm = QStringLiteral("CommMethod");
    // A first start has no data.ini, so the remote IP is written here before the switches.
    if (start == Folder::FirstStart)
        folder.write(comm, QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.2"));
    const bool ethernet = switches == Switches::Ethernet || switches == Switches::Both;
    const bool serial = switches == Switches::Serial || switches == Switches::Both;
    folder.write(comm, QStringLiteral("Ethernet"), ethernet ? QStringLiteral("1") : QStringLiteral("0"));
    folder.write(comm, QStringLiteral("Serial"), serial ? QStringLiteral("1") : QStringLiteral("0"));
    if (port == Port::Peer) {
        peer = std::make_unique<SerialPeer>(1);
        device.attachSerial(peer.get());
    } else {
        // COM1 is named by this variable; a path that does not exist makes the program's open of
        // COM1 fail.
        qputenv("PELLIX_COM1", "/nonexistent/pellix-tty");
    }
    // Only a fresh context reads the switches and COM1 written above.
    folder.restart();
    DeviceScreen::setPauseLength([this](int ms) {
        pauses << ms;
        if (duringPause) {
            // The index is taken now, so a queued action still reports its own pause even if later
            // pauses arrive first.
            const int index = int(pauses.size()) - 1;
            // Posted to `m_pauseActions`, the action runs inside the pause's own event loop, and
            // it is dropped with the rig if the rig dies first.
            QMetaObject::invokeMethod(
                &m_pauseActions,
                [this, index, ms] {
                    // Checked again because a test may clear `duringPause` before the posted
                    // action runs.
                    if (duringPause)
                        duringPause(index, ms);
                },
                Qt::QueuedConnection);
        }
        return 0;
    });
}

ScreenRig::~ScreenRig() {
    // The screen goes while the pause hook still points at this rig, so any pause it asks while
    // closing is recorded.
    screen.reset();
    DeviceScreen::setPauseLength(nullptr);
    device.attachSerial(nullptr);
    // With a peer, the peer's destructor unsets its own variable.
    if (!peer)
        qunsetenv("PELLIX_COM1");
}

QList<QByteArray> ScreenRig::datagrams(int count) {
    device.waitForDatagrams(count);
    return device.payloads();
}

QList<QByteArray> ScreenRig::frames(int count) {
    if (!peer)
        return {};
    const bool all = QTest::qWaitFor(
        [&] {
            device.drainSerial();
            // Frames are 35 bytes each, so a count of 2 waits for 70 bytes; a count of 0 holds at
            // once.
            return peer->received.size() >= 35 * count;
        },
        PatientWaitMs);
    Q_UNUSED(all) // the caller compares what came
    return peer->frames();
}

bool ScreenRig::unplugSerial() {
    device.drainSerial();
    peer->hangUp();
    return QTest::qWaitFor([this] { return !folder.context().serial().PortOpen(); }, PatientWaitMs);
}

void ScreenRig::settle(int ms) {
    QTest::qWait(ms);
    device.drainSerial();
}
