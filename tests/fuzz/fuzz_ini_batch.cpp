// Writes in a batch against the same writes one by one, on any file: every read inside the batch
// gives what it gives after the same writes one by one, the file is untouched until the batch ends,
// and then it holds the same bytes.
#include "fuzz_support.h"
#include "platform/ini_file.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString name(FuzzedDataProvider& in) {
    return fuzzName(in, "aAb12. ", 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int writes = in.ConsumeIntegralInRange(1, 8);
    struct Write {
        bool text;
        QString section, key, value;
    };
    QList<Write> list;
    for (int i = 0; i < writes; ++i) {
        const bool text = in.ConsumeBool();
        const QString section = name(in), key = name(in);
        const std::string value = in.ConsumeRandomLengthString(24);
        list.append({text, section, key, cp1252::text(value)});
    }
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray before(rest.data(), qsizetype(rest.size()));

    static const QString oneByOne = scratchPath("one-by-one.ini");
    static const QString batched = scratchPath("batched.ini");
    putBytes(oneByOne, before);
    putBytes(batched, before);
    const auto read = [](const Write& w, const QString& path) {
        return w.text ? readIniText(w.section, w.key, path) : ReadIni(w.section, w.key, path);
    };
    {
        const IniBatch batch(batched);
        for (const Write& w : list) {
            FUZZ_CHECK(w.text ? writeIniText(w.section, w.key, w.value, oneByOne)
                              : WriteIni(w.section, w.key, w.value, oneByOne));
            FUZZ_CHECK(w.text ? writeIniText(w.section, w.key, w.value, batched)
                              : WriteIni(w.section, w.key, w.value, batched));
            for (const Write& earlier : list)
                FUZZ_CHECK(read(earlier, batched) == read(earlier, oneByOne));
        }
        FUZZ_CHECK(fileBytes(batched) == before);
    }
    FUZZ_CHECK(fileBytes(batched) == fileBytes(oneByOne));
    return 0;
}
