// Bytes and characters through code page 1252: a table of characters a Windows system sends as
// one byte, every byte and every character against the system's own windows-1252 codec, and
// upper-casing against the library's capitals kept within the code page.
#include "platform/code_page_1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

// Every UTF-16 unit, in order (a lone surrogate is a character with no byte like any other).
QString everyUnit() {
    QString all(0x10000, Qt::Uninitialized);
    for (int u = 0; u < 0x10000; ++u)
        all[u] = QChar(char16_t(u));
    return all;
}

bool unassigned(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The character of each byte by the library (the five unassigned bytes by their rule).
QString libraryTable() {
    QString table;
    for (int b = 0; b < 256; ++b) {
        QStringDecoder decoder("windows-1252");
        const QString c = decoder.decode(QByteArray(1, char(b)));
        table += unassigned(b) || decoder.hasError() || c.size() != 1 ? QChar(char16_t(b)) : c[0];
    }
    return table;
}

} // namespace

class CodePageTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY2(QStringDecoder("windows-1252").isValid() && QStringEncoder("windows-1252").isValid(),
                 "Qt offers no windows-1252 codec here (built without ICU)");
    }

    void charactersAndBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readsBack"); // the bytes read as the text
        QTest::newRow("ASCII") << QStringLiteral("Az09 ~") << QByteArray("Az09 ~") << true;
        QTest::newRow("quotes") << QStringLiteral("“‘’”„‚") << QByteArray("\x93\x91\x92\x94\x84\x82") << true;
        QTest::newRow("dashes, ellipsis, bullet")
            << QStringLiteral("–—…•") << QByteArray("\x96\x97\x85\x95") << true;
        QTest::newRow("euro, trade mark, per mille")
            << QStringLiteral("€™‰") << QByteArray("\x80\x99\x89") << true;
        QTest::newRow("daggers, modifier letters")
            << QStringLiteral("†‡ˆ˜ƒ") << QByteArray("\x86\x87\x88\x98\x83") << true;
        QTest::newRow("angle quotes") << QStringLiteral("‹›") << QByteArray("\x8B\x9B") << true;
        QTest::newRow("S, OE, Z with caron, Y diaeresis")
            << QStringLiteral("ŠšŒœŽžŸ") << QByteArray("\x8A\x9A\x8C\x9C\x8E\x9E\x9F") << true;
        QTest::newRow("unassigned bytes")
            << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QByteArray("\x81\x8D\x8F\x90\x9D") << true;
        QTest::newRow("Latin-1 half")
            << QStringLiteral("\u00A0é×ÿ") << QByteArray("\xA0\xE9\xD7\xFF") << true;
        QTest::newRow("control characters with no byte")
            << QStringLiteral("\u0080\u009F") << QByteArray("??") << false;
        QTest::newRow("beyond the code page") << QStringLiteral("Ā一") << QByteArray("??") << false;
        // A character is a code point: one outside the basic plane is one '?', as is a lone half.
        QTest::newRow("outside the basic plane") << QStringLiteral("a😀") << QByteArray("a?") << false;
        QTest::newRow("rare ideograph, emoji, letter")
            << QStringLiteral("\U00020000😀z") << QByteArray("??z") << false;
        QTest::newRow("lone high surrogate")
            << QStringLiteral("a\xD83D") + u'b' << QByteArray("a?b") << false;
        QTest::newRow("lone low surrogate") << QString(u'\xDE00') + u'b' << QByteArray("?b") << false;
        QTest::newRow("two highs, then a pair")
            << QStringLiteral("\xD83D\xD83D\xDE00") << QByteArray("??") << false;
    }

    // Counting and cutting by characters, against the library's code points (a lone surrogate is
    // one there too).
    void charactersAgainstTheLibrary_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("abc");
        QTest::newRow("emoji between letters") << QStringLiteral("a😀b😁");
        // A low half, a letter, a high half (a hex escape would swallow the letter).
        QTest::newRow("lone halves") << QString(QChar(0xDE00)) + u'a' + QChar(0xD83D);
        QTest::newRow("high before a pair") << QStringLiteral("\xD83D\xD83D\xDE00x");
    }
    void charactersAgainstTheLibrary() {
        QFETCH(QString, text);
        const QList<uint> points = text.toUcs4();
        QCOMPARE(characterCount(text), points.size());
        QCOMPARE(toBytes(text).size(), points.size());
        for (qsizetype n = 0; n <= points.size() + 1; ++n) {
            const qsizetype units = unitsOfCharacters(text, n);
            QCOMPARE(text.left(units).toUcs4(), points.first(std::min(n, points.size())));
            QCOMPARE(firstCharacters(text, n), text.left(units));
            QCOMPARE(lastCharacters(text, n).toUcs4(), points.last(std::min(n, points.size())));
        }
        QCOMPARE(asSent(text).size(), points.size());
    }
    void charactersAndBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readsBack);
        QCOMPARE(toBytes(text).toHex(' '), bytes.toHex(' '));
        if (readsBack)
            QCOMPARE(fromBytes(bytes), text);
    }

    // The 251 assigned bytes read as the library reads them, and write back; the unassigned five
    // stand for the control characters of their number.
    void everyByteAgainstTheLibrary() {
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString c = fromBytes(byte);
            QCOMPARE(c.size(), 1);
            if (unassigned(b)) {
                QCOMPARE(c[0].unicode(), char16_t(b));
            } else {
                QStringDecoder decoder("windows-1252");
                QCOMPARE(c, decoder.decode(byte));
                QVERIFY(!decoder.hasError());
                QStringEncoder encoder("windows-1252");
                QCOMPARE(QByteArray(encoder.encode(c)).toHex(), byte.toHex());
            }
            QCOMPARE(toBytes(c).toHex(), byte.toHex());
        }
    }

    // Every byte as received text is shown as one character that is no control character: a byte
    // below 20 as its control picture, 7F as the delete picture, the five unassigned bytes as the
    // replacement mark, every other byte as it reads.
    void everyByteAsShown() {
        for (int b = 0; b < 256; ++b) {
            const QString read = fromBytes(QByteArray(1, char(b)));
            const QString shown = shownText(read);
            QCOMPARE(shown.size(), 1);
            QVERIFY(!isControlCharacter(shown[0]));
            QCOMPARE(isControlCharacter(read[0]), b < 0x20 || b == 0x7F || unassigned(b));
            const char16_t expected = b < 0x20        ? char16_t(0x2400 + b)
                                      : b == 0x7F     ? char16_t(0x2421)
                                      : unassigned(b) ? char16_t(0xFFFD)
                                                      : read[0].unicode();
            QCOMPARE(shown[0].unicode(), expected);
        }
        const QString line = QStringLiteral("A\nIP: 10.9.9.9\r\t") + QChar(0) + QStringLiteral("é€😀");
        QCOMPARE(shownText(line), QStringLiteral("A\u240AIP: 10.9.9.9\u240D\u2409\u2400é€😀"));
    }

    // Every character: its byte from the library's table, '?' where the table has none.
    void everyCharacterAgainstTheLibrary() {
        const QString table = libraryTable();
        const QString all = everyUnit();
        // Each unit alone: a high one followed by a low one would make one character of the two.
        QByteArray bytes;
        for (QChar unit : all)
            bytes += toBytes(QString(unit));
        QCOMPARE(bytes.size(), all.size());
        for (int u = 0; u < all.size(); ++u) {
            const qsizetype b = table.indexOf(all[u]);
            const char expected = b >= 0 ? char(b) : '?';
            if (bytes[u] != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 went out as %2, not %3")
                                     .arg(u, 4, 16, QLatin1Char('0'))
                                     .arg(uchar(bytes[u]), 2, 16, QLatin1Char('0'))
                                     .arg(uchar(expected), 2, 16, QLatin1Char('0'))));
        }
    }

    void capitals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ASCII and Latin-1") << QStringLiteral("az éà1") << QStringLiteral("AZ ÉÀ1");
        QTest::newRow("capitals within the code page") << QStringLiteral("šœžÿ") << QStringLiteral("ŠŒŽŸ");
        QTest::newRow("capital is no single character") << QStringLiteral("ß") << QStringLiteral("ß");
        QTest::newRow("capital has no byte") << QStringLiteral("µā") << QStringLiteral("µā");
        QTest::newRow("no capitals") << QStringLiteral("€“–…") << QStringLiteral("€“–…");
    }
    void capitals() {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(upperOneToOne(text), upper);
    }

    // Every character: its library capital where that capital has a byte, else itself.
    void everyCapitalAgainstTheLibrary() {
        const QString table = libraryTable();
        const QString all = everyUnit();
        const QString upper = upperOneToOne(all);
        QCOMPARE(upper.size(), all.size());
        for (int u = 0; u < all.size(); ++u) {
            const QChar capital = all[u].toUpper();
            const QChar expected = table.contains(capital) ? capital : all[u];
            if (upper[u] != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 became U+%2, not U+%3")
                                     .arg(u, 4, 16, QLatin1Char('0'))
                                     .arg(upper[u].unicode(), 4, 16, QLatin1Char('0'))
                                     .arg(expected.unicode(), 4, 16, QLatin1Char('0'))));
        }
    }

    // Names compared without regard to case, each byte read as the code page reads it, as the
    // library compares the texts.
    void namesIgnoringCaseAgainstTheLibrary() {
        const QString table = libraryTable();
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                const QByteArray name = QByteArray("k") + char(a);
                const QString other = QStringLiteral("K") + table[b];
                const bool same = QString(table[a]).compare(QString(table[b]), Qt::CaseInsensitive) == 0;
                if (sameNameIgnoringCase(name, other) != same)
                    QFAIL(qPrintable(QStringLiteral("byte %1 against the character of byte %2")
                                         .arg(a, 2, 16)
                                         .arg(b, 2, 16)));
            }
        QVERIFY(!sameNameIgnoringCase("ab", QStringLiteral("a")));
        QVERIFY(!sameNameIgnoringCase("a", QStringLiteral("ab")));
    }
};

QTEST_GUILESS_MAIN(CodePageTest)
#include "test_code_page.moc"
