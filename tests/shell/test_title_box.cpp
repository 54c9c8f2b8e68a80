// A title box's key releases: one per key whose press it received, none for a release whose press
// went elsewhere.
#include "shell/controls/title_box.h"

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

void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, quint32 scanCode, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TestTitleBox : public QObject {
    Q_OBJECT
  private slots:
    // Steps, one text each: "press K", "release K", "repeat K" (an auto-repeated release and
    // press, a key held down), "press K elsewhere" (to another widget), "focus out"; a number
    // after the key is the keyboard's own code of the key.
    void releasesThatSend_data() {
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
    }
    void releasesThatSend() {
        QFETCH(QStringList, steps);
        QFETCH(int, sends);
        QWidget window;
        auto* box = new TitleBox(5, &window);
        auto* elsewhere = new QWidget(&window);
        QSignalSpy released(box, &TitleBox::keyReleased);
        for (const QString& step : steps) {
            if (step == QLatin1String("focus out")) {
                QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(box, &out);
                continue;
            }
            const QStringList words = step.split(u' ');
            const Qt::Key key = keyNamed(words[1]);
            const bool other = words.size() > 2 && words[2] == QLatin1String("elsewhere");
            const quint32 scanCode = words.size() > 2 && !other ? words[2].toUInt() : 0;
            if (words[0] == QLatin1String("press")) {
                sendKey(other ? elsewhere : box, QEvent::KeyPress, key, scanCode, false);
            } else if (words[0] == QLatin1String("release")) {
                sendKey(box, QEvent::KeyRelease, key, scanCode, false);
            } else {
                sendKey(box, QEvent::KeyRelease, key, scanCode, true);
                sendKey(box, QEvent::KeyPress, key, scanCode, true);
            }
        }
        QCOMPARE(released.count(), sends);
    }
};

QTEST_MAIN(TestTitleBox)
#include "test_title_box.moc"
