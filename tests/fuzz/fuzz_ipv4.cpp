// The dotted IPv4 parser: any text is an address or refused; an address written out reads back
// as itself.
#include "fuzz_support.h"
#include "platform/udp_socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto address = parseDottedIPv4(text);
    if (!address)
        return 0;
    FUZZ_CHECK(address->protocol() == QAbstractSocket::IPv4Protocol);
    const auto again = parseDottedIPv4(address->toString());
    FUZZ_CHECK(again && *again == *address);
    return 0;
}
