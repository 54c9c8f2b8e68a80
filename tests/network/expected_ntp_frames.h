#pragma once
#include "support/expected_frames.h"

#include <QByteArray>

// The NTP frames as the clock must receive them: a letter after the fields says what the frame
// carries.
inline QByteArray expectedNtpServer(const QByteArray& address, const QByteArray& octets) {
    return expectedFrame(address, "90", octets + xs(6) + "I");
}
inline QByteArray expectedNtpListEnd(const QByteArray& address) {
    return expectedFrame(address, "90", xs(21) + "K");
}
inline QByteArray expectedNtpDefaults(const QByteArray& address) {
    return expectedFrame(address, "90", xs(21) + "A");
}
