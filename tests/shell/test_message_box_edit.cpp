#include "shell/controls/message_box_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

class TestMessageBoxEdit : public QObject {
    Q_OBJECT
  private slots:
    void textComesAndGoesWithCrLf_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a\r\nb" << 4;
        QTest::newRow("LF") << "a\nb\n"
                            << "a\r\nb\r\n"
                            << 6;
        QTest::newRow("CR") << "a\rb"
                            << "a\r\nb" << 4;
        QTest::newRow("no break") << "abc"
                                  << "abc" << 3;
        // A stored byte 0xA0 comes back as it went in, not as a blank.
        QTest::newRow("no-break spaces") << "\u00a0a\u00a0\n\u00a0"
                                         << "\u00a0a\u00a0\r\n\u00a0" << 6;
    }
    void textComesAndGoesWithCrLf() {
        QFETCH(QString, given);
        QFETCH(QString, text);
        QFETCH(int, length);
        MessageBoxEdit box(QStringLiteral("Text1"), 1024);
        box.setText(given); // hidden: the box holds it until it shows
        QCOMPARE(box.text(), text);
        QCOMPARE(box.length(), length);
        box.show();
        QCOMPARE(box.text(), text);
        QCOMPARE(box.length(), length);
    }

    void lineBreakKeysCountTwo_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("keyText");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringLiteral("\r");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringLiteral("\r");
        QTest::newRow("Shift+Return")
            << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QStringLiteral("\r");
        // Keys of some layouts and input tools that give a separator character.
        QTest::newRow("line separator")
            << int(Qt::Key_unknown) << int(Qt::NoModifier) << QStringLiteral("\u2028");
        QTest::newRow("paragraph separator")
            << int(Qt::Key_unknown) << int(Qt::NoModifier) << QStringLiteral("\u2029");
        QTest::newRow("next line") << int(Qt::Key_unknown) << int(Qt::NoModifier) << QStringLiteral("\u0085");
    }
    void lineBreakKeysCountTwo() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, keyText);
        MessageBoxEdit box(QStringLiteral("Text1"), 5);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key(key), keyText, Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(&box, QStringLiteral("cd")); // the box is full after "c"
        QCOMPARE(box.text(), QStringLiteral("ab\r\nc"));
        QCOMPARE(box.length(), 5);
        // At one character left, none of them fits.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key(key), keyText, Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(&box, QStringLiteral("e"));
        QCOMPARE(box.text(), QStringLiteral("ab\r\ne"));
    }

    // Laying out a word by words costs its length squared; an overlong one (only a stored text can
    // hold one) is wrapped anywhere, any other text by words as always.
    void overlongWordWrapsAnywhere_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(100);
        QTest::newRow("words") << words << false;
        QTest::newRow("many lines") << QStringLiteral("a line\n").repeated(5000) << false;
        QTest::newRow("a word as long as a box takes") << words + QString(1024, QLatin1Char('W')) << false;
        QTest::newRow("a longer word") << QString(1025, QLatin1Char('W')) << true;
        QTest::newRow("a long word among lines of words")
            << words + QStringLiteral("\n") + QString(20000, QLatin1Char('W')) + QStringLiteral(" end\n") +
                   words
            << true;
        // No break falls between a blank and a closing bracket: one unbroken run all the same.
        QTest::newRow("blanks without a break") << QStringLiteral(" )").repeated(1000) << true;
    }
    void overlongWordWrapsAnywhere() {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        MessageBoxEdit box(QStringLiteral("Text1"), 1024);
        box.show();
        box.setText(QString(2000, QLatin1Char('W'))); // the choice goes with each text put in
        box.setText(text);
        QCOMPARE(box.wordWrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(box.text(), QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    }

    void anOrdinaryMessageBreaksBetweenWords() {
        MessageBoxEdit box(QStringLiteral("Text1"), 1024);
        box.resize(300, 200);
        box.show();
        box.setText(QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(10));
        const QTextBlock block = box.document()->firstBlock();
        QTextLayout* layout = block.layout();
        QVERIFY(layout->lineCount() > 3);
        for (int i = 1; i < layout->lineCount(); ++i)
            QCOMPARE(block.text().at(layout->lineAt(i).textStart() - 1), QLatin1Char(' '));
    }

    void wrapsByWordsAgainOnceTheOverlongWordHasGone() {
        MessageBoxEdit box(QStringLiteral("Text1"), 1024);
        box.show();
        box.setText(QString(3000, QLatin1Char('W')));
        QCOMPARE(box.wordWrapMode(), QTextOption::WrapAnywhere);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Pasted over a selection of a stored text longer than the limit, an overlong word fits.
        box.setText(QStringLiteral("some words ").repeated(300));
        box.selectAll();
        QApplication::clipboard()->setText(QString(2000, QLatin1Char('W')));
        box.paste();
        QCOMPARE(box.text(), QString(2000, QLatin1Char('W')));
        QCOMPARE(box.wordWrapMode(), QTextOption::WrapAnywhere);
    }

    void typingStopsAtTheLimit() {
        MessageBoxEdit box(QStringLiteral("Text1"), 6);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("abcd"));
        QTest::keyClick(&box, Qt::Key_Return); // a line break counts two: 6
        QTest::keyClicks(&box, QStringLiteral("x"));
        QCOMPARE(box.text(), QStringLiteral("abcd\r\n"));
        // With one character left, a line break does not fit; a character does.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, QStringLiteral("e"));
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.text(), QStringLiteral("abcde"));
        // A typed character replaces a selection even at the limit.
        box.selectAll();
        QTest::keyClicks(&box, QStringLiteral("z"));
        QCOMPARE(box.text(), QStringLiteral("z"));
    }

    void pasteKeepsWhatFits() {
        MessageBoxEdit box(QStringLiteral("Text1"), 8);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QApplication::clipboard()->setText(QStringLiteral("12\n3456789"));
        box.paste();
        QCOMPARE(box.text(), QStringLiteral("ab12\r\n34"));
        // Nothing more fits once the box is full.
        box.paste();
        QCOMPARE(box.length(), 8);
    }

    void composedTextIsCut() {
        MessageBoxEdit box(QStringLiteral("Text1"), 3);
        box.show();
        box.setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00e9\u00e8\u00ea\u00eb"));
        QApplication::sendEvent(&box, &commit);
        QCOMPARE(box.text(), QStringLiteral("\u00e9\u00e8\u00ea"));
    }

    // Whatever way text comes in at the end of "abcd" in a box of `limit`: an emoji counts one and
    // goes in whole or not at all; a key's several characters are cut to the room, a line break
    // among them counting two.
    void everyWayKeepsTheLimit_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("length");
        const QString emoji = QStringLiteral("😀");
        for (const char* way : {"key", "paste", "commit"}) {
            QTest::addRow("%s: emoji into the last place", way) << way << 5 << emoji << "abcd" + emoji << 5;
            QTest::addRow("%s: emoji into a full box", way) << way << 4 << emoji << "abcd" << 4;
            QTest::addRow("%s: three emoji into two places", way)
                << way << 6 << emoji + emoji + emoji << "abcd" + emoji + emoji << 6;
            QTest::addRow("%s: a letter and a line separator into two places", way)
                << way << 6 << QStringLiteral("c\u2028") << "abcdc" << 5;
            QTest::addRow("%s: a letter and a line separator into three places", way)
                << way << 7 << QStringLiteral("c\u2028") << "abcdc\r\n"
                << 7;
            // A next-line character is a line break here as in a single-line box, never a '?'.
            QTest::addRow("%s: a next line between letters", way)
                << way << 9 << QStringLiteral("c\u0085d") << "abcdc\r\nd" << 8;
        }
    }
    void everyWayKeepsTheLimit() {
        QFETCH(QString, way);
        QFETCH(int, limit);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QFETCH(int, length);
        MessageBoxEdit box(QStringLiteral("Text1"), limit);
        box.show();
        box.setFocus();
        QTest::keyClicks(&box, QStringLiteral("abcd"));
        if (way == QLatin1String("key")) {
            // As a keyboard delivers it: one key carrying the whole text.
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, given, Qt::NoModifier);
        } else if (way == QLatin1String("paste")) {
            QApplication::clipboard()->setText(given);
            box.paste();
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(given);
            QApplication::sendEvent(&box, &commit);
        }
        QCOMPARE(box.text(), kept);
        QCOMPARE(box.length(), length);
        QCOMPARE(MessageBoxEdit::countedLength(box.text()), length);
    }

    void programTextStaysWholeAndMayOnlyShrink() {
        MessageBoxEdit box(QStringLiteral("Text1"), 4);
        box.show();
        box.setText(QStringLiteral("abcdef"));
        QCOMPARE(box.text(), QStringLiteral("abcdef"));
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, QStringLiteral("g"));
        QCOMPARE(box.text(), QStringLiteral("abcdef"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, QStringLiteral("x")); // shortened, it does not grow back
        QCOMPARE(box.text(), QStringLiteral("abcde"));
    }
};

QTEST_MAIN(TestMessageBoxEdit)
#include "test_message_box_edit.moc"
