// The alarm record layout, the code tables and the frames of the alarm schedules.
#include "alarms/alarm_codes.h"
#include "alarms/alarm_fields.h"
#include "alarms/alarm_frames.h"
#include "alarms/alarm_record.h"
#include "support/code_page_text.h"

#include <QTest>
#include <algorithm>
#include <limits>

// Each private slot is one Qt Test case, and each slot ending in _data adds rows that the slot of
// the same name without it reads back with QFETCH, one run per row.
class AlarmCoreTest : public QObject {
    Q_OBJECT
  private slots:
    // The expected bytes give the record layout of 91 bytes: title 0–29, second 30–31, minute
    // 32–33, hour 34–35, four channel bytes 36–39, day 40–54, schedule 55–56, toggle 57–71, pulse
    // 72–73, duration 74–75 and clock IP 76–90. Texts are padded with blanks, and single-digit
    // times come out as "9 " rather than "09".
    void recordLayout() {
        AlarmFields f = newRecordFields(QStringLiteral("10.0.0.7"));
        f.title = QStringLiteral("Morning bell");
        f.hour = 7;
        f.minute = 5;
        f.second = 9;
        f.channels[0] = 1;
        f.channels[2] = 1;
        f.day = QStringLiteral("Weekdays");
        f.schedule = QStringLiteral("3");
        f.toggle = QStringLiteral("Alarm On");
        f.pulse = QStringLiteral("0");
        f.duration = QStringLiteral("10");
        const QByteArray bytes = recordFromFields(f).bytes();
        QByteArray expected = QByteArray("Morning bell").leftJustified(30, ' ') + "9 5 7 " +
                              QByteArray("\x01\x00\x01\x00", 4) +
                              QByteArray("Weekdays").leftJustified(15, ' ') + "3 " +
                              QByteArray("Alarm On").leftJustified(15, ' ') + "0 10" +
                              QByteArray("10.0.0.7").leftJustified(15, ' ');
        QCOMPARE(bytes.size(), AlarmRecord::Size);
        QCOMPARE(bytes, expected);

        AlarmFields back;
        // An empty string from fieldsFromRecord means the read succeeded. Any other text is the
        // reason it stopped.
        QCOMPARE(fieldsFromRecord(AlarmRecord::fromBytes(bytes), back), QString());
        QCOMPARE(back.hour, 7);
        QCOMPARE(back.minute, 5);
        QCOMPARE(back.second, 9);
        QCOMPARE(back.title, QStringLiteral("Morning bell"));
        QCOMPARE(back.duration, QStringLiteral("10"));
        // Reading the record and writing it again gives the same record, so the round trip loses
        // nothing.
        QCOMPARE(recordFromFields(back), recordFromFields(f));
    }

    void newRecordBytes() {
        // The record every new file starts with: "0 " times, channel 1 on, untrimmed clock IP.
        const QByteArray bytes =
            recordFromFields(newRecordFields(QStringLiteral(" 255.255.255.255x"))).bytes();
        QCOMPARE(bytes, QByteArray(30, ' ') + "0 0 0 " + QByteArray("\x01\x00\x00\x00", 4) +
                            QByteArray("No Alarm").leftJustified(15, ' ') + "1 " +
                            QByteArray("Inactive").leftJustified(15, ' ') + "0 0 " + " 255.255.255.25");
    }

    // Each text is cut to the width of its field. The 40-character title keeps 30 bytes, and
    // schedule "123" keeps "12". A character the code page holds, such as é, takes one byte, so
    // the cut counts bytes as it counts characters.
    void longTextsAreCut() {
        AlarmFields f = newRecordFields(QString());
        f.title = QString(40, QLatin1Char('T'));
        f.schedule = QStringLiteral("123");
        f.title[0] = QChar(0xE9); // é is one byte in the file
        const AlarmRecord r = recordFromFields(f);
        QCOMPARE(r.bytes().size(), AlarmRecord::Size);
        QCOMPARE(r.bytes().left(30), "\xE9" + QByteArray(29, 'T'));
        QCOMPARE(r.text(AlarmRecord::AlarmSchedule), QStringLiteral("12"));
    }

