#include "messages/message_send.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"

#include "support/expected_frames.h"
#include "support/recording_link.h"

#include <QTest>

namespace {

constexpr int LD = 7; // the lettering delay of these cases

// The piece frame as the display reads it: the piece number, then its 16 characters.
QByteArray piece(const QByteArray& address, const QByteArray& number, const QByteArray& text) {
    return expectedFrame(address, "32", number + text);
}
// The length frame: the message length plus one, in three characters.
QByteArray expectedLength(const QByteArray& address, int length) {
    return expectedFrame(address, "75", QByteArray::number(length + 1).rightJustified(3, ' '));
}

} // namespace

class TestMessageSend : public QObject {
    Q_OBJECT

  private slots:
    void init() { resetValues(); }

    void escapes_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("tilde 65") << "~65" << QByteArray("A");
        QTest::newRow("caret 065") << "x^065y" << QByteArray("xAy");
        QTest::newRow("caret 255") << "^255" << QByteArray("\xff");
        QTest::newRow("caret 000 is a byte too") << "^000" << QByteArray(1, '\0');
        QTest::newRow("digit and letter: the letter dropped") << "~1a" << QByteArray("\x01");
        QTest::newRow("two letters") << "~ab!" << QByteArray(1, '\0') + "!";
        QTest::newRow("blank and digit") << "~ 7" << QByteArray("\x07");
        QTest::newRow("tilde at the end") << "a~" << QByteArray("a") + QByteArray(1, '\0');
        QTest::newRow("tilde and one digit at the end") << "~5" << QByteArray("\x05");
        QTest::newRow("tilde after tilde") << "~~65" << QByteArray(1, '\0') + "5";
        QTest::newRow("caret takes a tilde") << "^~12" << QByteArray(1, '\0');
        QTest::newRow("line break goes out as 13 10") << "a\r\nb" << QByteArray("a\r\nb");
        QTest::newRow("escape takes a line break") << "~\r\nb" << QByteArray(1, '\0') + "b";
        QTest::newRow("line feed ignored in the number") << "^1\n2" << QByteArray("\x0c");
        QTest::newRow("tab ignored") << "^1\t2" << QByteArray("\x0c");
        QTest::newRow("plus sign") << "~+5" << QByteArray("\x05");
        QTest::newRow("exponent E") << "^1E2" << QByteArray("d");
        QTest::newRow("exponent D") << "^1d2" << QByteArray("d");
        QTest::newRow("exponent without digits") << "^9E+" << QByteArray("\x09");
        QTest::newRow("hexadecimal") << "^&HF" << QByteArray("\x0f");
        QTest::newRow("hexadecimal, lower case") << "^&hA" << QByteArray("\x0a");
        QTest::newRow("octal") << "^&O7" << QByteArray("\x07");
        QTest::newRow("ampersand alone") << "^&7" << QByteArray(1, '\0');
        QTest::newRow("half to even: 0.5") << "^0.5" << QByteArray(1, '\0');
        QTest::newRow("half to even: 1.5") << "^1.5" << QByteArray("\x02");
        QTest::newRow("half to even: 2.5") << "^2.5" << QByteArray("\x02");
        QTest::newRow("fraction to nearest") << "^6.6" << QByteArray("\x07");
        QTest::newRow("point only") << "~.x" << QByteArray(1, '\0');
        QTest::newRow("small negative rounds to 0") << "^-.4" << QByteArray(1, '\0');
        QTest::newRow("stops at the second point") << "^1.2." << QByteArray("\x01.");
        QTest::newRow("plain code page") << "\u00e9\u00ff\u20ac\u2014" << QByteArray("\xe9\xff\x80\x97");
        QTest::newRow("beyond the code page") << "\u0100\u0080" << QByteArray("??");
        // An emoji is one character: one '?', and one of the characters an escape takes.
        QTest::newRow("emoji") << "a😀b" << QByteArray("a?b");
        QTest::newRow("escape takes an emoji as one") << "~😀5x" << QByteArray(1, '\0') + "x";
    }
    void escapes() {
        QFETCH(QString, message);
        QFETCH(QByteArray, decoded);
        const DecodedMessage out = decodeMessage(message);
        QVERIFY(!out.fault);
        QCOMPARE(out.bytes.toHex(), decoded.toHex());
    }

    void escapesWithoutACode_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("escape");
        QTest::newRow("negative") << "ab~-1cd" << 3 << "~-1";
        QTest::newRow("made large by an exponent") << "^9E9" << 1 << "^9E9";
        QTest::newRow("caret 256") << "~65^256" << 4 << "^256";
        QTest::newRow("after a line break") << "a\r\n^999" << 4 << "^999";
        QTest::newRow("after emoji, counted as characters") << "😀😀^999" << 3 << "^999";
    }
    void escapesWithoutACode() {
        QFETCH(QString, message);
        QFETCH(int, position);
        QFETCH(QString, escape);
        const DecodedMessage out = decodeMessage(message);
        QVERIFY(out.fault);
        QCOMPARE(out.fault->position, position);
        QCOMPARE(out.fault->escape, escape);
        QVERIFY(out.bytes.isEmpty());
        const QString text = escapeFaultText(*out.fault);
        QVERIFY2(text.contains(QLatin1Char('"') + escape + QLatin1Char('"')), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("character %1 ").arg(position)), qPrintable(text));
    }

    void frames() {
        QCOMPARE(MessagePieceFrame("05", 1, "HELLO"), piece("05", " 1", "HELLO           "));
        QCOMPARE(MessagePieceFrame(" 0", 12, "0123456789abcdef"), piece(" 0", "12", "0123456789abcdef"));
        QCOMPARE(MessageLengthFrame(" 5", 0), "*! 575  1" + xs(25) + "#");
        QCOMPARE(MessageLengthFrame(" 5", 17), "*! 575 18" + xs(25) + "#");
        QCOMPARE(MessageLengthFrame("12", 512), "*!1275513" + xs(25) + "#");
        QCOMPARE(MessageLengthFrame("12", LongestMessage), "*!1275999" + xs(25) + "#");
        // A length its three digits cannot hold gives no frame rather than a cut number.
        for (int beyond : {LongestMessage + 1, 1002, 100000, -1})
            QCOMPARE(MessageLengthFrame("12", beyond), QByteArray());
        for (const QByteArray& f : {MessagePieceFrame("05", 3, "x"), MessageLengthFrame("05", 99)})
            QCOMPARE(f.size(), FrameLength);
    }

    // Every row of the transport table, for an empty, a 16- and a 17-character message, on both
    // screens: the pieces carry "05", the closing frames " 5".
    void transportTable_data() {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("hold");        // the pause before the reset
        QTest::addColumn<QByteArray>("tail"); // after the pieces; see the legend in the test
        struct Row {
            const char* name;
            bool serial, ethernet;
            const char* tail;
        };
        const Row rows[] = {
            {"serial only", true, false, "w Ns w Ss w h Rs"},
            {"UDP only", false, true, "w Nd w Sd ww h Rd"},
            {"both", true, true, "w Ns w Ss w Nd w Sd ww h Rs Rd C"},
            {"neither", false, false, "w h"},
        };
        for (const Row& row : rows) {
            for (int length : {0, 16, 17})
                for (int hold : {0, 3000})
                    QTest::addRow("%s, %d characters, hold %d", row.name, length, hold)
                        << row.serial << row.ethernet << length << hold << QByteArray(row.tail);
        }
    }
    void transportTable() {
        QFETCH(bool, serial);
        QFETCH(bool, ethernet);
        QFETCH(int, length);
        QFETCH(int, hold);
        QFETCH(QByteArray, tail);
        const QByteArray message = QByteArray("ABCDEFGHIJKLMNOPQ").left(length);

        RecordingLink link;
        link.serialTicked = serial;
        link.ethernet = ethernet;
        link.box = QStringLiteral("5");
        QVERIFY(runMessageSend(messageSendPlan(message, LD, hold), link));

        QStringList expected;
        auto bothWays = [&](const QByteArray& frame) {
            if (serial)
                expected << recorded::serial(frame);
            if (ethernet)
                expected << recorded::udp(frame);
        };
        if (length >= 16) {
            bothWays(piece("05", " 1", "ABCDEFGHIJKLMNOP"));
            expected << recorded::pause(LD);
        }
        if (length == 17)
            bothWays(piece("05", " 2", "Q               ")); // no wait of its own
        const QByteArray lengthFrame = expectedLength(" 5", length);
        const QByteArray save = expectedSave(" 5");
        const QByteArray reset = expectedReset(" 5");
        // w: a wait LD; ww: one of 2 x LD; h: the hold when there is one; N, S, R: length, save,
        // reset over serial (s) or as a datagram (d); C: the serial port closed.
        for (const QByteArray& token : tail.split(' ')) {
            if (token == "w")
                expected << recorded::pause(LD);
            else if (token == "ww")
                expected << recorded::pause(2 * LD);
            else if (token == "h" && hold > 0)
                expected << recorded::pause(hold);
            else if (token == "C")
                expected << recorded::closePort();
            else if (token.size() == 2) {
                const QByteArray& frame = token[0] == 'N' ? lengthFrame : token[0] == 'S' ? save : reset;
                expected << (token[1] == 's' ? recorded::serial(frame) : recorded::udp(frame));
            }
        }
        QCOMPARE(link.only({"serial", "udp", "pause", "close-port"}), expected);
        // The pieces' address once at the start; the length and save of each pass that ran, and the
        // reset, each after storing the box trimmed.
        const int passes = int(serial) + int(ethernet);
        QCOMPARE(link.addresses(), QStringList{"05"} + QStringList(2 * passes + 1, QStringLiteral(" 5")));
        QCOMPARE(link.stored, QStringLiteral(" 5"));
    }

    // An address typed during a pause: later pieces carry its space-padded form, the closing
    // frames take the box afresh by the trimmed rule.
    void addressEditedDuringTheSend() {
        RecordingLink link;
        link.box = QStringLiteral("5");
        link.duringPause = [&](int n) {
            if (n == 0) {
                link.box = QStringLiteral("7 ");
                link.stored = SpacePaddedAddress(link.box); // the box's own change handling
            }
        };
        QVERIFY(runMessageSend(messageSendPlan(QByteArray(40, 'm'), LD, 0), link));
        const QList<QByteArray> writes = link.frames();
        QCOMPARE(writes.size(), 3 + 3);
        QVERIFY(writes[0].startsWith("*!0532 1"));
        QVERIFY(writes[1].startsWith("*!7 32 2"));
        QVERIFY(writes[2].startsWith("*!7 32 3"));
        QVERIFY(writes[3].startsWith("*! 775 41"));
        QVERIFY(writes[5].startsWith("*! 716"));
    }

    void emptyBoxAddress() {
        RecordingLink link;
        link.box = QString();
        QVERIFY(runMessageSend(messageSendPlan("hi", LD, 0), link));
        const QList<QByteArray> writes = link.frames();
        QVERIFY(writes[0].startsWith("*! 032 1hi"));
        QVERIFY(writes[1].startsWith("*!  75  3"));
    }

    // A close in any wait ends the send there: nothing after it goes out.
    void closedDuringAWait_data() {
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("writesBefore");
        // 33 characters, UDP only: piece, w, piece, w, piece, w, length, w, save, ww, reset.
        QTest::newRow("after the first piece") << 0 << 1;
        QTest::newRow("before the length") << 2 << 3;
        QTest::newRow("between length and save") << 3 << 4;
        QTest::newRow("before the reset") << 4 << 5;
    }
    void closedDuringAWait() {
        QFETCH(int, pause);
        QFETCH(int, writesBefore);
        RecordingLink link;
        link.closeAtPause = pause;
        QVERIFY(!runMessageSend(messageSendPlan(QByteArray(33, 'm'), LD, 0), link));
        QCOMPARE(link.writes().size(), writesBefore);
        QCOMPARE(link.pauses().size(), pause + 1);
    }
};

QTEST_MAIN(TestMessageSend)
#include "test_message_send.moc"
