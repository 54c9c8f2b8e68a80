/*
 * Qt Test cases for the frame helpers. They cover the address rules that pad the address box text
 * to a two-character field, CommandFrame's layout of "*!", address, code, data, 'x' fill and "#"
 * to FrameLength, and the save, reset and idle frames. They also cover zone number padding and
 * delayNumber's reading of delay box text. No widgets are created, and program values are reset
 * before each case so a stored clock address does not carry over.
 */
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/delay_number.h"
#include "shell/program_values.h"

#include <QTest>

class TestCommandFrame : public QObject {
    Q_OBJECT
  private slots:
    // Qt calls init before every test function, so each frames() row starts from reset values. The
    // "before any store" row relies on this to get two blanks.
    void init() { resetValues(); }

    void addressRules_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("expected"); // space, trimmed space, zero, untrimmed zero, double zero
        // The rules differ in trimming and padding. For "5", the space rules give " 5" and the
        // zero rules "05". For " 5", the untrimmed and double zero rules keep " 5" as is, while
        // the trimmed rules trim to "5" and pad again.
        QTest::newRow("empty") << "" << QStringList{"  ", "  ", " 0", " 0", "00"};
        QTest::newRow("5") << "5" << QStringList{" 5", " 5", "05", "05", "05"};
        QTest::newRow("_5") << " 5" << QStringList{" 5", " 5", "05", " 5", " 5"};
        QTest::newRow("5_") << "5 " << QStringList{"5 ", " 5", "05", "5 ", "5 "};
        QTest::newRow("0") << "0" << QStringList{" 0", " 0", "00", "00", "00"};
        QTest::newRow("12") << "12" << QStringList{"12", "12", "12", "12", "12"};
        // Longer text keeps its last two characters: "123" becomes "23" under every rule.
        QTest::newRow("123") << "123" << QStringList{"23", "23", "23", "23", "23"};
        QTest::newRow("one blank") << " " << QStringList{"  ", "  ", " 0", "0 ", "0 "};
        // An emoji is one character, as the '?' it goes out as.
        const QString e = QStringLiteral("😀");
        QTest::newRow("emoji") << e << QStringList{" " + e, " " + e, "0" + e, "0" + e, "0" + e};
        QTest::newRow("digit, emoji") << "1" + e << QStringList{"1" + e, "1" + e, "1" + e, "1" + e, "1" + e};
        QTest::newRow("emoji, digit") << e + "2" << QStringList{e + "2", e + "2", e + "2", e + "2", e + "2"};
        // Counting the emoji as one character, "😀34" has three, and its last two, "34", are kept.
        QTest::newRow("emoji, two digits") << e + "34" << QStringList{"34", "34", "34", "34", "34"};
    }
    void addressRules() {
        QFETCH(QString, box);
        QFETCH(QStringList, expected);
        const QStringList actual{SpacePaddedAddress(box), TrimmedSpacePaddedAddress(box),
                                 ZeroPaddedAddress(box), UntrimmedZeroPaddedAddress(box),
                                 DoubleZeroPaddedAddress(box)};
        QCOMPARE(actual, expected);
        // Whatever a rule produces, addressField makes it two characters, counting an emoji as
        // one.
        for (const QString& address : actual)
            QCOMPARE(addressField(address).size(), 2);
    }

    void frames_data() {
        QTest::addColumn<QString>("stored"); // null: no store since start
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expected");
        // 2 for "*!", 2 for the address, 2 for the code, 28 for the fill and 1 for "#" make 35
        // bytes. A three-digit code or 4 bytes of data shorten the fill to 27 or 24, keeping the
        // total.
        QTest::newRow("reset after trimmed 5")
            << TrimmedSpacePaddedAddress(QStringLiteral("5")) << QByteArray("16") << QByteArray()
            << QByteArray("*! 516" + QByteArray(28, 'x') + "#");
        QTest::newRow("three-digit code 104")
            << SpacePaddedAddress(QStringLiteral("12")) << QByteArray("104") << QByteArray()
            << QByteArray("*!12104" + QByteArray(27, 'x') + "#");
        QTest::newRow("before any store: two blanks") << QString() << QByteArray("11") << QByteArray()
                                                      << QByteArray("*!  11" + QByteArray(28, 'x') + "#");
        QTest::newRow("data shortens the fill")
            << QStringLiteral(" 0") << QByteArray("21") << QByteArray(" 1 7")
            << QByteArray("*! 021 1 7" + QByteArray(24, 'x') + "#");
    }
    void frames() {
        QFETCH(QString, stored);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expected);
        if (!stored.isNull())
            storeClockAddress(stored);
        // The frame takes its address from the stored ClockAddress, passed through addressField.
        QCOMPARE(CommandFrame(addressField(values().ClockAddress), code, data), expected);
        // Every expected frame has the fixed length, so the fill always absorbs the code and data
        // lengths.
        QCOMPARE(expected.size(), FrameLength);
    }

    void saveResetAndIdleFramesCarryTheirAddress() {
        QCOMPARE(SaveConfigFrame(" 3"), QByteArray("*! 311" + QByteArray(28, 'x') + "#"));
        QCOMPARE(ResetClockFrame("12"), QByteArray("*!1216" + QByteArray(28, 'x') + "#"));
        QCOMPARE(IdleDisplayFrame("05"), QByteArray("*!0517" + QByteArray(28, 'x') + "#"));
    }

    void buildingAFrameStoresNothing() {
        storeClockAddress(QStringLiteral(" 7"));
        QCOMPARE(CommandFrame(" 0", "11"), QByteArray("*! 011" + QByteArray(28, 'x') + "#"));
        // Building a frame with the address " 0" leaves the stored " 7" untouched.
        QCOMPARE(values().ClockAddress, QStringLiteral(" 7"));
    }

    void zoneNumbers() {
        // The blank-padded form puts a space before a single digit ("1" to " 1"), and the
        // zero-padded form puts a 0 there ("3" to "03").
        QCOMPARE(ZoneNumberBlankPadded(1), QByteArray(" 1"));
        QCOMPARE(ZoneNumberBlankPadded(48), QByteArray("48"));
        QCOMPARE(ZoneNumberZeroPadded(3), QByteArray("03"));
        QCOMPARE(ZoneNumberZeroPadded(16), QByteArray("16"));
    }

    // delayNumber skips leading blanks, tabs and a sign, and reads the longest number it can,
    // exponent included, stopping at the first character that does not fit. It then rounds half to
    // even (2.5 to 2, 3.5 to 4, .6 to 1), gives 0 for negatives, empty text or non-ASCII digits,
    // and holds large values at 2147483647.
    void delayNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        QTest::newRow("plain") << "1000" << 1000;
        QTest::newRow("letters after") << "1000abc" << 1000;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("leading blanks and sign") << "  +250" << 250;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("exponent") << "1.5e3" << 1500;
        QTest::newRow("point first") << ".6" << 1;
        QTest::newRow("negative waits nothing") << "-500" << 0;
        QTest::newRow("beyond 32 bits held at the top") << "99999999999" << 2147483647;
        QTest::newRow("blank inside stops") << "1 000" << 1;
        QTest::newRow("tabs and blanks before") << "\t \t40ms" << 40;
        QTest::newRow("point then exponent") << "5.e2" << 500;
        QTest::newRow("exponent without digits stops") << "7e+" << 7;
        QTest::newRow("beyond a double held at the top") << "1e999" << 2147483647;
        QTest::newRow("too small for a double") << "1e-999" << 0;
        QTest::newRow("digits of another script") << QStringLiteral("\u0661\u0662") << 0;
    }
    void delayNumbers() {
        QFETCH(QString, text);
        QFETCH(int, ms);
        QCOMPARE(delayNumber(text), ms);
    }
};

// These cases use no widgets, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestCommandFrame)
#include "test_command_frame.moc"
