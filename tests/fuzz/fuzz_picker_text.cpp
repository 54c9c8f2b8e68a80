// The stored picker texts: any text is read or refused, never crashes; a value read, stored in our
// own form and read again, is the same value.
#include "fuzz_support.h"
#include "shell/controls/picker_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const auto form = PickerStoredForm(data[0] % 3);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QDateTime current(QDate(2002, 1, 1), QTime(23, 59, 59));
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
    for (const QLocale& locale : locales) {
        const auto value = readPickerStoredText(form, text, current, locale);
        if (!value)
            continue;
        FUZZ_CHECK(value->isValid());
        const QString stored = pickerStoredText(form, *value);
        const auto again = readPickerStoredText(form, stored, current, locale);
        FUZZ_CHECK(again && pickerStoredText(form, *again) == stored);
    }
    return 0;
}