    // Every byte in the title of a record: the editor's field reads it as the code page reads it,
    // and the record made from the fields holds the same bytes again.
    void everyByteReadsAndWritesBack() {
        // Everything after the title is taken from one new record and reused, so only the title
        // bytes differ between rounds.
        const QByteArray rest = recordFromFields(newRecordFields(QStringLiteral("1.2.3.4"))).bytes().mid(30);
        // first runs 0, 30, …, 240, which is nine titles. The last holds only the 16 bytes 240–255
        // and is padded with 14 blanks.
        for (int first = 0; first < 256; first += 30) {
            QByteArray title;
            for (int b = first; b < std::min(first + 30, 256); ++b)
                title += char(b);
            const QByteArray bytes = title.leftJustified(30, ' ') + rest;
            AlarmFields fields;
            QCOMPARE(fieldsFromRecord(AlarmRecord::fromBytes(bytes), fields), QString());
            // The padded title compares equal to the unpadded text, so reading drops the trailing
            // blanks of the title field.
            QCOMPARE(fields.title, cp1252::text(title));
            QCOMPARE(recordFromFields(fields).bytes().toHex(' '), bytes.toHex(' '));
        }
        AlarmFields typed = newRecordFields(QStringLiteral("1.2.3.4"));
        typed.title = QStringLiteral("€ “Œ” – ™…Ā");
        // Typed characters go through the same code page: € is 0x80, the curly quotes are 0x93 and
        // 0x94, and Ā, which the page lacks, becomes '?'.
        QCOMPARE(recordFromFields(typed).bytes().left(11), QByteArray("\x80 \x93\x8C\x94 \x96 \x99\x85?"));
    }

