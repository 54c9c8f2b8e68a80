#include "alarms/alarm_file_dialogs.h"
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

QFileDialog* makeAlarmFileDialog(QWidget* owner, bool save, const QString& initialPath) {
    auto* dialog = new QFileDialog(owner, save ? QStringLiteral("Save Alarm File") : QStringLiteral("Open Existing Alarm File"));
    // Qt's own dialog on every platform: its "*.kwz" also lists ".KWZ" names.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const QString alarmFiles = QStringLiteral("KWZAlarm files (*.kwz)");
    // "*" on Linux: "*.*" would hide the names without a dot.
    dialog->setNameFilters({alarmFiles, QStringLiteral("All Files (*)")});
    dialog->selectNameFilter(alarmFiles);
    if (!initialPath.isEmpty())
        dialog->setDirectory(QFileInfo(initialPath).absolutePath());
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(QStringLiteral("kwz"));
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
        std::unique_ptr<QFileDialog> dialog(makeAlarmFileDialog(owner, save, initialPath));
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return {};
        return dialog->selectedFiles().first();
    }

public:
    QString openExisting(QWidget* owner, const QString& initialPath) override { return run(owner, false, initialPath); }
    QString saveAs(QWidget* owner, const QString& initialPath) override { return run(owner, true, initialPath); }
};

AlarmFileDialogs* installed = nullptr;
} // namespace

AlarmFileDialogs& alarmFileDialogs() {
    static QtAlarmFileDialogs program;
    return installed ? *installed : program;
}

void setAlarmFileDialogs(AlarmFileDialogs* dialogs) { installed = dialogs; }
