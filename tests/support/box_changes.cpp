/*
 * Changes a QLineEdit without a key press reaching it, by one of several named ways: a dead key
 * with its commit, an input-method commit, a context-menu Paste, Cut, Delete or Undo, or a drag
 * and drop. changeWithoutAKey picks the way by its name, boxChangeWays lists the names, and
 * changeAndExitInTheNextPause sets a rig's pause callback that makes one such change and then
 * clicks cmdOK.
 */
#include "support/box_changes.h"

#include "support/screen_driver.h"
#include "support/screen_rig.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <memory>

namespace {

// sendEvent delivers synchronously, so the box has handled the event before the next step runs.
void send(QLineEdit* box, QEvent& event) {
    QApplication::sendEvent(box, &event);
}

// An input-method event that carries only a commit string inserts that text without any key event.
void commit(QLineEdit* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    send(box, event);
}

// Triggers the context menu's item `caption` (without its accelerator and shortcut).
bool menuItem(QLineEdit* box, const QString& caption) {
    // The menu is never shown; its actions are triggered directly, and the unique_ptr deletes the
    // menu on every return.
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        // A caption such as "&Paste\tCtrl+V" is cut at the tab and stripped of its ampersand,
        // which leaves "Paste".
        if (action->text().section(u'\t', 0, 0).remove(u'&') != caption)
            continue;
        // A disabled item, such as Undo with nothing to undo, returns false so that the caller's
        // check fails instead of passing without a change.
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    return false;
}

} // namespace

QStringList boxChangeWays() {
    return {QStringLiteral("dead key"), QStringLiteral("commit"), QStringLiteral("paste"),
            QStringLiteral("cut"),      QStringLiteral("delete"), QStringLiteral("undo"),
            QStringLiteral("drop")};
}

bool changeWithoutAKey(QLineEdit* box, const QString& way) {
    // Only the two releases reach the box, and the text arrives through the commit between them.
    if (way == QLatin1String("dead key")) {
        QKeyEvent deadRelease(QEvent::KeyRelease, Qt::Key_Dead_Acute, Qt::NoModifier, QString());
        send(box, deadRelease);
        commit(box, QStringLiteral("é"));
        QKeyEvent letterRelease(QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
        send(box, letterRelease);
        return true;
    }
    if (way == QLatin1String("commit")) {
        commit(box, QStringLiteral("é"));
        return true;
    }
    if (way == QLatin1String("paste")) {
        QApplication::clipboard()->setText(QStringLiteral("xy"));
        return menuItem(box, QStringLiteral("Paste"));
    }
    if (way == QLatin1String("cut") || way == QLatin1String("delete")) {
        // Everything is selected first so that Cut and Delete have something to act on; in an
        // empty box they stay disabled and the call returns false.
        box->selectAll();
        return menuItem(box, way == QLatin1String("cut") ? QStringLiteral("Cut") : QStringLiteral("Delete"));
    }
    if (way == QLatin1String("undo"))
        return menuItem(box, QStringLiteral("Undo"));
    if (way == QLatin1String("drop")) {
        // As a drag brings it: it enters the box, which takes it, and is dropped there.
        QMimeData data;
        data.setText(QStringLiteral("zw"));
        const QPoint end(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        send(box, enter);
        // A box that refuses the drag enter would also refuse the drop, so this stops early with
        // false.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        send(box, drop);
        return drop.isAccepted();
    }
    // An unknown name aborts the run instead of letting a misspelt test row pass.
    qFatal("no way of changing a box called %s", qPrintable(way));
}

void changeAndExitInTheNextPause(ScreenRig& rig, QLineEdit* box, const QString& way) {
    // The shared flag is seen by every copy of the callback, so only the first pause makes the
    // change and clicks cmdOK.
    auto acted = std::make_shared<bool>(false);
    // The rig is captured by reference, so it must outlive any pause that calls this callback.
    rig.duringPause = [&rig, box, way, acted](int, int) {
        if (*acted)
            return;
        *acted = true;
        QVERIFY(changeWithoutAKey(box, way));
        clickChild(rig.screen.get(), QStringLiteral("cmdOK"));
    };
}
