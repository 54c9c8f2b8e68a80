#pragma once
#include "shell/command_frame.h" // trimBlanks
#include <QByteArray>
#include <QString>
#include <optional>

// Frames of the clock setup screens. Each takes ClockAddress as it stands when it is built
// (the caller stores it first by the rule its command names). SaveConfigFrame (11) and
// ResetClockFrame (16) are in shell/common_frames.h.

// Field forms shared by the setup frames.
// The text trimmed of blanks, right-justified with blanks in `width`; a longer text keeps its
// last `width` characters.
QByteArray textField(const QString& text, int width);
// An item index as one digit: "0", "1", "2"; no item selected (-1) gives "1".
QByteArray indexField(int index);

// The fixed commands, no data: 28 'x' after the code.
QByteArray RestoreUserFrame();    // 13
QByteArray ZoneNumbersFrame();    // 14
QByteArray AllOnFrame();          // 15
QByteArray IdleDisplayFrame();    // 17
QByteArray RestoreFactoryFrame(); // 71

// The erase-lettering title frame: code 32, the zone blank-padded, 16 blanks, 10 'x'.
QByteArray EraseTitleFrame(int zone);
constexpr int EraseZoneCount = 15; // the whole 16-character zones of a 255-character title

// Mode write and read (code 99). Address fields 2 characters, value fields 9: the box text
// without its trailing blanks (leading ones stay), right-justified with blanks.
QByteArray modeAddressField(const QString& box);
QByteArray modeValueField(const QString& box);
QByteArray ModeWriteFrame(const QString& addr1, const QString& addr2, const QString& value1,
                          const QString& value2);
QByteArray ModeReadFrame(const QString& addr1, const QString& addr2);

// The two values of a mode read reply, as they stand (blanks included).
struct ModeValues {
    QByteArray first;
    QByteArray second;
};
// A reply datagram: "*!" at 1-2, "2" at 29, "#" at 35 (so at least 35 characters).
std::optional<ModeValues> parseModeReplyDatagram(const QByteArray& datagram);
// A reply read from the serial line ("*" and what followed it): "*!" at 1-2 and "#" at 35,
// exactly 35 characters; character 29 is not looked at.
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
QByteArray SunLocationFrame(const SunLocation& location);
