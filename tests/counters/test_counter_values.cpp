/*
 * Checks the value helpers the counter screens rely on: picker values written to and read from
 * their stored text, option truth values read from text, the serial reply pause worked out from
 * port settings, and the text shown from read-back replies. Each check is data-driven, so a row's
 * name and expected value state one rule. A null text or an invalid value as the expected result
 * means the helper must give no result at all.
 */
#include "counters/readback_reply.h"
#include "shell/controls/picker_text.h"
#include "shell/truth_value.h"

#include <QTest>

// Lets the picker's stored form be a QTest data column.
Q_DECLARE_METATYPE(PickerStoredForm)
using F = PickerStoredForm;

namespace {
// Builds values in UTC, so no local time-zone rule can shift the times being compared.
QDateTime plain(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
} // namespace

// The stored forms of picker values, the option truth values and the read-back helpers.
class TestCounterValues : public QObject {
    Q_OBJECT
  private slots:
    // Time text is HH:mm:ss with leading zeros, a date is yyyy-MM-dd, and date and time joins the
    // two with a space.
    void storedTextRoundTrip_data() {
        QTest::addColumn<PickerStoredForm>("form");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("time") << F::Time << plain(1899, 12, 30, 23, 59, 59) << "23:59:59";
        QTest::newRow("time, early") << F::Time << plain(1899, 12, 30, 0, 5, 7) << "00:05:07";
        QTest::newRow("date") << F::Date << plain(2002, 1, 1, 0, 0, 0) << "2002-01-01";
        QTest::newRow("date and time")
            << F::DateTime << plain(2004, 2, 17, 13, 58, 12) << "2004-02-17 13:58:12";
    }
    void storedTextRoundTrip() {
        QFETCH(PickerStoredForm, form);
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(pickerStoredText(form, value), text);
        // The value itself is passed as the current one, so whatever the form leaves out is filled
        // back from it and the value read must equal the original.
        const auto back = readPickerStoredText(form, text, value, QLocale::c());
        QVERIFY(back.has_value());
        QCOMPARE(*back, value);
    }

    // What a form does not carry comes from the picker's current value.
    void partsNotStoredAreKept() {
        const QDateTime current = plain(2004, 2, 17, 13, 58, 12);
        // The Time form takes hour, minute and second from the text and keeps the current date;
        // the Date form below keeps the current time instead.
        QCOMPARE(readPickerStoredText(F::Time, QStringLiteral("09:08:07"), current, QLocale::c()),
                 plain(2004, 2, 17, 9, 8, 7));
        QCOMPARE(readPickerStoredText(F::Date, QStringLiteral("2010-06-26"), current, QLocale::c()),
                 plain(2010, 6, 26, 13, 58, 12));
    }

    // Text is read in the locale's own short and long forms as well as in the stored form; the
    // current value's time, 13:58:12, fills every date-only row, and a short time without seconds
    // reads as zero seconds.
    void readLocaleForms_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<PickerStoredForm>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("value"); // invalid: cannot be used
        QTest::newRow("US long time")
            << "en_US" << F::Time << "11:59:59 PM" << plain(2004, 2, 17, 23, 59, 59);
        QTest::newRow("US short time") << "en_US" << F::Time << "1:05 AM" << plain(2004, 2, 17, 1, 5, 0);
        QTest::newRow("US short date") << "en_US" << F::Date << "1/2/2002" << plain(2002, 1, 2, 13, 58, 12);
        QTest::newRow("US long date")
            << "en_US" << F::Date << "Wednesday, January 2, 2002" << plain(2002, 1, 2, 13, 58, 12);
        QTest::newRow("US date and time")
            << "en_US" << F::DateTime << "2/17/2004 1:58:12 PM" << plain(2004, 2, 17, 13, 58, 12);
        QTest::newRow("German date") << "de_DE" << F::Date << "02.01.2002" << plain(2002, 1, 2, 13, 58, 12);
        QTest::newRow("German date and time")
            << "de_DE" << F::DateTime << "17.02.2004 13:58:12" << plain(2004, 2, 17, 13, 58, 12);
        // Our own form is read whatever the locale.
        QTest::newRow("ISO under German")
            << "de_DE" << F::Date << "2002-01-02" << plain(2002, 1, 2, 13, 58, 12);
        // Day and month never swap: a British date under a US locale is not read as US.
        QTest::newRow("British date under US") << "en_US" << F::Date << "26/06/2010" << QDateTime();
        // A two-digit year is refused rather than given a century.
        QTest::newRow("two-digit year") << "en_US" << F::Date << "1/2/02" << QDateTime();
        QTest::newRow("empty") << "en_US" << F::Time << "" << QDateTime();
        QTest::newRow("not a time") << "C" << F::Time << "noon" << QDateTime();
        QTest::newRow("24 o'clock") << "C" << F::Time << "24:00:00" << QDateTime();
        QTest::newRow("no such day") << "C" << F::Date << "2010-02-30" << QDateTime();
        QTest::newRow("time for a date and time") << "C" << F::DateTime << "13:58:12" << QDateTime();
        QTest::newRow("single-digit month") << "C" << F::Date << "2002-1-01" << QDateTime();
    }
    void readLocaleForms() {
        QFETCH(QString, locale);
        QFETCH(PickerStoredForm, form);
        QFETCH(QString, text);
        QFETCH(QDateTime, value);
        const auto back = readPickerStoredText(form, text, plain(2004, 2, 17, 13, 58, 12), QLocale(locale));
        // An invalid expected value means the text must not be read; the failure message prints,
        // in ISO form, whatever was read instead.
        if (!value.isValid()) {
            QVERIFY2(!back.has_value(), qPrintable(back ? back->toString(Qt::ISODate) : QString()));
            return;
        }
        QVERIFY(back.has_value());
        QCOMPARE(*back, value);
    }

