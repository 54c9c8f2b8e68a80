// The INI reader on any bytes: it never crashes and never gives back more than 749 characters.
#include "fuzz_support.h"
#include "platform/ini_file.h"

#include <fuzzer/FuzzedDataProvider.h>

// Nine reads: the fuzzed section and key crossed with two fixed pairs of names, so a file naming
// those is read as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString section = cp1252::text(in.ConsumeRandomLengthString(16));
    const QString key = cp1252::text(in.ConsumeRandomLengthString(16));
    const std::string rest = in.ConsumeRemainingBytesAsString();
    // Made once per process; each input overwrites the file whole with the bytes left after the
    // two names.
    static const QString path = scratchPath("read.ini");
    putBytes(path, QByteArray(rest.data(), qsizetype(rest.size())));
    for (const QString& s : {section, QStringLiteral("CommMethod"), QStringLiteral("S")})
        for (const QString& k : {key, QStringLiteral("RemoteIP"), QStringLiteral("K")}) {
            FUZZ_CHECK(ReadIni(s, k, path).size() <= 749);
            // Its result is left unchecked: it need only return.
            readIniText(s, k, path);
        }
    return 0;
}
