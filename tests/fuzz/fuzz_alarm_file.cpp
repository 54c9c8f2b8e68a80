// The alarm file reader on any bytes, and the record and field round trips: whatever a file
// holds, reading never crashes; fields taken from a record and written back read the same; a
// record written reads back byte for byte; no record is ever added after an incomplete one.
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file.h"
#include "alarms/alarm_record.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString path = scratchPath("alarms.kwz");
    putBytes(path, bytes);

    AlarmFile file;
    FUZZ_CHECK(file.open(path));
    const int count = file.recordCount();
    FUZZ_CHECK(count == alarmRecordCount(bytes.size()));
    FUZZ_CHECK(file.titles().size() == count);
    for (int number = 0; number <= count + 1; ++number) {
        AlarmRecord record;
        const bool whole = qint64(number) * AlarmRecord::Size <= bytes.size() && number >= 1;
        FUZZ_CHECK(file.readRecord(number, record) == whole);
        if (!whole)
            continue;
        FUZZ_CHECK(record.bytes() == bytes.mid(qint64(number - 1) * AlarmRecord::Size, AlarmRecord::Size));
        AlarmFields fields;
        if (!fieldsFromRecord(record, fields).isEmpty())
            continue;
        // The controls' values written back give a record that reads the same values again.
        AlarmFields again;
        FUZZ_CHECK(fieldsFromRecord(recordFromFields(fields), again).isEmpty());
        FUZZ_CHECK(again == fields);
    }

    // A record written in place reads back whole; one past the last only when the last is whole.
    AlarmRecord written = AlarmRecord::fromBytes(bytes.left(AlarmRecord::Size));
    if (count >= 1) {
        FUZZ_CHECK(file.writeRecord(1, written));
        AlarmRecord back;
        FUZZ_CHECK(file.readRecord(1, back) && back == written);
    }
    const qint64 sizeBefore = fileBytes(path).size();
    const bool lastWhole = count == 0 || sizeBefore >= qint64(count) * AlarmRecord::Size;
    FUZZ_CHECK(file.writeRecord(count + 1, written) == lastWhole);
    const QByteArray after = fileBytes(path);
    if (lastWhole)
        FUZZ_CHECK(after.size() == qint64(count + 1) * AlarmRecord::Size);
    else
        FUZZ_CHECK(after.size() == sizeBefore);
    file.close();

    // A text set into a field reads back cut or padded to its width.
    for (int f = AlarmRecord::Title; f <= AlarmRecord::ClockIP; ++f) {
        const auto field = AlarmRecord::Field(f);
        const QString text = cp1252::text(bytes.left(40));
        AlarmRecord record;
        record.setText(field, text);
        FUZZ_CHECK(record.bytes().size() == AlarmRecord::Size);
        FUZZ_CHECK(record.text(field) ==
                   text.left(AlarmRecord::width(field)).leftJustified(AlarmRecord::width(field)));
    }
    return 0;
}
