#pragma once
#include "shell/command_frame.h" // trimBlanks
#include "shell/field_formats.h"
#include <QByteArray>
#include <QString>
#include <optional>

#include "shell/send_plan.h"

// Frames of the clock setup screens, each to the two-character address it is given.
// SaveConfigFrame (11), ResetClockFrame (16) and IdleDisplayFrame (17) are in shell/common_frames.h.

// The fixed commands, no data: 28 'x' after the code.
QByteArray RestoreUserFrame(const QByteArray& address);    // 13
QByteArray ZoneNumbersFrame(const QByteArray& address);    // 14
QByteArray AllOnFrame(const QByteArray& address);          // 15
QByteArray RestoreFactoryFrame(const QByteArray& address); // 71

// The erase-lettering title frame: code 32, the zone blank-padded, 16 blanks, 10 'x'.
QByteArray EraseTitleFrame(const QByteArray& address, int zone);
constexpr int EraseZoneCount = 15; // the whole 16-character zones of a 255-character title
constexpr int ErasePauseMs = 300;
// Erase lettering: each zone's title frame ("Sending " and the zone shown, the address box stored
// space-padded first, 300 ms after each), the status cleared, then the save/pause/reset tail
// with 300 ms before the save.
SendPlan eraseLetteringPlan();

// Mode read (code 99): the two mode address fields, 18 blanks, "1". Mode write is in
// shell/common_frames.h.
QByteArray ModeReadFrame(const QByteArray& address, const QString& addr1, const QString& addr2);

// The two values of a mode read reply, as they stand (blanks included).
struct ModeValues {
    QByteArray first;
    QByteArray second;
};
// A reply datagram: "*!" at 1-2, "2" at 29, "#" at 35 (so at least 35 characters).
std::optional<ModeValues> parseModeReplyDatagram(const QByteArray& datagram);
// A reply read from the serial line ("*" and what followed it): "*!" at 1-2 and "#" at 35,
// exactly 35 characters; character 29 is not looked at.
constexpr int ModeReplyLength = 35;
std::optional<ModeValues> parseModeReplySerial(const QByteArray& reply);

// The sunrise/sunset location (code 70): list texts and the indices of the three option lists.
struct SunLocation {
    QString zone;
    QString latDegrees, latMinutes;
    int latDirection = -1; // 0 North, 1 South
    QString longDegrees, longMinutes;
    int longDirection = -1; // 0 East, 1 West
    int indicator = -1;     // 0 display modes, 1 intensity, 2 decimal point
    QString nightIntensity;
};
QByteArray SunLocationFrame(const QByteArray& address, const SunLocation& location);
