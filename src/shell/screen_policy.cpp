/*
 * Turns a screen's ScreenPolicy into the plan for its closing save. The plan is empty or has one
 * step, which sets that step's address, transports and port rule.
 */
#include "shell/screen_policy.h"

#include "shell/command_frame.h"
#include "shell/common_frames.h"

SendPlan closingSavePlan(const ScreenPolicy& policy) {
    using CS = ScreenPolicy::ClosingSave;
    if (policy.closingSave == CS::None)
        return {};
    SendStep save;
    if (policy.saveAddress == ScreenPolicy::SaveAddress::TrimmedBox) {
        save.storeRule = &TrimmedSpacePaddedAddress;
        save.frame = toAddress(&SaveConfigFrame);
    } else {
        save.frame = fixedFrame(SaveConfigFrame(" 0"));
    }
    // UdpOnly is checked first, so its save never takes the CloseBeforeDatagram port rule.
    if (policy.closingSave == CS::UdpOnly)
        save.via = Via::DatagramWhateverSwitch;
    else if (policy.portClosing == ScreenPolicy::PortClosing::BeforeSaveDatagram)
        save.port = PortRule::CloseBeforeDatagram;
    return {save};
}