    // "True" and "False" match in any case; other text must be a decimal number with an optional
    // sign, point and exponent, and it is true unless it is zero. "inf", a leading blank, a lone
    // point, a trailing carriage return and digits outside ASCII are refused, while a single line
    // feed at the end is accepted.
    void truthValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: cannot be used
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false any case") << "fALSE" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus one") << "-1" << 1;
        QTest::newRow("decimal") << "0.5" << 1;
        QTest::newRow("zero decimal") << "0.000" << 0;
        QTest::newRow("exponent") << "2e3" << 1;
        QTest::newRow("zero with exponent") << "0e5" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("inf") << "inf" << -1;
        QTest::newRow("trailing text") << "1x" << -1;
        QTest::newRow("one line break at the end") << "1\n" << 1;
        QTest::newRow("carriage return at the end") << "1\r" << -1;
        QTest::newRow("blank before") << " 1" << -1;
        QTest::newRow("point alone") << "." << -1;
        QTest::newRow("sign and point") << "-.0" << 0;
        QTest::newRow("zeros then exponent") << "00.0e1" << 0;
        QTest::newRow("digits of another script") << QStringLiteral("\u0661") << -1;
    }
    void truthValues() {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto read = readTruthValue(text);
        if (value < 0)
            QVERIFY(!read.has_value());
        else
            QCOMPARE(read, std::optional<bool>(value == 1));
    }

    // Settings are rate, parity, data bits and stop bits. The pause covers 23 characters at one
    // start bit plus the data, parity and stop bits, plus 5 ms, and is never under 35 ms: for
    // 2400,e,8,2 that is 12 bits, 23 × 12 / 2400 s = 115 ms, plus 5 gives 120. At 9600 the sum is
    // about 29 ms, so 35 is returned.
    void countReplyPause_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("pause");
        QTest::newRow("19200") << "19200,n,8,1" << 35;
        QTest::newRow("9600") << "9600,n,8,1" << 35;
        QTest::newRow("2400: 23 characters of 10 bits, plus 5 ms") << "2400,n,8,1" << 101;
        QTest::newRow("2400 with parity and 2 stop bits") << "2400,e,8,2" << 120;
        QTest::newRow("1200") << "1200,n,8,1" << 197;
        QTest::newRow("unreadable rate") << "" << 35;
        QTest::newRow("1.5 stop bits") << "2400,n,8,1.5" << 106;
        // Numbers a port refuses count as 8 data bits and 1 stop bit: no overflow, no negative pause.
        QTest::newRow("stop bits 999999 at 9 baud") << "9,n,8,999999" << 25561;
        QTest::newRow("stop bits 1e10") << "9600,n,8,1e10" << 35;
        QTest::newRow("stop bits -1e10 at 300") << "300,n,8,-1e10" << 772;
        // A data bit count a port refuses falls back to 10 bits a character: 23 × 10 / 1 s is
        // 230000 ms, plus 5.
        QTest::newRow("data bits 2147483647 at 1 baud") << "1,n,2147483647,1" << 230005;
        // A rate too large for an int gives the 35 ms floor, just as an empty setting does.
        QTest::newRow("rate past int") << "99999999999,n,8,1" << 35;
    }
    void countReplyPause() {
        QFETCH(QString, settings);
        QFETCH(int, pause);
        QCOMPARE(countReplyPauseMs(settings), pause);
    }

    // Fields come in as seconds, minutes, hours and are shown as hours:minutes:seconds; blanks are
    // dropped and the digits shown in two places, so "5 " shows "05", while a field with no digits
    // shows " 0".
    void elapsedTime_data() {
        QTest::addColumn<QByteArray>("seconds");
        QTest::addColumn<QByteArray>("minutes");
        QTest::addColumn<QByteArray>("hours");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole reply") << QByteArray("05") << QByteArray("12") << QByteArray("01")
                                     << "01:12:05";
        QTest::newRow("blanks and a lone digit")
            << QByteArray("5 ") << QByteArray(" 3") << QByteArray("1") << "01:03:05";
        QTest::newRow("nothing arrived") << QByteArray() << QByteArray() << QByteArray() << " 0: 0: 0";
        QTest::newRow("all blanks") << QByteArray("  ") << QByteArray("59") << QByteArray("  ") << " 0:59: 0";
    }
    void elapsedTime() {
        QFETCH(QByteArray, seconds);
        QFETCH(QByteArray, minutes);
        QFETCH(QByteArray, hours);
        QFETCH(QString, shown);
        QCOMPARE(elapsedTimeText(seconds, minutes, hours), shown);
    }

    // The read-back replies as the serial poll hands them over ("*" and up to the reply's length):
    // the text shown, or nothing (a null text) for bytes that are no reply.
    void countReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // The count is everything after the 15-byte head "*!01xxxxxxxxxxx": a count that came only
        // in part is shown as far as it reached, and a reply that stops inside the head shows an
        // empty text.
        QTest::newRow("whole reply") << QByteArray("*!01xxxxxxxxxxx      123") << "      123";
        QTest::newRow("a negative count") << QByteArray("*!01xxxxxxxxxxx     -789") << "     -789";
        QTest::newRow("part of the count came") << QByteArray("*!01xxxxxxxxxxx   12") << "   12";
        QTest::newRow("the count not reached") << QByteArray("*!01xxx") << "";
        QTest::newRow("a lone star") << QByteArray("*") << "";
        // Bytes above 127 turn into the code page 1252 characters the expected text lists.
        QTest::newRow("bytes above 127 as code page 1252") << QByteArray("*!01xxxxxxxxxxx  \xe9\xff\x80\x96 ")
                                                           << QStringLiteral("  \u00e9\u00ff\u20ac\u2013 ");
        // Without the lead "*" the bytes are no reply, so the result is no text at all rather than
        // an empty text.
        QTest::newRow("no lead star") << QByteArray("!01xxxxxxxxxxx      123") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void countReply() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        // A null expected text stands for no result; an empty text that is not null is a reply
        // that shows nothing.
        QCOMPARE(parseCountReply(reply), shown.isNull() ? std::nullopt : std::optional<QString>(shown));
    }

    // An elapsed reply is "*" followed by the three two-byte fields of elapsedTimeText, seconds
    // first; a reply cut short leaves the later fields empty, so a lone "*" shows " 0: 0: 0".
    void elapsedReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole reply") << QByteArray("*051201") << "01:12:05";
        // "*5  31" splits into "5 ", " 3" and "1".
        QTest::newRow("blanks and a lone digit") << QByteArray("*5  31") << "01:03:05";
        QTest::newRow("all blanks but the minutes") << QByteArray("*  59  ") << " 0:59: 0";
        QTest::newRow("a lone star") << QByteArray("*") << " 0: 0: 0";
        QTest::newRow("no lead star") << QByteArray("051201") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void elapsedReply() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QCOMPARE(parseElapsedReply(reply), shown.isNull() ? std::nullopt : std::optional<QString>(shown));
    }
};

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestCounterValues)
#include "test_counter_values.moc"
