/*
 * Builds expected device frames by hand: each frame is its head, padded with 'x' to 34 characters
 * and closed with '#'.
 */
#include "support/expected_frames.h"

#include <QtGlobal>

QByteArray expectedFrame(const QByteArray& address, const QByteArray& code, const QByteArray& data) {
    const QByteArray head = "*!" + address + code + data;
    if (head.size() > 34)
        qFatal("expected frame: %lld characters before the fill", qlonglong(head.size()));
    // For a save to "01", the head "*!0111" is 6 characters, so 28 x's follow, then "#".
    return head + xs(34 - int(head.size())) + "#";
}

QByteArray expectedSave(const QByteArray& address) {
    return expectedFrame(address, "11");
}

QByteArray expectedReset(const QByteArray& address) {
    return expectedFrame(address, "16");
}

QByteArray expectedIdentifyQuery() {
    return expectedFrame("xx", "90", xs(21) + "T");
}
