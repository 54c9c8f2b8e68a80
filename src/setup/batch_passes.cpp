/*
 * Runs the serial pass first, then the datagram pass over the same steps, but only when the serial
 * pass was not cut short by the screen closing. Each pass picks its switch and its sender from the
 * Pass value.
 */
#include "setup/batch_passes.h"

namespace {

// One pass; false when the screen closed during one of its pauses.
bool runPass(const PassIo& io, const std::vector<PassStep>& steps, Pass pass, const PassRules& rules,
             bool& ran) {
    const auto& ticked = pass == Pass::Serial ? io.serialTicked : io.ethernetTicked;
    const auto& send = pass == Pass::Serial ? io.writeSerial : io.sendDatagram;
    const bool tickedAtStart = ticked();
    // Neither rule gives an unticked pass anything to do, so the whole pass is skipped and `ran`
    // stays as the caller set it.
    if (!tickedAtStart && !rules.pausesWhenOff && !rules.switchPerFrame)
        return true;
    ran = tickedAtStart;
    bool first = true;
    for (const PassStep& step : steps) {
        // The first step uses the reading taken at the start. With switchPerFrame, each later step
        // reads the switch again, so a box unticked during a pause silences the frames after it.
        const bool on = rules.switchPerFrame && !first ? ticked() : tickedAtStart;
        first = false;
        if (!on && !rules.pausesWhenOff)
            continue;
        if (on)
            ran = true;
        if (step.pauseBefore > 0 && !io.pause(step.pauseBefore))
            return false;
        if (on) {
            const QByteArray frame = step.frame(pass);
            if (frame.isEmpty())
                continue;
            send(frame);
        }
        if (step.pauseAfter > 0 && !io.pause(step.pauseAfter))
            return false;
    }
    return true;
}

} // namespace

PassResult sendByPasses(const PassIo& io, const std::vector<PassStep>& steps, PassRules serialRules,
                        PassRules udpRules) {
    PassResult result;
    result.completed = runPass(io, steps, Pass::Serial, serialRules, result.serialRan)
                       && runPass(io, steps, Pass::Udp, udpRules, result.udpRan);
    return result;
}
