/*
 * Walks a SendPlan over a screen's SendLink in one of two ways: by frame, where each step writes
 * serial then datagram and then pauses, or by passes, where every step goes over serial and then
 * every step again as datagrams. Both runners share the frame building, failure bookkeeping, port
 * closing and pause helpers. Both run inside PlanUnderWay, so planStarts and planEnds pair even on
 * an early stop. Writes and pauses can run other handlers, so the link is checked for closure
 * before each step and after the writes.
 */
#include "shell/send_plan.h"

#include "shell/command_frame.h"
#include "shell/common_frames.h"

#include <algorithm>

FrameBuilder fixedFrame(QByteArray frame) {
    // The bytes are captured once; every run of the step returns them, ignoring address and time.
    return [frame = std::move(frame)](const StepInput&) { return frame; };
}

FrameBuilder toAddress(QByteArray (*build)(const QByteArray& address)) {
    return [build](const StepInput& in) { return build(in.address); };
}

namespace {

// The address store and the frame of a step, at the moment it runs.
QByteArray buildStepFrame(SendLink& link, const SendStep& step) {
    // The store comes first so that this step's own frame, built below, already carries the new
    // address.
    if (step.storeRule) {
        const QString input =
            step.ruleInput == SendStep::RuleInput::AddressBox ? link.addressText() : link.storedAddress();
        link.storeAddress(step.storeRule(input));
    }
    if (step.before)
        step.before();
    // A step without a builder still stores and runs before(); the empty frame it returns means no
    // write happens.
    if (!step.frame)
        return {};
    StepInput in;
    // The wait follows the store and before(), so the builder gets the time read as the next
    // second begins.
    if (step.atNextSecond)
        in.time = link.waitForNextSecond();
    in.address = addressField(link.storedAddress());
    return step.frame(in);
}

// The pause after a step, when its rule lets it run: `built`, the builder gave a frame; `sent`, a
// transport took it. False when the screen has closed.
bool pauseAfter(SendLink& link, const SendStep& step, bool built, bool sent) {
    if (!step.pause)
        return !link.isClosed();
    const StepPause& pause = *step.pause;
    if ((pause.when == StepPause::When::WithFrame && !built) ||
        (pause.when == StepPause::When::WhenSent && !sent))
        return !link.isClosed();
    // Example: ms 2000 with extraWithEthernet 4000 waits 6000 ms when Ethernet is ticked and 2000
    // ms when it is not; ms -5 with the extra waits 4000 ms.
    const int extra = pause.extraWithEthernet > 0 && link.ethernetSelected() ? pause.extraWithEthernet : 0;
    return link.pause(std::max(0, pause.ms) + extra);
}

// A write's outcome for the plan: 126 passes unless the plan stops at a failed send (a list that
// stops there has not reached its end). The first failure is kept.
bool writeFailed(const PlatformError& error, RunOptions options, RunResult& result) {
    // TransientDatagram counts as success unless stopAtFailedSend is set. Each later failure still
    // returns true, but only the first is kept in result.error.
    if (error.ok() || (error.number == ErrorNumber::TransientDatagram && !options.stopAtFailedSend))
        return false;
    if (result.error.ok())
        result.error = error;
    return true;
}

void closePortAfterFrame(SendLink& link, const SendStep& step) {
    // With serial alone ticked the port stays open for the next frame.
    if (step.port == PortRule::CloseWhenBothTicked && link.ethernetSelected() && link.serialSelected() &&
        link.serialPortOpen())
        link.closeSerialPort();
}

// A run that the link knows from its start to its end, however it ends.
class PlanUnderWay {
  public:
    explicit PlanUnderWay(SendLink& link) : m_link(link) { m_link.planStarts(); }
    // The destructor runs on every return from run(), early stops included.
    ~PlanUnderWay() { m_link.planEnds(); }
    PlanUnderWay(const PlanUnderWay&) = delete;
    PlanUnderWay& operator=(const PlanUnderWay&) = delete;

