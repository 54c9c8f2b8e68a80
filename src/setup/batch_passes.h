#pragma once
#include <QByteArray>
#include <functional>
#include <vector>

// A batch sent by passes: every frame over the serial line first, then every frame again as
// datagrams. Each pass reads its transport switch once, as it starts, and builds each frame at
// the moment it goes out (so a box changed during a pause reaches the frames after it).
// Used by the time zone rules send, the end of a message send, the multi-zone clock's rules and
// the two halves of a status-board field.

enum class Pass { Serial, Udp };

// One step of a pass: a pause, the frame (built after that pause), a pause. An empty frame
// sends nothing and skips the pause after it.
struct PassStep {
    int pauseBefore = 0;
    std::function<QByteArray(Pass)> frame;
    int pauseAfter = 0;
};

struct PassRules {
    // Read the switch before every frame instead of once per pass.
    bool switchPerFrame = false;
    // The pass's pauses run even when its transport is not ticked.
    bool pausesWhenOff = false;
};

// What the runner needs of the sending screen.
struct PassIo {
    std::function<bool()> serialTicked;                  // "Serial Communications"
    std::function<bool()> ethernetTicked;                // "Ethernet UDP"
    std::function<void(const QByteArray&)> writeSerial;  // with the send-error rule
    std::function<void(const QByteArray&)> sendDatagram; // with the send-error rule
    std::function<bool(int)> pause;                      // false once the screen has closed
};

struct PassResult {
    bool completed = true; // false: the screen closed and the batch stopped
    bool serialRan = false;
    bool udpRan = false;
};

PassResult sendByPasses(const PassIo& io, const std::vector<PassStep>& steps, PassRules serialRules = {},
                        PassRules udpRules = {});
