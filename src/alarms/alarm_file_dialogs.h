#pragma once
#include <QString>
#include <functional>

class QFileDialog;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

// The two file dialogs of the alarm schedule editor, behind one small interface so that tests
// answer them without a modal dialog.
class AlarmFileDialogs {
  public:
    virtual ~AlarmFileDialogs() = default;
    // The full path of the chosen file, or the empty text when the operator cancels.
    virtual QString openExisting(QWidget* owner, const QString& initialPath) = 0;
    virtual QString saveAs(QWidget* owner, const QString& initialPath) = 0;
};

AlarmFileDialogs& alarmFileDialogs();
void setAlarmFileDialogs(AlarmFileDialogs* dialogs); // nullptr: the program's own dialogs

// The dialog as the program shows it: "Open Existing Alarm File" (an existing file) or "Save
// Alarm File" (offered name "Alarm", extension "kwz" added to a name without one, replacing a
// file only after a question), alarm files listed first, starting in the open file's folder.
QFileDialog* makeAlarmFileDialog(QWidget* owner, bool save, const QString& initialPath);

// The editor's File menu ("AlarmMenu"): "New Alarm File" (mnuNewFile), "Open Alarm File"
// (mnuFileOpen) and "Save Alarm File as ..." (mnuFileSave), each running its command with
// `context` alive.
struct AlarmFileCommands {
    std::function<void()> newFile, openFile, saveAs;
};
QMenu* addAlarmFileMenu(QMenuBar* bar, QObject* context, const AlarmFileCommands& commands);
