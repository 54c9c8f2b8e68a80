// When a title box is due a send: one per key released whose press it received, none for a release
// whose press went elsewhere; once per change the operator makes without a key pressed in it; no
// change twice; nothing for the program's text.
#include "shell/controls/title_box.h"
#include "support/box_changes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

Qt::Key keyNamed(const QString& name) {
    if (name == QLatin1String("enter"))
        return Qt::Key_Return;
    if (name == QLatin1String("shift"))
        return Qt::Key_Shift;
    const QChar c = name.at(0);
    if (c.isLetter())
        return Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
    return Qt::Key(c.unicode()); // digits and punctuation: the Qt key is the character
}

void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, quint32 scanCode, bool autoRepeat,
             const QString& text = QString()) {
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TestTitleBox : public QObject {
    Q_OBJECT
  private slots:
    // Steps, one text each: "press K", "release K", "repeat K" (an auto-repeated release and
    // press, a key held down), "press K elsewhere" (to another widget), "type K" (a press that
    // carries its character into the box), "focus out", "set text T" (the program's), "way W" (a
    // change with no key, as box_changes names them), "loop" (the event loop runs; it also runs
    // after the last step); a number after the key is the keyboard's own code of the key. Keys
    // carry no character unless typed.
    void sends_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("sends");
        QTest::newRow("press and release") << QStringList{"press a", "release a"} << 1;
        QTest::newRow("a release alone") << QStringList{"release enter"} << 0;
        QTest::newRow("pressed in a message box")
            << QStringList{"press enter elsewhere", "release enter"} << 0;
        QTest::newRow("held down: one send, at the release")
            << QStringList{"press a", "repeat a", "repeat a", "release a"} << 1;
        QTest::newRow("the focus left while it was down")
            << QStringList{"press a", "focus out", "release a"} << 0;
        QTest::newRow("another key's release") << QStringList{"press a", "release b"} << 0;
        QTest::newRow("rolled over") << QStringList{"press a", "press b", "release a", "release b"} << 2;
        QTest::newRow("shift let go first: the same key by its code")
            << QStringList{"press shift 50", "press ! 10", "release shift 50", "release 1 10"} << 2;
        QTest::newRow("each release once") << QStringList{"press a", "release a", "release a"} << 1;

        QTest::newRow("typed: the change goes with the release")
            << QStringList{"type a", "loop", "release a"} << 1;
        QTest::newRow("typed, the focus left while it was down: sent as it leaves")
            << QStringList{"type a", "focus out", "loop", "release a"} << 1;
        QTest::newRow("the program's text") << QStringList{"set text abc"} << 0;
        QTest::newRow("a dead key") << QStringList{"way dead key"} << 1;
        QTest::newRow("a commit with no key") << QStringList{"way commit"} << 1;
        QTest::newRow("a paste") << QStringList{"way paste"} << 1;
        QTest::newRow("a cut of the program's text") << QStringList{"set text abc", "way cut"} << 1;
        QTest::newRow("a delete of the program's text") << QStringList{"set text abc", "way delete"} << 1;
        QTest::newRow("an undo of a typed key")
            << QStringList{"type a", "release a", "loop", "way undo"} << 2;
        QTest::newRow("a drop") << QStringList{"way drop"} << 1;
        QTest::newRow("two changes in one turn of the loop: one send")
            << QStringList{"way paste", "way drop"} << 1;
        QTest::newRow("a change that a release sends before its turn: once")
            << QStringList{"press a", "way commit", "release a"} << 1;
        QTest::newRow("a commit while a key is held: its release sends again")
            << QStringList{"press shift", "way commit", "loop", "release shift"} << 2;
    }
    void sends() {
        QFETCH(QStringList, steps);
        QFETCH(int, sends);
        QWidget window;
        auto* box = new TitleBox(5, &window);
        auto* elsewhere = new QWidget(&window);
        QSignalSpy due(box, &TitleBox::sendDue);
        for (const QString& step : steps) {
            if (step == QLatin1String("focus out")) {
                QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(box, &out);
                continue;
            }
            if (step == QLatin1String("loop")) {
                QCoreApplication::processEvents();
                continue;
            }
            if (step.startsWith(QLatin1String("way "))) {
                QVERIFY2(changeWithoutAKey(box, step.mid(4)), qPrintable(step));
                continue;
            }
            if (step.startsWith(QLatin1String("set text "))) {
                box->setText(step.mid(9));
                continue;
            }
            const QStringList words = step.split(u' ');
            const Qt::Key key = keyNamed(words[1]);
            const bool other = words.size() > 2 && words[2] == QLatin1String("elsewhere");
            const quint32 scanCode = words.size() > 2 && !other ? words[2].toUInt() : 0;
            if (words[0] == QLatin1String("type")) {
                sendKey(box, QEvent::KeyPress, key, scanCode, false, words[1]);
            } else if (words[0] == QLatin1String("press")) {
                sendKey(other ? elsewhere : box, QEvent::KeyPress, key, scanCode, false);
            } else if (words[0] == QLatin1String("release")) {
                sendKey(box, QEvent::KeyRelease, key, scanCode, false);
            } else {
                sendKey(box, QEvent::KeyRelease, key, scanCode, true);
                sendKey(box, QEvent::KeyPress, key, scanCode, true);
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(due.count(), sends);
    }
};

QTEST_MAIN(TestTitleBox)
#include "test_title_box.moc"
