/*
 * Tests the sign protocol functions without any widgets. They cover exact marquee-type matching,
 * the per-type list tables and their codes, the AMS and KWZ escapes for "~" sequences, the
 * four-digit checksum, whole message frames and command frames. Expected frames are given as
 * spaced hex via hex(), or built from pieces including SignChecksum. Frames are compared with
 * toHex(' ') so a mismatch prints readably.
 */
#include "marquee/sign_protocol.h"

#include <QTest>

namespace {

// Strips the spaces and then parses the hex pairs, so "00 01" gives two bytes.
QByteArray hex(const char* spaced) {
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Sets every entry of s.index to row 0, the first item of each list.
SignSelections kwzFirstRows() {
    SignSelections s;
    for (int& index : s.index)
        index = 0;
    return s;
}

} // namespace

class TestSignProtocol : public QObject {
    Q_OBJECT
  private slots:
    // Only the exact stored strings match. Case changes and trailing blanks give Other.
    void marqueeTypeIsExact_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("type");
        QTest::newRow("AMS") << "AMS 7x80" << int(MarqueeType::Ams);
        QTest::newRow("KWZ") << "KWZ - All" << int(MarqueeType::Kwz);
        QTest::newRow("case differs") << "AMS 7X80" << int(MarqueeType::Other);
        QTest::newRow("small letters") << "kwz - all" << int(MarqueeType::Other);
        QTest::newRow("empty") << "" << int(MarqueeType::Other);
        QTest::newRow("trailing blank") << "KWZ - All " << int(MarqueeType::Other);
    }
    void marqueeTypeIsExact() {
        QFETCH(QString, stored);
        QFETCH(int, type);
        QCOMPARE(int(marqueeTypeOf(stored)), type);
    }

