#pragma once
#include <QString>

// A failure of a platform layer: a number (the title of the error box) and a description.
// Serial failures are numbered from 8000, file failures from 9000, datagram failures from 10000;
// 126 is the one number that passes silently (a datagram the system could not take for the moment).
struct PlatformError {
    int number = 0;
    QString description;
    bool ok() const { return number == 0; }
    static PlatformError none() { return {}; }
};

namespace ErrorNumber {
constexpr int TransientDatagram = 126;
constexpr int SerialPortNotOpen = 8018;
constexpr int DatagramNotSent = 10057; // the screen held the datagram back (its cause shown already)
constexpr int UnreadableFileRecord = 9001; // a record a file holds only in part
} // namespace ErrorNumber
