// The parsers of what devices send back: the mode read reply (datagram and serial), the identify
// reply, the reply sender check, and the counters' read-back texts and pauses.
#include "counters/readback_reply.h"
#include "fuzz_support.h"
#include "setup/setup_frames.h"
#include "shell/reply_check.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (auto mode = parseModeReplyDatagram(bytes)) {
        // A datagram taken is at least 35 bytes opening with "*!", and its two returned parts
        // together never outgrow it.
        FUZZ_CHECK(bytes.size() >= 35 && bytes.startsWith("*!"));
        FUZZ_CHECK(bytes.size() >= mode->first.size() + mode->second.size());
    }
    if (auto mode = parseModeReplySerial(bytes))
        FUZZ_CHECK(bytes.size() == 35 && bytes.startsWith("*!") && bytes[34] == '#');
    if (auto address = identifyReplyAddress(bytes)) {
        FUZZ_CHECK(address->protocol() == QAbstractSocket::IPv4Protocol);
        FUZZ_CHECK(bytes.startsWith("*$"));
    }
    const QString text = cp1252::text(bytes);
    // Its result is ignored; any text from a fixed sender must not crash it.
    replyFromAskedClock(QHostAddress(QStringLiteral("127.0.0.2")), text, LocalBroadcasts());

    // Any text, empty included, must give a pause of 35 to 300000 and a bit count of 70 to 120.
    const int pause = countReplyPauseMs(text);
    FUZZ_CHECK(pause >= 35 && pause <= 300000);
    const int bits = characterTenthBits(text);
    FUZZ_CHECK(bits >= 70 && bits <= 120);
    // Three pieces: for 10 bytes, third is 3, so bytes 0-2, 3-5 and 6-9, the last taking the rest.
    const qsizetype third = bytes.size() / 3;
    const QString elapsed = elapsedTimeText(bytes.left(third), bytes.mid(third, third), bytes.mid(2 * third));
    FUZZ_CHECK(elapsed.size() == 8 && elapsed[2] == QLatin1Char(':') && elapsed[5] == QLatin1Char(':'));
    const auto count = parseCountReply(bytes);
    // A count exists exactly when the input opens with '*', and then has at most 9 characters.
    FUZZ_CHECK(count.has_value() == bytes.startsWith('*') && (!count || count->size() <= 9));
    if (const auto shown = parseElapsedReply(bytes))
        FUZZ_CHECK(bytes.startsWith('*') && shown->size() == 8 && shown->at(2) == QLatin1Char(':'));
    return 0;
}