  private:
    SendLink& m_link;
};

template <typename Run> RunResult asPlan(SendLink& link, Run run) {
    const PlanUnderWay underWay(link);
    return run();
}

RunResult runSteps(SendLink& link, const SendPlan& plan, RunOptions options) {
    RunResult result;
    // Marks the run incomplete but keeps any error already recorded.
    auto stopped = [&result] {
        result.completed = false;
        return result;
    };
    for (const SendStep& step : plan) {
        if (link.isClosed())
            return stopped();
        if (step.status)
            link.showStatus(*step.status);
        const QByteArray frame = buildStepFrame(link, step);
        bool sent = false;
        if (!frame.isEmpty()) {
            // Datagram and DatagramWhateverSwitch skip serial; only DatagramWhateverSwitch writes
            // a datagram with Ethernet unticked.
            const bool serialVia = step.via == Via::Both || step.via == Via::Serial;
            const bool datagramVia = step.via != Via::Serial;
            if (serialVia && link.serialSelected() && (!step.serialOnlyWhenOpen || link.serialPortOpen())) {
                // Set before the write, so a failed write still counts as sent for a WhenSent
                // pause.
                sent = true;
                if (writeFailed(link.writeSerial(frame), options, result) && options.stopAtFailedSend)
                    return stopped();
            }
            // The port closes here whether or not a serial copy went out, so long as it is open.
            if (step.port == PortRule::CloseBeforeDatagram && link.serialPortOpen())
                link.closeSerialPort();
            if (link.isClosed())
                return stopped();
            if (datagramVia && (step.via == Via::DatagramWhateverSwitch || link.ethernetSelected())) {
                sent = true;
                if (writeFailed(link.writeDatagram(frame), options, result) && options.stopAtFailedSend)
                    return stopped();
            }
        }
        if (link.isClosed())
            return stopped();
        closePortAfterFrame(link, step);
        if (!pauseAfter(link, step, !frame.isEmpty(), sent))
            return stopped();
    }
    return result;
}

enum class Pass { Serial, Udp };

// One pass; false when the screen closed or a failed send stopped it.
bool runPass(SendLink& link, const SendPlan& plan, Pass pass, const PassRules& rules, RunOptions options,
             RunResult& result) {
    // The switch is read through a lambda so that a switchPerFrame pass can read it again before
    // each step after the first.
    auto ticked = [&] { return pass == Pass::Serial ? link.serialSelected() : link.ethernetSelected(); };
    const bool tickedAtStart = ticked();
    // A skipped pass returns true, so the datagram pass still runs after a skipped serial pass.
    if (!tickedAtStart && !rules.pausesWhenOff && !rules.switchPerFrame)
        return true;
    if (pass == Pass::Udp && tickedAtStart)
        result.udpRan = true;
    bool first = true;
    for (const SendStep& step : plan) {
        if (link.isClosed())
            return false;
        // Example: with switchPerFrame, unticking the switch during step 1's pause leaves steps 2
        // onward off.
        const bool on = rules.switchPerFrame && !first ? ticked() : tickedAtStart;
        first = false;
        if (!on && !rules.pausesWhenOff)
            continue;
        if (on && pass == Pass::Udp)
            result.udpRan = true;
        if (step.status)
            link.showStatus(*step.status);
        // A pass that is off but keeps its pauses builds nothing and runs every pause.
        bool built = !on, sent = !on;
        if (on) {
            const QByteArray frame = buildStepFrame(link, step);
            // An empty frame clears both flags, so neither a WithFrame nor a WhenSent pause runs
            // for it.
            built = sent = !frame.isEmpty();
            if (sent) {
                const PlatformError error =
                    pass == Pass::Serial ? link.writeSerial(frame) : link.writeDatagram(frame);
                if (writeFailed(error, options, result) && options.stopAtFailedSend)
                    return false;
            }
        }
        if (link.isClosed())
            return false;
        closePortAfterFrame(link, step);
        if (!pauseAfter(link, step, built, sent))
            return false;
    }
    return true;
}

} // namespace

RunResult runPlan(SendLink& link, const SendPlan& plan, RunOptions options) {
    return asPlan(link, [&] { return runSteps(link, plan, options); });
}

RunResult runPlanByPasses(SendLink& link, const SendPlan& plan, PassRules serialRules, PassRules udpRules,
                          RunOptions options) {
    return asPlan(link, [&] {
        RunResult result;
        // The datagram pass starts only when the serial pass finished, so a stop during serial
        // sends no datagram.
        result.completed = runPass(link, plan, Pass::Serial, serialRules, options, result) &&
                           runPass(link, plan, Pass::Udp, udpRules, options, result);
        return result;
    });
}

SendPlan saveAndResetTail(const TailOptions& options) {
    const AddressRule rule = options.rule ? options.rule : &TrimmedSpacePaddedAddress;
    SendStep before;
    // The leading step has no frame and only pauses; with pauseBeforeSave 0 it still lets the
    // window handle what waits.
    before.pause = StepPause{.ms = options.pauseBeforeSave};
    SendStep save;
    save.storeRule = rule;
    save.frame = toAddress(&SaveConfigFrame);
    // Any negative pauseAfterSave picks the default; 0 or more is used as given, with no Ethernet
    // extra.
    save.pause = options.pauseAfterSave >= 0 ? StepPause{.ms = options.pauseAfterSave}
                                             : StepPause{.ms = 2000, .extraWithEthernet = 4000};
    SendStep reset;
    reset.storeRule = rule;
    reset.frame = toAddress(&ResetClockFrame);
    // Only the reset step may close the port, after both its copies have gone out.
    reset.port = options.closePortWhenBoth ? PortRule::CloseWhenBothTicked : PortRule::Keep;
    return {before, save, reset};
}
