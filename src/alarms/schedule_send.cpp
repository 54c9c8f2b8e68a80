#include "alarms/schedule_send.h"
#include "alarms/alarm_codes.h"
#include "alarms/alarm_frames.h"
#include "platform/platform_error.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/program_values.h"
#include "shell/send_step.h"

bool SendAllRecords(ScheduleSendHost& host, int recordCount) {
    for (int number = 1; number <= recordCount; ++number) {
        AlarmRecord record;
        QString error;
        const bool whole = host.readRecord(number, record, error);
        if (number == 1 && host.ethernetSelected())
            host.takeDestinationFromClockIP();
        host.showRecordNumber(twoDigitField(number));
        storeClockAddress(ZeroPaddedAddress(values().ClockAddress)); // the two-digit rule
        if (whole)
            host.sendFrame(isRawCommand(record) ? RawCommandFrame(record.text(AlarmRecord::Title))
                                                : AlarmRecordFrame(number, record));
        else
            reportSendError({ErrorNumber::UnreadableFileRecord, error}); // reported, and the send goes on
        if (!host.pause(values().AlarmDelay))
            return false;
    }
    host.sendFrame(AlarmListEndFrame(recordCount));
    if (!host.pause(values().AlarmDelay))
        return false;
    host.sendFrame(SaveConfigFrame());
    return true;
}