    // A trailing partial record counts once it has 46 bytes or more. For example, 227 = 2×91 + 45
    // gives 2, while 228 gives 3.
    void recordCount_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("count");
        QTest::newRow("empty") << qint64(0) << qint64(0);
        QTest::newRow("45 bytes") << qint64(45) << qint64(0);
        QTest::newRow("46 bytes") << qint64(46) << qint64(1);
        QTest::newRow("182") << qint64(182) << qint64(2);
        QTest::newRow("227") << qint64(227) << qint64(2);
        QTest::newRow("228") << qint64(228) << qint64(3);
        // Sparse files claim sizes whose counts an int does not hold.
        QTest::newRow("91 x 2^31") << 91 * (qint64(1) << 31) << (qint64(1) << 31);
        // Counts such as 2^31 and 2^32 are past the int range, which is why alarmRecordCount works
        // in qint64.
        QTest::newRow("91 x 2^32") << 91 * (qint64(1) << 32) << (qint64(1) << 32);
        QTest::newRow("the largest size")
            << std::numeric_limits<qint64>::max() - 50 << std::numeric_limits<qint64>::max() / 91;
    }
    void recordCount() {
        QFETCH(qint64, size);
        QFETCH(qint64, count);
        QCOMPARE(alarmRecordCount(size), count);
    }

    // Offsets follow the layout: 30 is the second, 32 the minute, 34 the hour, and 37 the second
    // channel byte. The "after" columns show that reading stops at the first bad field. A bad
    // second leaves both at 44, while a bad hour has already taken second 9 and minute 5.
    void unusableValuesStopTheDisplay_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("secondAfter");
        QTest::addColumn<int>("minuteAfter");
        QTest::newRow("second not a number") << 30 << QByteArray("x ") << 44 << 44;
        QTest::newRow("second empty") << 30 << QByteArray("  ") << 44 << 44;
        QTest::newRow("minute 60") << 32 << QByteArray("60") << 9 << 44;
        QTest::newRow("hour 24") << 34 << QByteArray("24") << 9 << 5;
        QTest::newRow("channel byte 2") << 37 << QByteArray("\x02") << 9 << 5;
    }
    void unusableValuesStopTheDisplay() {
        QFETCH(int, offset);
        QFETCH(QByteArray, value);
        QFETCH(int, secondAfter);
        QFETCH(int, minuteAfter);
        AlarmFields f = newRecordFields(QStringLiteral("1.2.3.4"));
        f.second = 9;
        f.minute = 5;
        f.hour = 7;
        QByteArray bytes = recordFromFields(f).bytes();
        bytes.replace(offset, value.size(), value);
        AlarmFields shown;
        // These sentinel values show which fields the failed read overwrote before it stopped.
        shown.second = shown.minute = 44;
        shown.clockIP = QStringLiteral("old");
        QVERIFY(!fieldsFromRecord(AlarmRecord::fromBytes(bytes), shown).isEmpty());
        QCOMPARE(shown.second, secondAfter);
        QCOMPARE(shown.minute, minuteAfter);
        QCOMPARE(shown.clockIP, QStringLiteral("old")); // not reached
    }

    // mergeChangedFields writes into the stored bytes only the fields where now differs from
    // shown, and sets changed accordingly.
    void mergeKeepsWhatWasNotChanged() {
        // After a failed display only the fields the operator changed go into the stored bytes.
        QByteArray stored = recordFromFields(newRecordFields(QStringLiteral("9.9.9.9"))).bytes();
        // "zz" makes the stored minute unreadable, and it must survive the merge untouched.
        stored.replace(32, 2, "zz");
        AlarmFields shown = newRecordFields(QStringLiteral("1.1.1.1"));
        bool changed = true;
        QCOMPARE(mergeChangedFields(stored, shown, shown, changed).bytes(), stored);
        QVERIFY(!changed);
        AlarmFields now = shown;
        now.title = QStringLiteral("fixed");
        now.channels[3] = 1;
        const QByteArray merged = mergeChangedFields(stored, shown, now, changed).bytes();
        QVERIFY(changed);
        QCOMPARE(merged.left(5), QByteArray("fixed"));
        QCOMPARE(merged.mid(32, 2), QByteArray("zz"));
        QCOMPARE(merged.at(39), '\x01');
        QCOMPARE(merged.right(15), QByteArray("9.9.9.9        "));
        // A short stored record comes back whole.
        QCOMPARE(mergeChangedFields(stored.left(60), shown, now, changed).bytes().size(), AlarmRecord::Size);
    }

    // Each code function trims the text but matches case exactly, and gives " 0" for any text not
    // in its own table. A day name is therefore " 0" as an action, and an action name is " 0" as a
    // day.
    void codes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("day");
        QTest::addColumn<QByteArray>("action");
        QTest::newRow("No Alarm") << "No Alarm" << QByteArray("00") << QByteArray(" 0");
        QTest::newRow("Everyday is 08") << "Everyday" << QByteArray("08") << QByteArray(" 0");
        QTest::newRow("Mon-Sat trimmed") << "  Mon-Sat " << QByteArray("15") << QByteArray(" 0");
        QTest::newRow("case matters") << "monday" << QByteArray(" 0") << QByteArray(" 0");
        QTest::newRow("Inactive") << "Inactive" << QByteArray(" 0") << QByteArray("00");
        QTest::newRow("Reset & Start") << "Reset & Start" << QByteArray(" 0") << QByteArray("05");
        QTest::newRow("empty") << "" << QByteArray(" 0") << QByteArray(" 0");
    }
    void codes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, day);
        QFETCH(QByteArray, action);
        QCOMPARE(DayCode(text), day);
        QCOMPARE(ActionCode(text), action);
    }

    // The editor's day list and the code order differ. Everyday is entry 1 in the editor but entry
    // 8 in code order, which matches its code "08".
    void lists() {
        QCOMPARE(editorDayTexts().size(), 16);
        QCOMPARE(editorDayTexts().at(1), QStringLiteral("Everyday"));
        QCOMPARE(editorDayTexts().at(2), QStringLiteral("Monday"));
        QCOMPARE(editorDayTexts().at(9), QStringLiteral("Weekdays"));
        QCOMPARE(dayTextsInCodeOrder().at(8), QStringLiteral("Everyday"));
    }

    // A trailing blank is trimmed ("5 " gives "05"), empty text gives " 0" rather than "00", and
    // "100" gives "00".
    void twoDigitRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("5") << "5" << QByteArray("05");
        QTest::newRow("5 blank") << "5 " << QByteArray("05");
        QTest::newRow("59") << "59" << QByteArray("59");
        QTest::newRow("empty") << "" << QByteArray(" 0");
        QTest::newRow("100") << "100" << QByteArray("00");
    }
    void twoDigitRule() {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QCOMPARE(twoDigitField(text), field);
    }

    // In the 35-byte frame, positions 6–7 hold the record number in two digits, so 100 becomes
    // "00", and positions 16–17 hold the day code, which is "09" for Weekdays.
    void recordFrame() {
        AlarmFields f = newRecordFields(QString());
        f.hour = 7;
        f.minute = 5;
        f.second = 9;
        f.channels[0] = f.channels[2] = 1;
        f.day = QStringLiteral("Weekdays");
        f.schedule = QStringLiteral("3");
        f.toggle = QStringLiteral("Alarm On");
        f.pulse = QStringLiteral("0");
        f.duration = QStringLiteral("10");
        QCOMPARE(AlarmRecordFrame("05", 2, recordFromFields(f)), QByteArray("*!0573020905070509030100"
                                                                            "10xxxxxxxx#"));
        f.day = QStringLiteral("Someday");
        // Someday is not in the day table, so its code is the " 0" checked at position 16.
        const QByteArray odd = AlarmRecordFrame("05", 100, recordFromFields(f));
        QCOMPARE(odd.size(), 35);
        QCOMPARE(odd.mid(6, 2), QByteArray("00"));
        QCOMPARE(odd.mid(16, 2), QByteArray(" 0"));
    }

    // After "~", up to four comma-separated fields fill widths 2, 2, 9 and 9, right-aligned, for
    // 22 bytes in all. An overlong field keeps its last characters, trailing blanks go but leading
    // ones stay, and text past the fourth field is ignored.
    void rawCommandFrame_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("four fields") << "~12,3,456,7" << QByteArray("12 3      456        7");
        QTest::newRow("tilde alone") << "~" << QByteArray(22, ' ');
        QTest::newRow("long field 1") << "~123,4" << QByteArray("23 4") + QByteArray(18, ' ');
        QTest::newRow("leading blanks stay") << "~ 1 , 2" << QByteArray(" 1 2") + QByteArray(18, ' ');
        QTest::newRow("field 3 keeps its last 9")
            << "~1,2,1234567890" << QByteArray(" 1 2234567890") + QByteArray(9, ' ');
        // The title has 30 characters, but only the first 29 are read. Field 1 is 27 a's plus "b",
        // whose last two characters are "ab", and the "c" is never seen.
        QTest::newRow("character 30 is never read")
            << "~" + QString(27, QLatin1Char('a')) + "bc" << QByteArray("ab") + QByteArray(20, ' ');
        QTest::newRow("after field 4 ignored") << "~1,2,3,4,5" << QByteArray(" 1 2        3        4");
    }
    void rawCommandFrame() {
        QFETCH(QString, title);
        QFETCH(QByteArray, fields);
        QCOMPARE(fields.size(), 22);
        QCOMPARE(RawCommandFrame("05", title), "*!0599" + fields + "xxxxxx#");
    }

    // A count of 0 writes "01" and a count of 99 writes "00" at positions 6–7.
    void listEnd() {
        QCOMPARE(AlarmListEndFrame(" 0", 0), "*! 07401" + QByteArray(26, 'x') + "#");
        QCOMPARE(AlarmListEndFrame(" 0", 99).mid(6, 2), QByteArray("00"));
    }

    // Every frame is padded with 'x' to 35 bytes before '#'. Times and dates are blank-padded, not
    // zero-padded: 6:30:05 is " 530 6", and the year takes four digits. The group number is
    // trimmed, and empty text gives "00" here, unlike twoDigitField's " 0".
    void configurationFrames() {
        QCOMPARE(AlarmDaysFrame(" 5", QStringLiteral("07"), 5), "*! 5420705" + QByteArray(24, 'x') + "#");
        QCOMPARE(AlarmTimeFrame("05", QStringLiteral("07"), QTime(6, 30, 5)),
                 "*!054107 530 6" + QByteArray(20, 'x') + "#");
        QCOMPARE(RangeStartFrame("00", QStringLiteral(" 3"), QDate(2010, 7, 4)),
                 "*!0046 3 4 72010" + QByteArray(18, 'x') + "#");
        QCOMPARE(RangeEndFrame("00", QStringLiteral("12"), QDate(2002, 1, 1)),
                 "*!004712 1 12002" + QByteArray(18, 'x') + "#");
        QCOMPARE(ActiveGroupFrame("12", QStringLiteral("00"), QStringLiteral("99")),
                 "*!12450099" + QByteArray(24, 'x') + "#");
        QCOMPARE(AlarmGroupFrame("12", QStringLiteral("00"), QStringLiteral(" 7 ")),
                 "*!12430007" + QByteArray(24, 'x') + "#");
        QCOMPARE(AlarmGroupFrame("12", QStringLiteral("00"), QString()),
                 "*!12430000" + QByteArray(24, 'x') + "#");
    }

    // The expected states are for the first, previous, next and last buttons in that order, where
    // 1 means enabled. A single record disables all four.
    void navButtons_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("states"); // first previous next last, 1 enabled
        QTest::newRow("1 of 5") << 1 << 5 << "0011";
        QTest::newRow("3 of 5") << 3 << 5 << "1111";
        QTest::newRow("5 of 5") << 5 << 5 << "1100";
        QTest::newRow("1 of 1") << 1 << 1 << "0000";
    }
    void navButtons() {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(QString, states);
        // Each row runs with every previous state false and then true, so the result depends only
        // on current and count.
        for (bool before : {false, true}) {
            const NavButtons s = navButtonStates(current, count, {before, before, before, before});
            QCOMPARE(QStringLiteral("%1%2%3%4")
                         .arg(int(s.first))
                         .arg(int(s.previous))
                         .arg(int(s.next))
                         .arg(int(s.last)),
                     states);
        }
    }

    // The search text is trimmed and matched without regard to case anywhere in a title. Matches
    // come back as 1-based record numbers. "bel" (5) is too short to hold "BELL", and the empty
    // title never matches.
    void search() {
        const QStringList titles = {QStringLiteral("morning bell  "), QString(), QStringLiteral("Lunch"),
                                    QStringLiteral("  the BELL tower"), QStringLiteral("bel")};
        QCOMPARE(searchTitles(titles, QStringLiteral(" BELL ")), (QList<int>{1, 4}));
        QCOMPARE(searchTitles(titles, QStringLiteral("lunch break")), QList<int>{});
    }
};

QTEST_GUILESS_MAIN(AlarmCoreTest)
#include "test_alarm_core.moc"