    // A table with zero rows is checked through QStringList::value, which returns an empty string
    // when out of range. That is why first and last are "" and lastCode is empty for those rows.
    void tablesHaveTheirRows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QByteArray>("lastCode");
        const int A = int(MarqueeType::Ams), K = int(MarqueeType::Kwz);
        QTest::newRow("AMS format") << A << int(SignList::DisplayFormat) << 35
                                    << "ROTATE - Message Travels to the left"
                                    << "CHERRY BOMB - A bomb fuse burns down followed by an explosion"
                                    << QByteArray("nZ");
        QTest::newRow("AMS colour") << A << int(SignList::Color) << 12 << "High Red"
                                    << "Autocolor" << QByteArray("C");
        QTest::newRow("AMS font") << A << int(SignList::TypeFont) << 5 << "Five High Standard"
                                  << "Full Height Standard" << QByteArray("9");
        QTest::newRow("AMS speed") << A << int(SignList::DisplaySpeed) << 5 << "Slowest"
                                   << "Fastest" << QByteArray("\x19");
        QTest::newRow("AMS delay") << A << int(SignList::DisplayDelay) << 0 << ""
                                   << "" << QByteArray();
        QTest::newRow("AMS justification") << A << int(SignList::Justification) << 0 << ""
                                           << "" << QByteArray();
        QTest::newRow("KWZ format") << K << int(SignList::DisplayFormat) << 26 << "Auto"
                                    << "Clock" << QByteArray("Z");
        QTest::newRow("KWZ speed") << K << int(SignList::DisplaySpeed) << 5 << "Speed1"
                                   << "Speed5" << QByteArray("5");
        QTest::newRow("KWZ delay") << K << int(SignList::DisplayDelay) << 10 << "0 sec"
                                   << "9 sec" << QByteArray("9");
        QTest::newRow("KWZ justification") << K << int(SignList::Justification) << 4 << "None"
                                           << "Center" << QByteArray("3");
        QTest::newRow("KWZ font") << K << int(SignList::TypeFont) << 22 << "5x3 Small"
                                  << "15x15 WS15" << QByteArray("V");
        QTest::newRow("KWZ colour") << K << int(SignList::Color) << 13 << "Auto"
                                    << "Black" << QByteArray("M");
        QTest::newRow("other type") << int(MarqueeType::Other) << int(SignList::DisplayFormat) << 0 << ""
                                    << "" << QByteArray();
    }
    void tablesHaveTheirRows() {
        QFETCH(int, type);
        QFETCH(int, list);
        QFETCH(int, rows);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QByteArray, lastCode);
        const QStringList texts = signTexts(MarqueeType(type), SignList(list));
        QCOMPARE(texts.size(), rows);
        QCOMPARE(texts.value(0), first);
        // With rows 0 this reads value(-1), which gives an empty QString, not a crash.
        QCOMPARE(texts.value(rows - 1), last);
        QCOMPARE(signCode(MarqueeType(type), SignList(list), rows - 1), lastCode);
        // Outside the table: no code.
        QCOMPARE(signCode(MarqueeType(type), SignList(list), -1), QByteArray());
        QCOMPARE(signCode(MarqueeType(type), SignList(list), rows), QByteArray());
    }

    // In AMS a "~" followed by two digits from 10 to 21 becomes 0x1C plus a colour code, and from
    // 22 to 26 becomes 0x1A plus a font code. "~10" gives "1" and "~21" gives "C", the first and
    // last AMS colour codes. Anything else, including short tails, is sent as typed.
    void amsEscape_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("colour inside") << QByteArray("AB~12CD")
                                       << QByteArray("AB\x1c"
                                                     "2CD");
        QTest::newRow("first colour") << QByteArray("~10")
                                      << QByteArray("\x1c"
                                                    "1");
        QTest::newRow("last colour") << QByteArray("~21x")
                                     << QByteArray("\x1c"
                                                   "Cx");
        QTest::newRow("first font") << QByteArray("~22")
                                    << QByteArray("\x1a"
                                                  "1");
        QTest::newRow("font at the end") << QByteArray("x~26")
                                         << QByteArray("x\x1a"
                                                       "9");
        QTest::newRow("27 as typed") << QByteArray("~27") << QByteArray("~27");
        QTest::newRow("09 as typed") << QByteArray("~09") << QByteArray("~09");
        QTest::newRow("1A as typed") << QByteArray("~1A") << QByteArray("~1A");
        QTest::newRow("double tilde") << QByteArray("~~10") << QByteArray("~~10");
        QTest::newRow("tilde last") << QByteArray("ab~") << QByteArray("ab~");
        QTest::newRow("ends in ~1") << QByteArray("ab~1") << QByteArray("ab~1");
        QTest::newRow("line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one character") << QByteArray("~") << QByteArray("~");
    }
    void amsEscape() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, sent);
        QCOMPARE(AmsMessageEscape(message), sent);
    }

    // In KWZ a "~" followed by two hex digits, in either case, becomes that byte. A non-hex digit
    // counts as 0, so "~7z" gives 0x07 and "~zz" gives 0x00. A lone digit at the end is taken by
    // itself ("~4" gives 0x04), and a final "~" is kept.
    void kwzEscape_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("7F") << QByteArray("~7F") << QByteArray("\x7f");
        QTest::newRow("41") << QByteArray("~41") << QByteArray("A");
        QTest::newRow("ff") << QByteArray("~ff~FF~Ff") << QByteArray("\xff\xff\xff");
        QTest::newRow("7z") << QByteArray("~7z") << QByteArray("\x07");
        // Embedded zero bytes need the size argument, because a C string would stop at the first
        // '\0'.
        QTest::newRow("zz") << QByteArray("~zz") << QByteArray(1, '\0');
        QTest::newRow("00") << QByteArray("a~00b") << QByteArray("a\0b", 3);
        QTest::newRow("double tilde") << QByteArray("~~41")
                                      << QByteArray("\0"
                                                    "1",
                                                    2);
        QTest::newRow("tilde last") << QByteArray("ab~") << QByteArray("ab~");
        QTest::newRow("ends in ~4") << QByteArray("ab~4") << QByteArray("ab\x04");
        QTest::newRow("ETX in the text") << QByteArray("~03") << QByteArray("\x03");
        QTest::newRow("line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    }
    void kwzEscape() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, sent);
        QCOMPARE(KwzMessageEscape(message), sent);
    }

    // The checksum adds the bytes as unsigned values and prints four upper-case hex digits. WB
    // gives 0x02 + 0x57 + 0x42 + 0x03 = 0x9E ("009E"), and 0xFE + 0xFD = 0x1FB ("01FB").
    void checksum_data() {
        QTest::addColumn<QByteArray>("stxToEtx");
        QTest::addColumn<QByteArray>("sum");
        QTest::newRow("WB") << QByteArray("\x02WB\x03") << QByteArray("009E");
        QTest::newRow("WL") << QByteArray("\x02WL\x03") << QByteArray("00A8");
        QTest::newRow("high bytes count unsigned") << QByteArray("\xfe\xfd") << QByteArray("01FB");
        // 300 bytes of 0xFF sum to 0x12AD4: only the last four digits stay.
        QTest::newRow("over 0xFFFF") << QByteArray(300, '\xff') << QByteArray("2AD4");
        // Nothing to add gives "0000".
        QTest::newRow("empty") << QByteArray() << QByteArray("0000");
    }
    void checksum() {
        QFETCH(QByteArray, stxToEtx);
        QFETCH(QByteArray, sum);
        QCOMPARE(SignChecksum(stxToEtx), sum);
    }

    // The indexes pick one row per list, and -1 or a row the type lacks leaves that field's code
    // out. The AMS cherry-bomb row differs from the empty-message row only by the two code bytes
    // of format row 34.
    void messageFrames_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QList<int>>("indexes"); // format, colour, font, speed, delay, justification
        QTest::addColumn<QByteArray>("frame");
        const int A = int(MarqueeType::Ams), K = int(MarqueeType::Kwz);
        QTest::newRow("AMS HI")
            << A << QByteArray("HI") << QList<int>{0, 0, 1, 2, -1, -1}
            << hex("00 00 00 00 00 01 5A 30 30 02 41 41 1B 20 61 1C 31 1A 33 17 48 49 04");
        QTest::newRow("AMS empty message")
            << A << QByteArray() << QList<int>{0, 0, 1, 2, -1, -1}
            << hex("00 00 00 00 00 01 5A 30 30 02 41 41 1B 20 61 1C 31 1A 33 17 04");
        QTest::newRow("AMS cherry bomb")
            << A << QByteArray() << QList<int>{34, 0, 1, 2, -1, -1}
            << hex("00 00 00 00 00 01 5A 30 30 02 41 41 1B 20 6E 5A 1C 31 1A 33 17 04");
        // Lists with no selection (or a row the type lacks): the codes go, the lead bytes stay.
        QTest::newRow("AMS fields left out") << A << QByteArray("X") << QList<int>{-1, 12, -1, 5, 3, 2}
                                             << hex("00 00 00 00 00 01 5A 30 30 02 41 41 1B 20 1C 1A 58 04");
        QTest::newRow("KWZ HI")
            << K << QByteArray("HI") << QList<int>{0, 0, 0, 0, 0, 0}
            << hex("00 00 00 00 00 01 46 46 30 30 02 41 30 41 31 30 66 66 30 30 30 30 32 33 35 39 "
                   "46 46 46 46 FE 41 FD 41 48 49 03 30 37 39 44 04");
        // The explicit length of 29 (5 + 1 + 4 + 1 + 2 + 13 + 2 + 1) keeps the leading zero bytes.
        // The checksum covers STX through ETX, and EOT comes last.
        QTest::newRow("KWZ fields left out") << K << QByteArray() << QList<int>{-1, 13, 22, -1, 10, 4}
                                             << QByteArray("\0\0\0\0\0\x01"
                                                           "FF00\x02"
                                                           "A0ff00002359FFF\xfe\xfd\x03",
                                                           5 + 1 + 4 + 1 + 2 + 13 + 2 + 1) +
                                                    SignChecksum(QByteArray("\x02"
                                                                            "A0ff00002359FFF\xfe\xfd\x03")) +
                                                    "\x04";
        // For another type the message passes through unescaped and unframed, "~10" and "~7F"
        // included.
        QTest::newRow("other type: bare") << int(MarqueeType::Other) << QByteArray("a~10\r\n~7F")
                                          << QList<int>{0, 0, 0, 0, 0, 0} << QByteArray("a~10\r\n~7F");
    }
    void messageFrames() {
        QFETCH(int, type);
        QFETCH(QByteArray, message);
        QFETCH(QList<int>, indexes);
        QFETCH(QByteArray, frame);
        SignSelections s;
        // This order matches the indexes column. SignSelections is indexed by SignList, so each
        // position lands on its own list.
        const SignList order[] = {SignList::DisplayFormat, SignList::Color,        SignList::TypeFont,
                                  SignList::DisplaySpeed,  SignList::DisplayDelay, SignList::Justification};
        for (int i = 0; i < 6; ++i)
            s[order[i]] = indexes[i];
        QCOMPARE(messageSignFrame(MarqueeType(type), message, s).toHex(' '), frame.toHex(' '));
    }

    void kwzHiChecksum() {
        // The bytes from STX through ETX of "HI" with the first rows sum to 0x79D.
        const QByteArray frame = KwzSignFrame(KwzTextCommand("HI", kwzFirstRows()));
        // In the 42-byte frame, the four checksum digits sit at 37..40, just before the final EOT
        // at 41.
        QCOMPARE(frame.size(), 42);
        QCOMPARE(frame.mid(37, 4), QByteArray("079D"));
    }

    void commandFrames_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("frame");
        const int A = int(MarqueeType::Ams), K = int(MarqueeType::Kwz), O = int(MarqueeType::Other);
        const QByteArray ams = QByteArray(5, '\0') + "\x01Z00\x02";
        const QByteArray kwz = QByteArray(5, '\0') + "\x01"
                                                     "FF00\x02";
        // AMS frames end with 0x04 and no checksum. AMS has no demo or time command, so those give
        // an empty frame.
        QTest::newRow("AMS blank") << A << int(SignCommand::Blank) << ams + "E$AAU7FFF0000\x04";
        QTest::newRow("AMS reset") << A << int(SignCommand::Reset) << ams + "E,\x04";
        QTest::newRow("AMS demo: none") << A << int(SignCommand::Demo) << QByteArray();
        QTest::newRow("AMS time: none") << A << int(SignCommand::SetTimeDate) << QByteArray();
        // The KWZ blank is a raw byte sequence without the zero-and-SOH lead of the other KWZ
        // frames.
        QTest::newRow("KWZ blank: raw")
            << K << int(SignCommand::Blank) << hex("00 FF FF 01 01 30 31 20 FF FF 00");
        QTest::newRow("KWZ reset") << K << int(SignCommand::Reset)
                                   << kwz + "WB\x03"
                                            "009E\x04";
        QTest::newRow("KWZ demo") << K << int(SignCommand::Demo)
                                  << kwz + "WL\x03"
                                           "00A8\x04";
        // The digits after "WA" carry the date and time from `at`, with the weekday digit last (0
        // for Sunday). Then come ETX, the checksum and EOT.
        QTest::newRow("KWZ time") << K << int(SignCommand::SetTimeDate)
                                  << kwz + "WA202401070905030\x03"
                                           "038E\x04";
        // Commands 0 to 3 cover every SignCommand used above, and another type gives an empty
        // frame for each.
        for (int c = 0; c < 4; ++c)
            QTest::addRow("other type, command %d", c) << O << c << QByteArray();
    }
    void commandFrames() {
        QFETCH(int, type);
        QFETCH(int, command);
        QFETCH(QByteArray, frame);
        // Sunday 7 January 2024, 09:05:03.
        const QDateTime at(QDate(2024, 1, 7), QTime(9, 5, 3));
        QCOMPARE(signCommandFrame(MarqueeType(type), SignCommand(command), at).toHex(' '), frame.toHex(' '));
    }

    // The weekday digit counts from '0' for Sunday to '6' for Saturday.
    void setTimeDateWeekday_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<char>("weekday");
        QTest::newRow("Sunday") << QDate(2024, 1, 7) << '0';
        QTest::newRow("Monday") << QDate(2024, 1, 8) << '1';
        QTest::newRow("Saturday") << QDate(2024, 1, 13) << '6';
    }
    void setTimeDateWeekday() {
        QFETCH(QDate, date);
        QFETCH(char, weekday);
        // The 34-byte frame has STX at offset 10, after 5 zeros, SOH and "FF00". HHMMSS is at
        // 21..26, the weekday at 27, ETX at 28, and the checksum of bytes 10..28 at 29..32.
        const QByteArray frame = SetTimeDateFrame(MarqueeType::Kwz, QDateTime(date, QTime(23, 59, 58)));
        QCOMPARE(frame.size(), 34);
        QCOMPARE(frame.mid(21, 6), QByteArray("235958"));
        QCOMPARE(frame.at(27), weekday); // byte 28
        QCOMPARE(frame.at(28), '\x03');
        QCOMPARE(frame.mid(29, 4), SignChecksum(frame.mid(10, 19)));
    }
};

// QTEST_GUILESS_MAIN is enough here because these tests create no widgets.
QTEST_GUILESS_MAIN(TestSignProtocol)
#include "test_sign_protocol.moc"
