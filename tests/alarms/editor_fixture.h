/*
 * Provides the alarm editor tests' rig. AnsweredDialogs installs itself as the editor's file
 * dialogs for its lifetime and hands out queued answers. Free functions write and read files and
 * build record bytes from a fixed template. EditorFixture switches the working folder to the test
 * folder, can seed an alarm file recorded under Alarm/AlarmDir, opens the editor and finds its
 * controls by object name. The operator helpers drive controls with QTest key, mouse and focus
 * events, so the editor's own handlers run.
 */
#pragma once
// What the alarm editor tests share: the screen rig, whose program folder is also the working
// folder (the backup lands there), file dialogs answered by the test, and the operator's steps.
#include "alarms/alarm_editor.h"
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file_dialogs.h"
#include "shell/controls/date_time_picker.h"
#include "support/screen_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

struct AnsweredDialogs : AlarmFileDialogs {
    QStringList openAnswers, saveAnswers; // taken in turn; none left: cancel
    QStringList initialPaths;
    QString openExisting(QWidget*, const QString& initial) override {
        // Every initial path offered is recorded, whether the answer is a file or a cancel. Tests
        // can then check which path each dialog started from.
        initialPaths << initial;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveAs(QWidget*, const QString& initial) override {
        initialPaths << initial;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    // Registration happens in the constructor and is undone in the destructor, so it lasts exactly
    // as long as this object.
    AnsweredDialogs() { setAlarmFileDialogs(this); }
    ~AnsweredDialogs() override { setAlarmFileDialogs(nullptr); }
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as "<missing>". A comparison against expected bytes then
    // fails visibly instead of looking like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // qFatal stops the whole run when the file cannot be opened or the write is short, so no test
    // goes on with a partial seed file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline AlarmFields alarmFields(const QString& title, int hour,
                               const QString& day = QStringLiteral("Monday")) {
    // Every record built here has the same clock IP and minute 30. Records therefore differ only
    // by title, hour and day.
    AlarmFields f = newRecordFields(QStringLiteral("127.0.0.2"));
    f.title = title;
    f.hour = hour;
    f.minute = 30;
    f.day = day;
    return f;
}

inline QByteArray recordBytes(const AlarmFields& f) {
    return recordFromFields(f).bytes();
}

inline QByteArray schedule(std::initializer_list<const char*> titles) {
    QByteArray bytes;
    int hour = 0;
    // Hours start at 1 and rise by one per title. For example, {"a", "b"} gives "a" at 1:30 and
    // "b" at 2:30, both on Monday.
    for (const char* t : titles)
        bytes += recordBytes(alarmFields(QString::fromLatin1(t), ++hour));
    return bytes;
}

class EditorFixture : public ScreenRig {
  public:
    explicit EditorFixture(const QByteArray& alarmFile = {},
                           const QString& name = QStringLiteral("alarms.kwz"),
                           Switches switches = Switches::Ethernet)
        : ScreenRig(switches), m_previousDir(QDir::currentPath()) {
        // The working folder is switched before the path is built and before any screen opens, so
        // a backup written to the working folder lands in the test folder.
        QDir::setCurrent(folder.path());
        path = folder.path() + QStringLiteral("/") + name;
        // A null array (the default argument) writes no file and no AlarmDir entry. An empty but
        // non-null array writes an empty file and records its path.
        if (!alarmFile.isNull()) {
            putFile(path, alarmFile);
            folder.write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), path);
        }
    }
    ~EditorFixture() {
        // The screen is closed before it is reset, so its closing work runs while the working
        // folder is still the test folder.
        if (screen && !screen->isClosed())
            screen->closeScreen();
        screen.reset();
        QDir::setCurrent(m_previousDir);
    }

    AlarmEditor& open() {
        AlarmEditor* editor = ScreenRig::open<AlarmEditor>();
        // An inactive window only produces a warning, so the test goes on.
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
        return *editor;
    }
    QLineEdit* title() const { return child<QLineEdit>(QStringLiteral("txtCap(0)")); }
    QLineEdit* clockIP() const { return child<QLineEdit>(QStringLiteral("ClockIP")); }
    QComboBox* box(const char* name) const { return child<QComboBox>(QString::fromLatin1(name)); }
    QCheckBox* channel(int n) const { return child<QCheckBox>(QStringLiteral("ChannelCheck%1").arg(n)); }
    DateTimePicker* time() const { return child<DateTimePicker>(QStringLiteral("AlarmTime")); }
    QPushButton* button(const char* name) const { return child<QPushButton>(QString::fromLatin1(name)); }
    QString navText() const { return child<QLineEdit>(QStringLiteral("txtNav"))->text(); }
    QListWidget* list(const char* name) const { return child<QListWidget>(QString::fromLatin1(name)); }
    QString backup() const { return folder.path() + QStringLiteral("/KWZAlarm.bak"); }

    // The navigator acts on the mouse press.
    void pressNav(int index) {
        auto* b = child<QToolButton>(QStringLiteral("cmdNav(%1)").arg(index));
        // The release follows the press so the button is not left held down.
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    }
    QString navStates() const {
        QString s;
        // Each of the four navigator buttons gives one character. For example, "0110" means only
        // buttons 1 and 2 are enabled.
        for (int i = 0; i < 4; ++i)
            s += child<QToolButton>(QStringLiteral("cmdNav(%1)").arg(i))->isEnabled() ? QLatin1Char('1')
                                                                                      : QLatin1Char('0');
        return s;
    }
    // The operator types into a box, replacing its text.
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        // Selecting all first makes the key clicks replace the text rather than insert at the
        // cursor. For a combo box, the text lives in its line edit.
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->lineEdit()->selectAll();
        QTest::keyClicks(box, text);
    }
    // The operator leaves the focused control for another one (the clock address list, which
    // writes nothing when it takes the focus).
    void leave() {
        QWidget* other = box("ClockAddress1");
        // When the address list already has the focus, the title box takes it instead, so the
        // focus leaves the current control either way.
        if (QApplication::focusWidget() == other)
            other = title();
        other->setFocus(Qt::TabFocusReason);
    }
    // The operator chooses a list entry with the keyboard.
    static void choose(QComboBox* box, const QString& item) {
        // findText gives -1 for a missing item. That case takes the Up branch and ends on entry 0.
        const int index = box->findText(item);
        box->setFocus(Qt::MouseFocusReason);
        {
            const QSignalBlocker quiet(box);
            // The starting index is set with signals blocked, so only the key click reports a
            // change. For index 3 the box starts at 2 and Down moves it to 3. For index 0 it
            // starts at 1 and Up moves it to 0.
            box->setCurrentIndex(index > 0 ? index - 1 : 1);
        }
        QTest::keyClick(box, index > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    // The dialogs are a member, so they are registered when the fixture is built, before any
    // screen opens.
    AnsweredDialogs dialogs;
    QString path;

  private:
    QString m_previousDir;
};
