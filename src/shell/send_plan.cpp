#include "shell/send_plan.h"

#include "shell/command_frame.h"
#include "shell/common_frames.h"

#include <algorithm>

FrameBuilder fixedFrame(QByteArray frame) {
    return [frame = std::move(frame)](const StepInput&) { return frame; };
}

FrameBuilder toAddress(QByteArray (*build)(const QByteArray& address)) {
    return [build](const StepInput& in) { return build(in.address); };
}

namespace {

// The address store and the frame of a step, at the moment it runs.
QByteArray buildStepFrame(SendLink& link, const SendStep& step) {
    if (step.storeRule) {
        const QString input =
            step.ruleInput == SendStep::RuleInput::AddressBox ? link.addressText() : link.storedAddress();
        link.storeAddress(step.storeRule(input));
    }
    if (step.before)
        step.before();
    if (!step.frame)
        return {};
    StepInput in;
    if (step.atNextSecond)
        in.time = link.waitForNextSecond();
    in.address = addressField(link.storedAddress());
    return step.frame(in);
}

bool pauseAfter(SendLink& link, const SendStep& step) {
    if (!step.pauseAfter)
        return !link.isClosed();
    const int extra =
        step.extraPauseWithEthernet > 0 && link.ethernetSelected() ? step.extraPauseWithEthernet : 0;
    return link.pause(std::max(0, *step.pauseAfter) + extra);
}

// A write's outcome for the plan: 126 passes unless the plan stops at a failed send (a list that
// stops there has not reached its end). The first failure is kept.
bool writeFailed(const PlatformError& error, RunOptions options, RunResult& result) {
    if (error.ok() || (error.number == ErrorNumber::TransientDatagram && !options.stopAtFailedSend))
        return false;
    if (!result.failed)
        result.error = error;
    result.failed = true;
    return true;
}

void closePortWhenBothTicked(SendLink& link) {
    if (link.ethernetSelected() && link.serialSelected() && link.serialPortOpen())
        link.closeSerialPort();
}

} // namespace

RunResult runPlan(SendLink& link, const SendPlan& plan, RunOptions options) {
    RunResult result;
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
            const bool serialVia = step.via == Via::Both || step.via == Via::Serial;
            const bool datagramVia = step.via != Via::Serial;
            if (serialVia && link.serialSelected() && (!step.serialOnlyWhenOpen || link.serialPortOpen())) {
                sent = true;
                if (writeFailed(link.writeSerial(frame), options, result) && options.stopAtFailedSend)
                    return stopped();
            }
            if (step.closePortBeforeDatagram && link.serialPortOpen())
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
        if (step.closePortWhenBothTicked)
            closePortWhenBothTicked(link);
        if (step.pauseOnlyWhenSent && !sent)
            continue;
        if (step.pauseOnlyWithFrame && frame.isEmpty())
            continue;
        if (!pauseAfter(link, step))
            return stopped();
    }
    return result;
}

namespace {

enum class Pass { Serial, Udp };

// One pass; false when the screen closed or a failed send stopped it.
bool runPass(SendLink& link, const SendPlan& plan, Pass pass, const PassRules& rules, RunOptions options,
             RunResult& result) {
    auto ticked = [&] { return pass == Pass::Serial ? link.serialSelected() : link.ethernetSelected(); };
    bool& ran = pass == Pass::Serial ? result.serialRan : result.udpRan;
    const bool tickedAtStart = ticked();
    if (!tickedAtStart && !rules.pausesWhenOff && !rules.switchPerFrame)
        return true;
    ran = tickedAtStart;
    bool first = true;
    for (const SendStep& step : plan) {
        if (link.isClosed())
            return false;
        const bool on = rules.switchPerFrame && !first ? ticked() : tickedAtStart;
        first = false;
        if (!on && !rules.pausesWhenOff)
            continue;
        if (on)
            ran = true;
        if (step.status)
            link.showStatus(*step.status);
        if (on) {
            const QByteArray frame = buildStepFrame(link, step);
            if (step.frame && frame.isEmpty())
                continue;
            if (!frame.isEmpty()) {
                const PlatformError error =
                    pass == Pass::Serial ? link.writeSerial(frame) : link.writeDatagram(frame);
                if (writeFailed(error, options, result) && options.stopAtFailedSend)
                    return false;
            }
        }
        if (link.isClosed())
            return false;
        if (step.closePortWhenBothTicked)
            closePortWhenBothTicked(link);
        if (!pauseAfter(link, step))
            return false;
    }
    return true;
}

} // namespace

RunResult runPlanByPasses(SendLink& link, const SendPlan& plan, PassRules serialRules, PassRules udpRules,
                          RunOptions options) {
    RunResult result;
    result.completed = runPass(link, plan, Pass::Serial, serialRules, options, result) &&
                       runPass(link, plan, Pass::Udp, udpRules, options, result);
    return result;
}

SendPlan saveAndResetTail(const TailOptions& options) {
    const AddressRule rule = options.rule ? options.rule : &TrimmedSpacePaddedAddress;
    SendStep before;
    before.pauseAfter = options.pauseBeforeSave;
    SendStep save;
    save.storeRule = rule;
    save.frame = toAddress(&SaveConfigFrame);
    if (options.pauseAfterSave >= 0) {
        save.pauseAfter = options.pauseAfterSave;
    } else {
        save.pauseAfter = 2000;
        save.extraPauseWithEthernet = 4000;
    }
    SendStep reset;
    reset.storeRule = rule;
    reset.frame = toAddress(&ResetClockFrame);
    reset.closePortWhenBothTicked = options.closePortWhenBoth;
    return {before, save, reset};
}
