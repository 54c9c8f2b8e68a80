// What a single-line box lets in, through a real line edit: a key carrying an emoji or several
// characters (as a keyboard or an input tool delivers it, not split as QTest::keyClicks splits it),
// a paste through the clipboard, a drop and an input-method commit.
#include "shell/controls/typing_limit.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace {

enum class Way { Key, Paste, Drop, Commit };

// `text` put into `box` at its caret (a drop: at its end) the way the operator would.
void putIn(QLineEdit* box, Way way, const QString& text) {
    switch (way) {
    case Way::Key: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
        break;
    }
    case Way::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    case Way::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    }
}

const QString Emoji = QStringLiteral("😀");

} // namespace

Q_DECLARE_METATYPE(Way)

class TestLineBoxInput : public QObject {
    Q_OBJECT
  private slots:
    // Each way in, at the end of "ab" in a box of `limit` (0: none).
    void waysIn_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        const QList<std::pair<const char*, Way>> ways{
            {"key", Way::Key}, {"paste", Way::Paste}, {"drop", Way::Drop}, {"commit", Way::Commit}};
        for (const auto& [name, way] : ways) {
            // A pair goes in whole or not at all, and counts one.
            QTest::addRow("%s: emoji into the last place", name) << way << 3 << Emoji << "ab" + Emoji;
            QTest::addRow("%s: emoji into a full box", name) << way << 2 << Emoji << "ab";
            QTest::addRow("%s: emoji and a letter into one place", name)
                << way << 3 << Emoji + u'c' << "ab" + Emoji;
            QTest::addRow("%s: two emoji into one place", name) << way << 3 << Emoji + Emoji << "ab" + Emoji;
            QTest::addRow("%s: several characters cut to the room", name) << way << 4 << "cdef"
                                                                          << "abcd";
            // The first line only, whatever ends it.
            QTest::addRow("%s: line feed", name) << way << 0 << "c\nbcdefg"
                                                 << "abc";
            QTest::addRow("%s: carriage return", name) << way << 0 << "c\r\nd"
                                                       << "abc";
            QTest::addRow("%s: line separator", name) << way << 0 << QStringLiteral("c\u2028d") << "abc";
            QTest::addRow("%s: paragraph separator", name) << way << 0 << QStringLiteral("c\u2029d") << "abc";
            QTest::addRow("%s: next line", name) << way << 0 << QStringLiteral("c\u0085d") << "abc";
            QTest::addRow("%s: starts with a line break", name) << way << 0 << "\n7"
                                                                << "ab";
            // No other control character.
            QTest::addRow("%s: control characters", name)
                << way << 0 << QStringLiteral("c\u0001\t\u007f\u0081\u008d\u008f\u0090\u009d\u009fd")
                << "abcd";
            // A key whose first character is no printable one gives nothing, as in every line edit.
            const bool key = way == Way::Key;
            QTest::addRow("%s: control characters take no room", name)
                << way << 3 << QStringLiteral("\u0001\u0090c") << (key ? "ab" : "abc");
            // A lone half is one character ('?' as it goes out).
            QTest::addRow("%s: lone high surrogate", name)
                << way << 3 << QString(u'\xD83D') << (key ? "ab" : "ab" + QString(u'\xD83D'));
        }
    }
    void waysIn() {
        QFETCH(Way, way);
        QFETCH(int, limit);
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QWidget screen;
        auto* box = new QLineEdit(&screen);
        if (limit)
            limitTypedLength(box, limit);
        guardLineBoxes(&screen);
        screen.show();
        box->setFocus();
        box->setText(QStringLiteral("ab"));
        putIn(box, way, given);
        QCOMPARE(box->text(), kept);
        QCOMPARE(box->cursorPosition(), kept.size());
    }

    // An edit in the middle keeps what stood after the caret, and cuts what comes in at a
    // character boundary; selected text makes room.
    void inTheMiddle() {
        QWidget screen;
        auto* box = new QLineEdit(&screen);
        limitTypedLength(box, 5);
        guardLineBoxes(&screen);
        screen.show();
        box->setText(QStringLiteral("a") + Emoji + QStringLiteral("b"));
        box->setCursorPosition(1);
        putIn(box, Way::Paste, Emoji + Emoji + Emoji);
        QCOMPARE(box->text(), QStringLiteral("a") + Emoji + Emoji + Emoji + QStringLiteral("b"));
        box->setSelection(1, 4); // two emoji
        putIn(box, Way::Key, QStringLiteral("xyz\n"));
        QCOMPARE(box->text(), QStringLiteral("axy") + Emoji + QStringLiteral("b"));
    }

    // Text the program puts in stays as given (stored bytes 81, 8D, 8F, 90, 9D and a longer text
    // too): it can then be shortened, not grown, and the operator's control characters still stay out.
    void programTextStaysAsGiven() {
        QWidget screen;
        auto* box = new QLineEdit(&screen);
        limitTypedLength(box, 3);
        guardLineBoxes(&screen);
        screen.show();
        const QString stored = QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        box->setText(stored);
        QCOMPARE(box->text(), stored);
        putIn(box, Way::Key, QStringLiteral("x"));
        QCOMPARE(box->text(), stored);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), stored.left(3));
        putIn(box, Way::Paste, QStringLiteral("\u0090y"));
        QCOMPARE(box->text(), stored.left(3));
    }

    // A maximum length becomes the limit counted in characters; it still cuts the program's text.
    void maximumLengthCountsCharacters() {
        QWidget screen;
        auto* box = new QLineEdit(&screen);
        box->setMaxLength(3);
        guardLineBoxes(&screen);
        screen.show();
        box->setText(QStringLiteral("abcdef"));
        QCOMPARE(box->text(), QStringLiteral("abc"));
        box->setText(QString());
        for (int i = 0; i < 4; ++i)
            putIn(box, Way::Key, Emoji);
        QCOMPARE(box->text(), Emoji + Emoji + Emoji);
        box->setText(QStringLiteral("ab"));
        putIn(box, Way::Commit, Emoji + Emoji);
        QCOMPARE(box->text(), QStringLiteral("ab") + Emoji);
    }

    // Editable lists' boxes are guarded; a picker keeps its own check of its text.
    void whichBoxes() {
        QWidget screen;
        auto* plain = new QLineEdit(&screen);
        auto* picker = new QDateTimeEdit(&screen);
        guardLineBoxes(&screen);
        QVERIFY(qobject_cast<const LineBoxInput*>(plain->validator()));
        const QLineEdit* inner = picker->findChild<QLineEdit*>();
        QVERIFY(inner);
        QVERIFY(!qobject_cast<const LineBoxInput*>(inner->validator()));
    }
};

QTEST_MAIN(TestLineBoxInput)
#include "test_line_box_input.moc"
