#include "alarms/schedule_send.h"
#include "alarms/alarm_codes.h"
#include "alarms/alarm_frames.h"
#include "platform/code_page_1252.h"
#include "platform/platform_error.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/send_error.h"

namespace {

// The first record's step aims the datagrams at the clock IP box before its frame, when "Ethernet
// UDP" is ticked as it goes out.
SendStep takingDestination(SendStep step, const ScheduleSource& source) {
    step.before = [ethernet = source.ethernetSelected, take = source.takeDestination] {
        if (ethernet())
            take();
    };
    return step;
}

} // namespace

SendPlan schedulePlan(int recordCount, const ScheduleSource& source, int alarmDelay) {
    SendPlan plan;
    for (int number = 1; number <= recordCount; ++number) {
        SendStep step;
        step.status = fromBytes(twoDigitField(number));
        step.storeRule = &ZeroPaddedAddress; // the two-digit rule, over the address stored last
        step.ruleInput = SendStep::RuleInput::StoredAddress;
        step.frame = [number, read = source.readRecord](const StepInput& in) {
            AlarmRecord record;
            QString error;
            if (!read(number, record, error)) {
                reportSendError({ErrorNumber::UnreadableFileRecord, error}); // reported, and the send goes on
                return QByteArray();
            }
            return isRawCommand(record) ? RawCommandFrame(in.address, record.text(AlarmRecord::Title))
                                        : AlarmRecordFrame(in.address, number, record);
        };
        step.pause = StepPause{.ms = alarmDelay};
        plan.push_back(number == 1 ? takingDestination(step, source) : step);
    }
    SendStep end;
    end.frame = [recordCount](const StepInput& in) { return AlarmListEndFrame(in.address, recordCount); };
    end.pause = StepPause{.ms = alarmDelay};
    SendStep save;
    save.frame = toAddress(&SaveConfigFrame);
    plan.push_back(end);
    plan.push_back(save);
    return plan;
}
