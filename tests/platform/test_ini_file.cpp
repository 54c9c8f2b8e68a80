/*
 * Exercises ReadIni, WriteIni, readIniText, writeIniText and IniBatch against files in one
 * temporary folder, and checks the exact bytes each call leaves on disk. The helpers put, content,
 * putAt and bytesOf write and read raw bytes, so line ends, quotes and high bytes are compared as
 * stored and not as a reader sees them. Batch tests run the same writes on two files, one of them
 * inside an IniBatch. They compare every read and the final bytes, and FileEvents counts openings
 * and replacements. Failure tests install a handler with setIniWriteFailureHandler and set it back
 * to empty before they finish.
 */
#include "platform/ini_file.h"
#include "support/code_page_text.h"
#include "support/file_events.h"
#include "support/file_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// One temporary folder serves every test function; init deletes data.ini before each run, so no
// test sees bytes left by another.
class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/data.ini"); }
    // Truncates and writes the bytes as given, so a test controls every line end; a failed open is
    // recorded by QVERIFY, which returns from this helper only.
    void put(const QByteArray& bytes) {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened yields an empty array, so a missing file and an empty file
    // compare alike.
    QByteArray content() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Like put but for any path, and it also checks that every byte was written; the batch test
    // uses it to seed its two files alike.
    static void putAt(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One write of a batch table: "k|section|key|value" (WriteIni) or "t|section|key|text"
    // (writeIniText); what it then reads back of that key (ReadIni, or readIniText for a text).
    static bool write(const QString& what, const QString& file) {
        // Split keeps empty fields, so "k|C|w|" passes an empty value in f[3]; line breaks inside
        // a value survive because only '|' splits.
        const QStringList f = what.split(QLatin1Char('|'));
        return f[0] == QLatin1String("t") ? writeIniText(f[1], f[2], f[3], file)
                                          : WriteIni(f[1], f[2], f[3], file);
    }
    // The value field is ignored, so two entries for the same key both read back that key's latest
    // value.
    static QString readBack(const QString& what, const QString& file) {
        const QStringList f = what.split(QLatin1Char('|'));
        return f[0] == QLatin1String("t") ? readIniText(f[1], f[2], file) : ReadIni(f[1], f[2], file);
    }

  private slots:
    // Runs before each test function and each data row, so every write starts from no file.
    void init() { QFile::remove(path()); }

    // Each row gives the raw file bytes, the section and key asked for, and what ReadIni must
    // return; an empty expectation covers both an absent key and an empty value.
    void readsStoredValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Edge blanks are cut and ALARM_DELAY matches Alarm_Delay, so "  1000  " reads as 1000.
        QTest::newRow("blanks dropped") << QByteArray("[CommMethod]\nALARM_DELAY=  1000  \n") << "CommMethod"
                                        << "Alarm_Delay"
                                        << "1000";
        QTest::newRow("single quotes") << QByteArray("[S]\nK='x'\n") << "S"
                                       << "K"
                                       << "x";
        // Double quotes shelter edge blanks: the value " a b " keeps both outer spaces once the
        // quotes come off.
        QTest::newRow("double quotes keep inner blanks") << QByteArray("[S]\nK=\" a b \"\n") << "S"
                                                         << "K"
                                                         << " a b ";
        // Quotes come off only when both ends hold the same kind; a double quote with a single
        // quote is returned with both.
        QTest::newRow("unmatched quotes stay") << QByteArray("[S]\nK=\"x'\n") << "S"
                                               << "K"
                                               << "\"x'";
        QTest::newRow("case-insensitive section and key")
            << QByteArray("[commmethod]\nREMOTEIP=1.2.3.4\n") << "CommMethod"
            << "RemoteIP"
            << "1.2.3.4";
        QTest::newRow("missing key") << QByteArray("[S]\nK=1\n") << "S"
                                     << "Other"
                                     << "";
        QTest::newRow("missing section") << QByteArray("[S]\nK=1\n") << "T"
                                         << "K"
                                         << "";
        // K exists only under [A], so asking [B] for it gives empty: the search stays inside the
        // named section.
        QTest::newRow("key of another section") << QByteArray("[A]\nK=1\n[B]\nJ=2\n") << "B"
                                                << "K"
                                                << "";
        // The CR before each LF is no part of the value.
        QTest::newRow("CRLF line ends") << QByteArray("[S]\r\nK=v\r\n") << "S"
                                        << "K"
                                        << "v";
        QTest::newRow("blanks around the key") << QByteArray("[S]\n  K  =v\n") << "S"
                                               << "K"
                                               << "v";
        QTest::newRow("empty value") << QByteArray("[S]\nK=\n") << "S"
                                     << "K"
                                     << "";
        // Where sections and keys start, as the file is searched for them.
        QTest::newRow("blanks before a section line") << QByteArray("[A]\n \t[S] \nK=v\n") << "S"
                                                      << "K"
                                                      << "v";
        // Only a '[' at the start of a line, after any blanks, opens a section; "A=x [T]" and "
        // x[T]" leave S open, so K is still found.
        QTest::newRow("a bracket within a line starts no section")
            << QByteArray("[S]\nA=x [T]\n  x[T]\nK=v\n") << "S"
            << "K"
            << "v";
        // Whatever follows the closing bracket on a section line is ignored; the section is S.
        QTest::newRow("text after the section name") << QByteArray("[S] x [T]\nK=v\n") << "S"
                                                     << "K"
                                                     << "v";
        // "[S" and "[T" open nothing, so K=1 lies outside any S section and the first K under [S]
        // is K=2.
        QTest::newRow("no closing bracket, no section") << QByteArray("[S\nK=1\n[S]\nK=2\n[T\nK=3\n") << "S"
                                                        << "K"
                                                        << "2";
        // The first [S] ends at [T] without a K, and the later [s] is not searched, so the result
        // is empty.
        QTest::newRow("only the first section of a name counts")
            << QByteArray("[S]\nA=1\n[T]\n[s]\nK=2\n") << "S"
            << "K"
            << "";
        // An indented "  [T]" still starts a section and ends S before K=2.
        QTest::newRow("section ends at an indented section line")
            << QByteArray("[S]\nA=1\n  [T]\nK=2\n") << "S"
            << "K"
            << "";
        // A ';' after any leading blanks makes a comment line, so neither ";K=x" nor "  ;K=y"
        // counts as key K.
        QTest::newRow("comment lines") << QByteArray("[S]\n;K=x\n  ;K=y\nK=v\n") << "S"
                                       << "K"
                                       << "v";
        // The long line holds "=K=x" after 300 x's; only line starts are taken as keys, so the
        // next line's v is found.
        QTest::newRow("a key after a long value")
            << QByteArray("[S]\nA=" + QByteArray(300, 'x') + "=K=x\nK=v\n") << "S"
            << "K"
            << "v";
        QTest::newRow("the first \"=\" ends the key") << QByteArray("[S]\nK=a=b\n") << "S"
                                                      << "K"
                                                      << "a=b";
        // "K\r" is not the key K, so the later line wins, and its trailing CR is dropped from v.
        QTest::newRow("lone CR within a key") << QByteArray("[S]\nK\r=x\nK=v\r\n") << "S"
                                              << "K"
                                              << "v";
        // The final line counts even though no line end follows it.
        QTest::newRow("last line without a line end") << QByteArray("[S]\nA=1\nK=v") << "S"
                                                      << "K"
                                                      << "v";
    }
    void readsStoredValues() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put(file);
        QCOMPARE(ReadIni(section, key, path()), expected);
    }

    // Reads are bounded: a 1000-character value comes back as its first 749 characters.
    void readCapsAt749Characters() {
        put("[S]\nK=" + QByteArray(1000, 'a') + "\n");
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QString(749, QLatin1Char('a')));
    }

    // A missing file is a read of nothing and not a failure: the result is an empty string.
    void missingFileReadsEmpty() {
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QString());
    }

    // A write to a missing file creates it with LF line ends. The section keeps the case it was
    // written with, and the key is upper-cased. A second write in other cases matches both names
    // and replaces the value on the same line.
    void writeCreatesSectionThenReplacesInPlace() {
        WriteIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("255.255.255.255"),
                 path());
        QCOMPARE(content(), QByteArray("[CommMethod]\nREMOTEIP=255.255.255.255\n"));
        WriteIni(QStringLiteral("COMMMETHOD"), QStringLiteral("remoteip"), QStringLiteral("10.0.0.5"),
                 path());
        QCOMPARE(content(), QByteArray("[CommMethod]\nREMOTEIP=10.0.0.5\n"));
        QCOMPARE(ReadIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), path()),
                 QStringLiteral("10.0.0.5"));
    }

    // A new key goes after the last key of its section and before the blank line ahead of [B]. A
    // new section goes at the end, and an empty value still writes "W=".
    void writeAddsKeyToItsOwnSection() {
        put("[A]\nX=1\n\n[B]\nY=2\n");
        WriteIni(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"), path());
        QCOMPARE(content(), QByteArray("[A]\nX=1\nZ=3\n\n[B]\nY=2\n"));
        WriteIni(QStringLiteral("C"), QStringLiteral("w"), QString(), path());
        QCOMPARE(content(), QByteArray("[A]\nX=1\nZ=3\n\n[B]\nY=2\n[C]\nW=\n"));
    }

    // A value is cut at its first line break: the three-line value stores only its first line, and
    // "a\rB=2" creates no key B.
    void lineBreakNeverReachesTheFile() {
        WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("safe\n[Evil]\nX=1"), path());
        QCOMPARE(content(), QByteArray("[S]\nK=safe\n"));
        WriteIni(QStringLiteral("S"), QStringLiteral("J"), QStringLiteral("a\rB=2"), path());
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("B"), path()), QString());
    }

    // Values go in and out as single code-page bytes: the stored \xfc reads as ü, and è is written
    // as one byte. The added line takes the file's CRLF.
    void windowsFileKeepsLineEndsAndHighBytes() {
        const QByteArray original("[DL]\r\nFIVECHAR1=Z\xfcrich\r\nFIVECHAR2=K\xf8"
                                  "ben\r\n");
        put(original);
        QCOMPARE(ReadIni(QStringLiteral("DL"), QStringLiteral("FiveChar1"), path()),
                 QStringLiteral("Z\u00fcrich"));
        WriteIni(QStringLiteral("DL"), QStringLiteral("FiveChar3"), QStringLiteral("Gen\u00e8ve"), path());
        QCOMPARE(content(), original + QByteArray("FIVECHAR3=Gen\xe8ve\r\n"));
    }

    // Every byte but the line ends, in a value: it reads as the code page reads it, and written back
    // it leaves the file as it was; the same characters go into a new file as those bytes.
    void everyByteReadsAndWritesBack() {
        // Collects 254 bytes between the angle brackets, all 256 byte values but CR and LF.
        QByteArray value = "<";
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                value += char(b);
        value += '>'; // edges a reader keeps
        // A section before [DL] and a key after FIVECHAR1 show that rewriting the value touches
        // neither.
        const QByteArray original =
            "[Main]\r\nCLOCKADDR=4\r\n[DL]\r\nFIVECHAR1=" + value + "\r\nFIVECHAR2=x\r\n";
        put(original);
        const QString text = ReadIni(QStringLiteral("DL"), QStringLiteral("FiveChar1"), path());
        // cp1252::text decodes the same bytes, so one comparison checks the reader's decoding of
        // all 254.
        QCOMPARE(text, cp1252::text(value));
        QCOMPARE(readIniText(QStringLiteral("DL"), QStringLiteral("FiveChar1"), path()), text);
        // Writing back the text just read must restore the original bytes exactly, through each
        // writer.
        QVERIFY(WriteIni(QStringLiteral("DL"), QStringLiteral("FiveChar1"), text, path()));
        QCOMPARE(content(), original);
        QVERIFY(writeIniText(QStringLiteral("DL"), QStringLiteral("FiveChar1"), text, path()));
        QCOMPARE(content(), original);

        // A new file gets LF line ends, so the expected bytes hold the same value with LF around
        // it.
        QFile::remove(path());
        QVERIFY(WriteIni(QStringLiteral("DL"), QStringLiteral("FiveChar1"), cp1252::text(value), path()));
        QCOMPARE(content(), "[DL]\nFIVECHAR1=" + value + "\n");
    }

    // Section and key names match without regard to case as the code page reads their bytes:
    // Š (8A) and š (9A), Ÿ (9F) and ÿ (FF).
    void namesMatchThroughTheCodePage() {
        // The literal is split after \x8A because a hex escape would otherwise take in the hex
        // digit 'e' that follows.
        put("[\x8A"
            "ection]\r\nK\x9A=v\r\n[\x9F]\r\nX=y\r\n");
        QCOMPARE(ReadIni(QStringLiteral("šECTION"), QStringLiteral("kŠ"), path()), QStringLiteral("v"));
        QCOMPARE(ReadIni(QStringLiteral("ÿ"), QStringLiteral("x"), path()), QStringLiteral("y"));
        // The section line keeps its bytes. The rewritten key line is upper-cased through the code
        // page, so "kš" is stored as K followed by \x8A.
        QVERIFY(WriteIni(QStringLiteral("ŠECTION"), QStringLiteral("kš"), QStringLiteral("w"), path()));
        QCOMPARE(content(), QByteArray("[\x8A"
                                       "ection]\r\nK\x8A=w\r\n[\x9F]\r\nX=y\r\n"));
    }

    // Texts use CRLF between lines, as readIniText returns them. Rows cover edge blanks, quotes,
    // lines that look like INI syntax, a first line beyond the 749 limit, and code-page letters.
    void multiLineTextRoundTrips_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << "hello world";
        QTest::newRow("empty") << "";
        QTest::newRow("empty lines, the last too") << "a\r\n\r\nb\r\n";
        QTest::newRow("blank-edged lines") << "first\r\n  lead\r\ntrail \r\n\tboth\t\r\n ";
        QTest::newRow("quoted lines") << "x\r\n\"q\"\r\n'single'\r\n\"\r\n\"a\" b";
        QTest::newRow("lines that look like sections and keys") << "x\r\n[Main]\r\nClockAddr=9\r\n=\r\n;c";
        QTest::newRow("long first line") << QString(1024, QLatin1Char('z'));
        QTest::newRow("high bytes") << QStringLiteral("Z\u00fcrich\r\nK\u00f8benhavn");
    }
    void multiLineTextRoundTrips() {
        QFETCH(QString, text);
        // Other keys and sections around the text check that its lines change nothing else.
        put("[Main]\nCLOCKADDR=4\n[MM]\nOPTION1=True\n");
        writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), text, path());
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("Message1"), path()), text);
        // Nothing but its own keys came in.
        QCOMPARE(ReadIni(QStringLiteral("Main"), QStringLiteral("ClockAddr"), path()), QStringLiteral("4"));
        // Splitting on LF: each non-empty line must be a section line or one of four key forms,
        // and exactly two sections must remain, so no line of the text became a section or key of
        // its own.
        const QList<QByteArray> lines = content().split('\n');
        int sections = 0;
        for (const QByteArray& line : lines) {
            if (line.startsWith('['))
                ++sections;
            else if (!line.isEmpty())
                QVERIFY2(line.startsWith("CLOCKADDR=") || line.startsWith("OPTION1=") ||
                             line.startsWith("MESSAGE1=") || line.startsWith("MESSAGE1."),
                         line.constData());
        }
        QCOMPARE(sections, 2);
    }

    // A one-line text that a reader would not change is stored byte for byte as WriteIni stores it.
    void oneLineTextIsStoredAsBefore() {
        // Quotes sit inside the line and not at both ends, so a reader strips nothing and no
        // wrapping is added.
        const QString text = QStringLiteral("as \"typed\" 'here'");
        writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), text, path());
        WriteIni(QStringLiteral("MM"), QStringLiteral("Message2"), text, path());
        QCOMPARE(content(), QByteArray("[MM]\nMESSAGE1=as \"typed\" 'here'\nMESSAGE2=as \"typed\" 'here'\n"));
    }

    // The first line reads back exactly, as the further ones do: inside double quotes when a reader
    // would drop its edge blanks or a pair of quotes, unchanged otherwise. A plain reader of the key
    // (ReadIni) gets the first line.
    void firstLineReadsBackExactly_data() {
        // The stored column is the exact bytes of the key's own line, which follows [MM] on the
        // second line of the file.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored"); // the key's own line in the file
        // Edge blanks would be trimmed by a reader, so the line goes inside double quotes.
        QTest::newRow("centred") << "  centred  " << QByteArray("MESSAGE1=\"  centred  \"");
        QTest::newRow("leading blanks, two lines") << "  lead\r\nnext" << QByteArray("MESSAGE1=\"  lead\"");
        QTest::newRow("trailing tab") << "trail\t\r\n" << QByteArray("MESSAGE1=\"trail\t\"");
        QTest::newRow("blanks only") << "   \r\nx" << QByteArray("MESSAGE1=\"   \"");
        // A reader would drop the pair around "q", so another pair goes around it.
        QTest::newRow("double quotes") << "\"q\"\r\nx" << QByteArray("MESSAGE1=\"\"q\"\"");
        QTest::newRow("single quotes") << "'s'" << QByteArray("MESSAGE1=\"'s'\"");
        QTest::newRow("two quotes") << "\"\"" << QByteArray("MESSAGE1=\"\"\"\"");
        QTest::newRow("quote then blank") << "\"a\" \r\nb" << QByteArray("MESSAGE1=\"\"a\" \"");
        // A lone quote has no partner to lose, so it is stored bare.
        QTest::newRow("lone quote") << "\"\r\n\"" << QByteArray("MESSAGE1=\"");
        // Quotes inside the line are not at both ends, so the line is stored unchanged.
        QTest::newRow("quotes inside") << "a \"b\" c\r\n 'd'" << QByteArray("MESSAGE1=a \"b\" c");
        QTest::newRow("empty lines between") << "  a  \r\n\r\n\r\n b " << QByteArray("MESSAGE1=\"  a  \"");
        // An empty first line stores nothing after the equals sign; the blanks of "  x" go to the
        // next key.
        QTest::newRow("empty first line") << "\r\n  x  " << QByteArray("MESSAGE1=");
        QTest::newRow("plain") << "plain\r\n plain " << QByteArray("MESSAGE1=plain");
    }
    void firstLineReadsBackExactly() {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        // MESSAGE2 follows the key, so the test also shows that added numbered keys do not disturb
        // it.
        put("[MM]\nMESSAGE1=old\nMESSAGE2=keep\n");
        QVERIFY(writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), text, path()));
        QCOMPARE(content().split('\n').at(1), stored);
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("Message1"), path()), text);
        // ReadIni gives the first line with its wrapping quotes removed, which must equal the text
        // up to its first CRLF.
        QCOMPARE(ReadIni(QStringLiteral("MM"), QStringLiteral("Message1"), path()),
                 text.split(QStringLiteral("\r\n")).front());
        QCOMPARE(ReadIni(QStringLiteral("MM"), QStringLiteral("Message2"), path()), QStringLiteral("keep"));
    }

    // Many lines, not timed: every line reads back, the lines around keep their bytes, and a shorter
    // text removes exactly the keys it no longer needs.
    void manyLinesRoundTrip() {
        // A byte-order mark and CRLF lines come first, then a stale MESSAGE1.2, then a MESSAGE2
        // ending in LF alone and a tail section with its own MESSAGE1.
        const QByteArray head = "\xEF\xBB\xBF[CommMethod]\r\nREMOTEIP=127.0.0.2\r\n[MM]\r\nOPTION1=True\r\n";
        const QByteArray tail = "[TZF]\nMESSAGE1=other\r\n";
        put(head + "MESSAGE1=old\r\nMESSAGE1.2=old\r\nMESSAGE2=keep\n" + tail);
        QStringList lines;
        for (int i = 1; i <= 10000; ++i)
            lines << (i % 7 == 1 ? QStringLiteral("  line %1 ") : QStringLiteral("line %1")).arg(i);
        const QString text = lines.join(QStringLiteral("\r\n"));
        QVERIFY(writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), text, path()));
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("Message1"), path()), text);

        // Added lines take CRLF, the file's first line end. MESSAGE1.2 is replaced where it stood,
        // and .3 to .10000 follow it before MESSAGE2.
        QByteArray expected = head + "MESSAGE1=\"  line 1 \"\r\n";
        for (int i = 2; i <= 10000; ++i)
            expected +=
                "MESSAGE1." + QByteArray::number(i) + '=' +
                (i % 7 == 1 ? "\"  line " + QByteArray::number(i) + " \"" : "line " + QByteArray::number(i)) +
                "\r\n";
        // MESSAGE2 keeps its lone LF, and the tail's MESSAGE1 in [TZF] is untouched.
        QCOMPARE(content(), expected + "MESSAGE2=keep\n" + tail);

        // Shrinking from 10000 lines to 3 rewrites .2 and .3 and removes .4 to .10000; a bare LF
        // also splits lines.
        QVERIFY(writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), QStringLiteral("a\nb\nc"),
                             path()));
        QCOMPARE(content(), head + "MESSAGE1=a\r\nMESSAGE1.2=b\r\nMESSAGE1.3=c\r\nMESSAGE2=keep\n" + tail);
        // Every line break the boxes know ends a line here too.
        QVERIFY(writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"),
                             QStringLiteral("a\u2028b\u2029c\u0085d\re"), path()));
        QCOMPARE(content(),
                 head +
                     "MESSAGE1=a\r\nMESSAGE1.2=b\r\nMESSAGE1.3=c\r\nMESSAGE1.4=d\r\nMESSAGE1.5=e\r\n"
                     "MESSAGE2=keep\n" +
                     tail);
    }

    // Keys missing from the file go after the key numbered before them; a section of the same name
    // further on keeps its own lines but none of the text's stale continuation keys.
    void continuationKeysScatteredInTheFile() {
        // MESSAGE1.3 comes before MESSAGE1 within the first [MM], and a second [MM] holds a stale
        // .5.
        put("[MM]\nMESSAGE1.3=three\nX=1\nMESSAGE1=one\n[MM]\nMESSAGE1.5=stale\nY=2\n");
        QVERIFY(writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), QStringLiteral("A\nB\nC\nD"),
                             path()));
        // The existing .3 is rewritten where it stands with .4 after it. .2 goes after MESSAGE1,
        // and .5 in the later [MM] is removed while Y=2 stays.
        QCOMPARE(content(), QByteArray("[MM]\nMESSAGE1.3=C\nMESSAGE1.4=D\nX=1\nMESSAGE1=A\nMESSAGE1.2=B\n"
                                       "[MM]\nY=2\n"));
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("Message1"), path()),
                 QStringLiteral("A\r\nB\r\nC\r\nD"));
    }

    void furtherLinesGoInNumberedKeys() {
        put("[MM]\r\nMESSAGE1=old\r\nMESSAGE2=keep\r\n");
        writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"),
                     QStringLiteral("one\r\n two\r\n\r\n\"q\""), path());
        QCOMPARE(content(), QByteArray("[MM]\r\nMESSAGE1=one\r\nMESSAGE1.2=\" two\"\r\nMESSAGE1.3=\r\n"
                                       "MESSAGE1.4=\"\"q\"\"\r\nMESSAGE2=keep\r\n"));
        // A reader that knows nothing of the further keys sees the first line.
        QCOMPARE(ReadIni(QStringLiteral("MM"), QStringLiteral("Message1"), path()), QStringLiteral("one"));
        // Shorter again: the keys no longer needed go, in the same write.
        writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), QStringLiteral("one\nb"), path());
        QCOMPARE(content(), QByteArray("[MM]\r\nMESSAGE1=one\r\nMESSAGE1.2=b\r\nMESSAGE2=keep\r\n"));
        writeIniText(QStringLiteral("MM"), QStringLiteral("Message1"), QStringLiteral("single"), path());
        QCOMPARE(content(), QByteArray("[MM]\r\nMESSAGE1=single\r\nMESSAGE2=keep\r\n"));
    }

    void readingStopsAtTheFirstMissingNumber() {
        // Names match without case, so Message3 and message3.2 give two lines; [MM] has no .3, so
        // reading stops and .4 is ignored.
        put("[MM]\nMessage3=a\nmessage3.2=b\nMESSAGE3.4=stray\n[Other]\nMESSAGE3.3=elsewhere\n");
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("Message3"), path()),
                 QStringLiteral("a\r\nb"));
        // Beyond the 749 characters that ReadIni gives back.
        put("[MM]\nM=" + QByteArray(1000, 'a') + "\nM.2=" + QByteArray(900, 'b') + "\n");
        // Each numbered key is read in full, 1000 a's then 900 b's with CRLF between.
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("M"), path()),
                 QString(1000, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(900, QLatin1Char('b')));
        // An absent key gives an empty text.
        QCOMPARE(readIniText(QStringLiteral("MM"), QStringLiteral("Missing"), path()), QString());
    }

    // A UTF-8 byte-order mark at the start is no part of the first section's name, and stays.
    void byteOrderMarkIsSkippedAndKept() {
        const QByteArray bom("\xEF\xBB\xBF");
        // The lookup of CommMethod succeeds only if the three leading bytes are left out of the
        // first section's name.
        put(bom + "[CommMethod]\r\nREMOTEIP=127.0.0.2\r\n[MM]\r\nM=a\r\n");
        QCOMPARE(ReadIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), path()),
                 QStringLiteral("127.0.0.2"));
        QVERIFY(WriteIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("10.0.0.1"),
                         path()));
        // The two lines go after REMOTEIP within CommMethod, as NOTE and NOTE.2, and end in CRLF
        // like the file.
        writeIniText(QStringLiteral("CommMethod"), QStringLiteral("Note"), QStringLiteral("a\nb"), path());
        QCOMPARE(content(),
                 bom + "[CommMethod]\r\nREMOTEIP=10.0.0.1\r\nNOTE=a\r\nNOTE.2=b\r\n[MM]\r\nM=a\r\n");
        QCOMPARE(readIniText(QStringLiteral("CommMethod"), QStringLiteral("Note"), path()),
                 QStringLiteral("a\r\nb"));
    }

    // A write changes the bytes of the line it writes and of no other; the lines it adds take the
    // file's first line end.
    void writeChangesOnlyItsOwnLine_data() {
        // Each row writes the value 1 under key b or another key in section s, then compares the
        // whole file with the expected bytes.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("expected");
        // The last line ends in CRs but no LF, so an LF is added to finish it before B=1; the
        // file's first line end is LF.
        QTest::newRow("lone CR at the end, key added")
            << QByteArray("[s]\na=x\r\r") << "b" << QByteArray("[s]\na=x\r\r\nB=1\n");
        // Replacing b=0 leaves the CRs after a=x as they were.
        QTest::newRow("lone CR at the end, replaced")
            << QByteArray("[s]\nb=0\na=x\r\r") << "b" << QByteArray("[s]\nB=1\na=x\r\r");
        // b's line ends in LF while the first line end is CRLF; the replaced line keeps its own
        // LF.
        QTest::newRow("mixed ends, replaced") << QByteArray("[s]\r\nb=0\na=1\r\n[t]\nc=3\n") << "b"
                                              << QByteArray("[s]\r\nB=1\na=1\r\n[t]\nc=3\n");
        // The added B takes CRLF, the first line end, although its neighbours end in LF.
        QTest::newRow("mixed ends, added")
            << QByteArray("[s]\r\na=1\n[t]\nc=3\n") << "b" << QByteArray("[s]\r\na=1\nB=1\r\n[t]\nc=3\n");
        // With no final line end, an LF is added before the new line.
        QTest::newRow("no line end at the end, added")
            << QByteArray("[s]\na=1") << "b" << QByteArray("[s]\na=1\nB=1\n");
        // Replacing the last line adds no line end to it.
        QTest::newRow("no line end at the end, replaced")
            << QByteArray("[s]\nb=0") << "b" << QByteArray("[s]\nB=1");
        // The first line end is CRLF, so an LF completes the lone CR and the new section and key
        // end in CRLF.
        QTest::newRow("section added after a lone CR")
            << QByteArray("[t]\r\nc=\r") << "b" << QByteArray("[t]\r\nc=\r\n[s]\r\nB=1\r\n");
    }
    void writeChangesOnlyItsOwnLine() {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QByteArray, expected);
        put(file);
        // a's value before and after the write must match, so the write cannot change how a
        // neighbouring line reads.
        const QString before = ReadIni(QStringLiteral("s"), QStringLiteral("a"), path());
        QVERIFY(WriteIni(QStringLiteral("s"), key, QStringLiteral("1"), path()));
        QCOMPARE(content(), expected);
        QCOMPARE(ReadIni(QStringLiteral("s"), QStringLiteral("a"), path()), before);
        QCOMPARE(ReadIni(QStringLiteral("s"), key, path()), QStringLiteral("1"));
    }

    // A write that fails returns false and tells the failure handler the path and the reason.
    void failedWriteIsReported_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("a folder that cannot be made") << "no folder";
    }
    void failedWriteIsReported() {
        QFETCH(QString, way);
        QString target = path();
        // A directory at the path makes the write fail; in the other row a plain file stands where
        // folder sub should be.
        if (way == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target));
        } else {
            put("a file where the folder should be");
            target = path() + QStringLiteral("/sub/data.ini");
        }
        QStringList told;
        // Each of the two writes below reports once, so four entries are expected: path and
        // description twice.
        setIniWriteFailureHandler(
            [&](const QString& file, const QString& description) { told << file << description; });
        QVERIFY(!WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), target));
        QVERIFY(!writeIniText(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v\nw"), target));
        setIniWriteFailureHandler({});
        QCOMPARE(told.size(), 4);
        QCOMPARE(told[0], target);
        // The description must name the path and carry more than 20 further characters of reason.
        QVERIFY2(told[1].contains(target) && told[1].size() > target.size() + 20, qPrintable(told[1]));
        // QFile::remove in init deletes only files, so the directory is removed here.
        if (way == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(target));
    }

    // The largest file read and written: a file one byte larger cannot be read, and a write that
    // would make the file larger fails; either leaves the file as it was, and says why.
    void fileAtTheBound_data() {
        QTest::addColumn<qint64>("size");
        QTest::newRow("at the bound") << MaxIniFileSize;
        QTest::newRow("one byte past it") << MaxIniFileSize + 1;
    }
    void fileAtTheBound() {
        QFETCH(qint64, size);
        // head and tail are the only non-NUL bytes, and the file's length is exactly size.
        const QByteArray head = "[S]\r\nK=v\r\n", tail = "\r\n[T]\r\nJ=w\r\n";
        // Reads only the first head.size() and last tail.size() bytes, so the large file need not
        // be loaded; an open or seek failure gives an empty result.
        const auto ends = [&] {
            QFile f(path());
            if (!f.open(QIODevice::ReadOnly))
                return QByteArray();
            const QByteArray first = f.read(head.size());
            return f.seek(f.size() - tail.size()) ? first + f.read(tail.size()) : QByteArray();
        };
        {
            QFile f(path()); // NULs between head and tail: one long line, stored sparse
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));
            QCOMPARE(f.write(head), head.size());
            QVERIFY(f.seek(size - tail.size()));
            QCOMPARE(f.write(tail), tail.size());
        }
        // A file within the bound reads normally, and one byte past it reads as empty for every
        // key.
        const bool read = size <= MaxIniFileSize;
        QStringList told;
        setIniWriteFailureHandler([&](const QString&, const QString& description) { told << description; });
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()),
                 read ? QStringLiteral("v") : QString());
        QCOMPARE(ReadIni(QStringLiteral("t"), QStringLiteral("j"), path()),
                 read ? QStringLiteral("w") : QString());
        // Changing v to x keeps the size, so this write succeeds exactly when the file could be
        // read.
        QCOMPARE(WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("x"), path()), read);
        // Replacing w with wider adds four bytes, which at the bound passes MaxIniFileSize; past
        // it the file cannot be read, so both rows fail.
        QVERIFY(!WriteIni(QStringLiteral("T"), QStringLiteral("J"), QStringLiteral("wider"), path()));
        setIniWriteFailureHandler({});
        // At the bound only the widening write reports; past it both writes do.
        QCOMPARE(told.size(), read ? 1 : 2);
        // The message states the bound in MB, MaxIniFileSize shifted right by 20.
        const QString bound = QStringLiteral("larger than %1 MB").arg(MaxIniFileSize >> 20);
        for (const QString& description : told)
            QVERIFY2(description.contains(path()) && description.contains(bound), qPrintable(description));
        // Failed writes leave the size as created.
        QCOMPARE(QFileInfo(path()).size(), size);
        // Only the K rewrite within the bound changes any of the checked bytes.
        QCOMPARE(ends(), (read ? QByteArray("[S]\r\nK=x\r\n") : head) + tail);
    }

    // The writes of a batch go out as one replacement that leaves the bytes the same writes one by
    // one leave; inside the batch every read sees the batch's writes, and the file is untouched.
    void batchLeavesTheBytesOfSeparateWrites_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("writes");
        // Writes run in order: "k|C|w|" writes an empty value that a later row entry replaces with
        // 6.
        QTest::newRow("new keys and a new section, LF")
            << true << QByteArray("[A]\nX=1\n\n[B]\nY=2\n")
            << QStringList{"k|A|z|3", "k|C|w|", "k|b|Y|5", "k|A|X|4", "k|C|w|6"};
        QTest::newRow("changed keys, CRLF")
            << true
            << QByteArray("[CommMethod]\r\nREMOTEIP=1.2.3.4\r\nETHERNET=1\r\n[Main]\r\nCLOCKADDR=4\r\n")
            << QStringList{"k|CommMethod|RemoteIP|127.0.0.2", "k|commmethod|ETHERNET|0", "k|Main|ClockAddr|7",
                           "k|MAIN|clockaddr|8", "k|DL|FiveChar1|  ab "};
        QTest::newRow("byte-order mark")
            << true << QByteArray("\xEF\xBB\xBF[CommMethod]\r\nREMOTEIP=127.0.0.2\r\n")
            << QStringList{"k|CommMethod|RemoteIP|10.0.0.1", "k|New|K|v", "t|CommMethod|Note|a\nb"};
        // Neither file exists beforehand, and the batched one must stay missing until its batch
        // ends.
        QTest::newRow("no file yet") << false << QByteArray()
                                     << QStringList{"k|CommMethod|Alarm_Delay|1000",
                                                    "k|CommMethod|MM_Delay|1000", "k|Main|ClockAddr|0"};
        QTest::newRow("empty file") << true << QByteArray() << QStringList{"k|S|K|1", "k|T|J|2"};
        QTest::newRow("only a lone CR: the added lines take CR LF after the first")
            << true << QByteArray("[s]\r") << QStringList{"k|s|b|1", "k|s|a|2", "k|t|d|3"};
        QTest::newRow("no line end at all") << true << QByteArray("[s]") << QStringList{"k|s|b|1", "k|t|a|2"};
        QTest::newRow("mixed line ends")
            << true << QByteArray("[s]\r\na=1\n[t]\nc=3\n") << QStringList{"k|s|b|1", "k|t|d|4", "k|s|a|5"};
        QTest::newRow("texts grow and shrink")
            << true << QByteArray("[MM]\nMESSAGE1=old\nMESSAGE1.2=old\nMESSAGE2=keep\n")
            << QStringList{"t|MM|Message1|one\r\n two\r\n\r\n\"q\"", "k|MM|Message2|changed",
                           "t|MM|Message1|a", "t|MM|Message3|x\ny", "t|MM|Message1|  b  \nc"};
        QTest::newRow("line break cut, high bytes")
            << true << QByteArray("[DL]\r\nFIVECHAR1=Z\xfcrich\r\n")
            << QStringList{QStringLiteral("k|DL|FiveChar2|Gen\u00e8ve"), "k|S|K|safe\n[Evil]\nX=1",
                           "k|DL|FiveChar1|a\rB=2"};
        // Growing and shrinking [A] moves [B] and the lower-case [a] back and forth under pending
        // writes.
        QTest::newRow("sections move as the ones before them grow and shrink")
            << true << QByteArray("[A]\nX=1\n[B]\nY=2\n[a]\nX=3\n")
            << QStringList{"k|B|Y|3", "k|A|X|a longer value",
                           "k|B|Y|4", "t|A|T|a\nb\nc",
                           "k|B|Z|5", "t|A|T|a",
                           "k|A|X|",  "k|B|Y|6",
                           "k|C|K|7", "k|A|W|8",
                           "k|c|K|9"};
        QStringList zones; // a closing of many keys, some of them twice
        // Each of 24 zones adds a title and two TZ keys, Rule values repeat through zone%3, and
        // the final write overwrites Title1.
        for (int zone = 1; zone <= 24; ++zone)
            zones << QStringLiteral("k|DL|Title%1|zone %1").arg(zone)
                  << QStringLiteral("k|TZ|Offset%1|-5").arg(zone)
                  << QStringLiteral("k|TZ|Rule%1|%1").arg(zone % 3);
        zones << QStringLiteral("k|DL|Title1|again");
        QTest::newRow("many keys") << true << QByteArray("[Main]\r\nCLOCKADDR=4\r\n[TZ]\r\nOFFSET3=+1\r\n")
                                   << zones;
    }
    void batchLeavesTheBytesOfSeparateWrites() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, writes);
        // The same writes go to separate.ini one at a time and to batched.ini inside one IniBatch.
        const QString separate = dir.path() + QStringLiteral("/separate.ini");
        const QString batched = dir.path() + QStringLiteral("/batched.ini");
        QFile::remove(separate);
        QFile::remove(batched);
        if (exists) {
            putAt(separate, file);
            putAt(batched, file);
        }
        FileEvents events(batched);
        QVERIFY(events.isWatching());
        {
            const IniBatch batch(batched);
            // After each write, every earlier write must read back alike from both files, so reads
            // inside the batch see its pending writes.
            for (qsizetype i = 0; i < writes.size(); ++i) {
                QVERIFY(write(writes[i], separate));
                QVERIFY(write(writes[i], batched));
                for (qsizetype earlier = 0; earlier <= i; ++earlier)
                    QCOMPARE(readBack(writes[earlier], batched), readBack(writes[earlier], separate));
            }
            QCOMPARE(readBack(writes.front(), batched), readBack(writes.front(), separate));
            // While the batch is open the file stays as it was: it exists only if it existed, its
            // bytes are the originals and nothing was replaced.
            QCOMPARE(QFile::exists(batched), exists);
            QCOMPARE(bytesOf(batched), file);
            QCOMPARE(events.take().replacements, 0);
        }
        // Leaving the scope ends the batch, which replaces the file exactly once.
        QCOMPARE(events.take().replacements, 1);
        QCOMPARE(bytesOf(batched), bytesOf(separate));
    }

    // The file is read once as the batch opens, however many reads follow; outside a batch every
    // read reads the file as it stands.
    void batchReadsTheFileOnce() {
        put("[S]\nK=1\n");
        // Created after put, so only openings by the batch and the reads are counted.
        FileEvents events(path());
        {
            const IniBatch batch(path());
            // Opening the batch reads the file once.
            QCOMPARE(events.take().openings, 1);
            for (int i = 0; i < 20; ++i)
                QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QStringLiteral("1"));
            QCOMPARE(readIniText(QStringLiteral("S"), QStringLiteral("K"), path()), QStringLiteral("1"));
            QCOMPARE(events.take().openings, 0);
        }
        QCOMPARE(events.take().openings, 0); // nothing written, nothing read again
        // Without a batch, each read sees the latest bytes: 2, then 3.
        put("[S]\nK=2\n");
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QStringLiteral("2"));
        put("[S]\nK=3\n");
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QStringLiteral("3"));
    }

    // Batches nest: the writes go out when the outermost ends.
    void nestedBatchesWriteAtTheOutermostEnd() {
        put("[S]\nK=1\n");
        {
            const IniBatch outer(path());
            {
                const IniBatch inner(path());
                WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"), path());
            }
            // The inner batch has ended but the outer one is open, so the file still holds K=1
            // while reads see 2.
            QCOMPARE(content(), QByteArray("[S]\nK=1\n"));
            QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("K"), path()), QStringLiteral("2"));
            WriteIni(QStringLiteral("S"), QStringLiteral("J"), QStringLiteral("3"), path());
        }
        // Both writes land together: K is replaced in place and J is added after it.
        QCOMPARE(content(), QByteArray("[S]\nK=2\nJ=3\n"));
    }

    // Someone else's change to the file during a batch is kept: the batch's writes are applied to
    // the file as it stands when the batch ends.
    void changeMadeDuringABatchIsKept() {
        put("[S]\r\nK=1\r\n");
        {
            const IniBatch batch(path());
            WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"), path());
            WriteIni(QStringLiteral("T"), QStringLiteral("J"), QStringLiteral("3"), path());
            // This change by another writer, OTHER=x, is made while the batch still holds its
            // writes.
            put("[S]\r\nK=1\r\nOTHER=x\r\n");
        }
        // K is changed in place, OTHER is kept, and [T] is added with CRLF, the file's first line
        // end.
        QCOMPARE(content(), QByteArray("[S]\r\nK=2\r\nOTHER=x\r\n[T]\r\nJ=3\r\n"));
    }

    // A batch that cannot replace the file says so once, with the path and the reason, and leaves
    // the file as it was.
    void failedBatchIsReportedOnce_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("a folder that cannot be made") << "no folder";
        QTest::newRow("a file that cannot be read") << "unreadable";
    }
    void failedBatchIsReportedOnce() {
        QFETCH(QString, way);
        QString target = path();
        if (way == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target));
        } else if (way == QLatin1String("no folder")) {
            put("a file where the folder should be");
            target = path() + QStringLiteral("/sub/data.ini");
        } else {
            if (geteuid() == 0)
                QSKIP("the super-user reads any file");
            put("[S]\nK=1\n");
            // The owner may write but not read, so the batch cannot read the file it must change.
            QVERIFY(QFile::setPermissions(target, QFileDevice::WriteOwner));
        }
        QStringList told;
        setIniWriteFailureHandler(
            [&](const QString& file, const QString& description) { told << file << description; });
        {
            // Six writes inside one batch; no failure is reported while it is open, hence told is
            // still empty.
            const IniBatch batch(target);
            for (int i = 0; i < 5; ++i)
                WriteIni(QStringLiteral("S"), QStringLiteral("K%1").arg(i), QStringLiteral("v"), target);
            writeIniText(QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("v\nw"), target);
            QVERIFY(told.isEmpty());
        }
        setIniWriteFailureHandler({});
        // One report covers the whole batch: its path and its description.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], target);
        QVERIFY2(told[1].contains(target) && told[1].size() > target.size() + 20, qPrintable(told[1]));
        if (way == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(target));
        if (way == QLatin1String("unreadable")) {
            // Restores read permission so the bytes can be checked as unchanged.
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(content(), QByteArray("[S]\nK=1\n"));
        }
    }

    void failedWriteLeavesTheFileAsItWas() {
        // The original is 107 bytes, and the write adds a 200-character value.
        const QByteArray original("[S]\nK=" + QByteArray(100, 'v') + "\n");
        put(original);
        {
            const FileSizeLimit limit(64); // the write fails part-way
            WriteIni(QStringLiteral("S"), QStringLiteral("Other"), QString(200, QLatin1Char('w')), path());
        }
        // The failed write must leave all original bytes, so a write that stops part-way never
        // replaces the file.
        QCOMPARE(content(), original);
    }

    // data.ini a link to a file not made yet: the write makes the file the link names, and the
    // link stays.
    void linkToAMissingFileIsWrittenThrough_data() {
        QTest::addColumn<bool>("batch");
        QTest::newRow("one write") << false;
        QTest::newRow("a batch") << true;
    }
    void linkToAMissingFileIsWrittenThrough() {
        QFETCH(bool, batch);
        // The link is relative, so it resolves from the link's own folder to real/data.ini, which
        // does not exist yet.
        const QString target = dir.filePath(QStringLiteral("real/data.ini"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real")));
        QFile::remove(target);
        QVERIFY(QFile::link(QStringLiteral("real/data.ini"), path()));
        QStringList told;
        setIniWriteFailureHandler([&](const QString&, const QString& description) { told << description; });
        // In the batch row the write goes out when writes leaves scope at the end of this block.
        if (batch) {
            const IniBatch writes(path());
            WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), path());
        } else {
            WriteIni(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), path());
        }
        setIniWriteFailureHandler({});
        QVERIFY2(told.isEmpty(), qPrintable(told.value(0)));
        // The write goes through the link to its target and does not replace the link with a plain
        // file.
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(bytesOf(target), QByteArray("[S]\nK=v\n"));
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
