/*
 * Builds the alarm editor's open and save dialogs, runs them modally behind the AlarmFileDialogs
 * interface, and adds the File menu whose actions run the editor's commands. alarmFileDialogs()
 * hands out a dialog object set through setAlarmFileDialogs when there is one, and otherwise the
 * program's own Qt one. That Qt object builds a fresh dialog with makeAlarmFileDialog on each
 * call.
 */
#include "alarms/alarm_file_dialogs.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <memory>

QFileDialog* makeAlarmFileDialog(QWidget* owner, bool save, const QString& initialPath) {
    auto* dialog = new QFileDialog(owner, save ? QStringLiteral("Save Alarm File")
                                               : QStringLiteral("Open Existing Alarm File"));
    // Qt's own dialog on every platform: its "*.kwz" also lists ".KWZ" names.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const QString alarmFiles = QStringLiteral("KWZAlarm files (*.kwz)");
    // "*" on Linux: "*.*" would hide the names without a dot.
    dialog->setNameFilters({alarmFiles, QStringLiteral("All Files (*)")});
    // The alarm filter is the one selected when the dialog opens, so the list starts with alarm
    // files only.
    dialog->selectNameFilter(alarmFiles);
    if (!initialPath.isEmpty())
        dialog->setDirectory(QFileInfo(initialPath).absolutePath());
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(QStringLiteral("kwz"));
        // Offered name only: with the default suffix, accepting it unchanged yields "Alarm.kwz".
        dialog->selectFile(QStringLiteral("Alarm"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

namespace {
class QtAlarmFileDialogs : public AlarmFileDialogs {
    static QString run(QWidget* owner, bool save, const QString& initialPath) {
        // The dialog is deleted when run returns. Otherwise each call would leave one more hidden
        // dialog as a child of `owner` until the owner itself is destroyed.
        std::unique_ptr<QFileDialog> dialog(makeAlarmFileDialog(owner, save, initialPath));
        // A cancel, or an accept with nothing selected, gives the empty text that callers take as
        // a cancel.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return {};
        return dialog->selectedFiles().first();
    }

  public:
    QString openExisting(QWidget* owner, const QString& initialPath) override {
        return run(owner, false, initialPath);
    }
    QString saveAs(QWidget* owner, const QString& initialPath) override {
        return run(owner, true, initialPath);
    }
};

// Not owned here: whoever installs it keeps it alive and puts nullptr back before destroying it.
AlarmFileDialogs* installed = nullptr;
} // namespace

AlarmFileDialogs& alarmFileDialogs() {
    // Built on first use and kept for the program's lifetime; it is returned whenever nothing is
    // installed.
    static QtAlarmFileDialogs program;
    return installed ? *installed : program;
}

void setAlarmFileDialogs(AlarmFileDialogs* dialogs) {
    installed = dialogs;
}

QMenu* addAlarmFileMenu(QMenuBar* bar, QObject* context, const AlarmFileCommands& commands) {
    QMenu* menu = bar->addMenu(QStringLiteral("File"));
    menu->setObjectName(QStringLiteral("AlarmMenu"));
    // The menu and its menu-bar action both carry the name, so a lookup by object name finds
    // either one.
    menu->menuAction()->setObjectName(QStringLiteral("AlarmMenu"));
    auto addCommand = [&](const QString& name, const QString& text, const std::function<void()>& run) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        // With `context` as the receiver, the connection ends when `context` is destroyed, so a
        // command never runs after it.
        QObject::connect(action, &QAction::triggered, context, run);
    };
    addCommand(QStringLiteral("mnuNewFile"), QStringLiteral("New Alarm File"), commands.newFile);
    addCommand(QStringLiteral("mnuFileOpen"), QStringLiteral("Open Alarm File"), commands.openFile);
    addCommand(QStringLiteral("mnuFileSave"), QStringLiteral("Save Alarm File as ..."), commands.saveAs);
    return menu;
}
