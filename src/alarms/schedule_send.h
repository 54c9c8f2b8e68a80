#pragma once
#include "alarms/alarm_record.h"
#include <QByteArray>
#include <QString>

// What the schedule send needs of the screen that runs it.
class ScheduleSendHost {
public:
    virtual ~ScheduleSendHost() = default;
    // Record `number` as the file holds it now; false when it cannot be read whole.
    virtual bool readRecord(int number, AlarmRecord& record, QString& error) = 0;
    virtual bool ethernetSelected() = 0;
    // The destination becomes the clock IP box's text (trimmed), for the program and the socket.
    virtual void takeDestinationFromClockIP() = 0;
    virtual void showRecordNumber(const QByteArray& number) = 0;
    virtual void sendFrame(const QByteArray& frame) = 0;
    // A live pause; false when the screen closed during it, which ends the send.
    virtual bool pause(int ms) = 0;
};

// Sends records 1..`recordCount` in file order, each read right before its frame (code 99 for a
// raw-command title, else code 73), a pause of AlarmDelay after each; then the list end and a
// pause, then SaveConfigFrame. A record that cannot be read whole is reported and not sent.
// Returns false when the screen closed before the end.
bool SendAllRecords(ScheduleSendHost& host, int recordCount);
