#include "shell/controls/message_box_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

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
    }
    void textComesAndGoesWithCrLf() {
        QFETCH(QString, given);
        QFETCH(QString, text);
        QFETCH(int, length);
        MessageBoxEdit box(QStringLiteral("Text1"), 1024);
        box.setText(given);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.length(), length);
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
