// The record store of the alarm schedule editor: the open alarm file shown in the editor's fields.
#include "alarms/alarm_editor.h"
#include "alarms/alarm_codes.h"
#include "alarms/alarm_file_dialogs.h"
#include "shell/controls/date_time_picker.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/program_values.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
// The fields of the editor before a record is shown.
AlarmFields resetFields(const QString& clockIP) {
    AlarmFields f;
    f.day = f.toggle = f.pulse = f.duration = QStringLiteral("0 ");
    f.schedule = QStringLiteral("1 ");
    f.clockIP = clockIP;
    return f;
}
} // namespace

void AlarmEditor::OpenUserFile(const QString& path) {
    if (path.isEmpty())
        return;
    const QScopedValueRollback storeStep(m_inStoreStep, true);
    m_reopenPath = path;
    m_path->setText(path);
    setWindowTitle(QStringLiteral("KWZ Digital Clock Alarm Controller - ") + m_alarmFileName);
    m_navigator->setButtons({});
    m_file.open(path); // a file that cannot be opened leaves the store without records
    showFields(resetFields(values().CurrentRemoteIP));
    m_shown = fields();
    m_readFailed = false;
    m_count = m_file.recordCount();
    m_add->setEnabled(true);
    if (m_count > 0) {
        m_current = 1;
        GetAllRecords();
        GetRecord(0);
    } else {
        m_current = 0;
        m_navigator->SetText(QStringLiteral("0"));
        const QScopedValueRollback filling(m_fillingLists, true);
        m_all->clear();
        m_allNumbers->clear();
    }
}

void AlarmEditor::GetRecord(int recno) {
    const int number = recno != 0 ? recno : m_current;
    // A number outside the file (a stale list entry) changes nothing.
    if (number < 1 || number > m_file.recordCount())
        return;
    const QScopedValueRollback storeStep(m_inStoreStep, true);
    m_current = number;
    AlarmRecord record;
    if (!m_file.readRecord(m_current, record)) {
        m_readFailed = true;
        m_shown = fields();
        ShowErrorMessage(m_file.lastError());
        return;
    }
    m_navigator->SetText(QString::number(m_current));
    AlarmFields f = fields();
    const QString refused = fieldsFromRecord(record, f);
    showFields(f);
    m_shown = fields();
    m_readFailed = !refused.isEmpty();
    if (m_readFailed) {
        // The fields taken so far show their new values, the others keep theirs.
        ShowErrorMessage(QStringLiteral("Record %1: %2").arg(m_current).arg(refused));
        return;
    }
    values().CurrentRemoteIP = f.clockIP;
    setRecordFieldsEnabled(!isNoAlarm(f.day));
    m_add->setEnabled(true);
    m_removeAllowed = m_count > 0;
    refreshRemoveButton();
    m_navigator->setButtons(navButtonStates(m_current, m_count, m_navigator->buttons()));
}

bool AlarmEditor::ModifyRecord() {
    if (m_current == 0) {
        GetAllRecords();
        return true;
    }
    AlarmRecord record = recordFromFields(fields());
    if (m_readFailed) {
        // The record could not be shown: only what the operator has changed since is written.
        bool changed = false;
        record = mergeChangedFields(m_file.readRaw(m_current), m_shown, fields(), changed);
        if (!changed) {
            GetAllRecords();
            return true;
        }
    }
    CreateBackup();
    const bool written = m_file.writeRecord(m_current, record);
    if (written)
        m_shown = fields();
    else
        ShowErrorMessage(m_file.lastError());
    GetAllRecords();
    return written;
}

void AlarmEditor::ReopenFile(int showrec) {
    m_current = 0;
    OpenUserFile(m_reopenPath);
    if (showrec >= 1 && showrec <= m_count)
        GetRecord(showrec);
}

void AlarmEditor::GetAllRecords() {
    const QScopedValueRollback filling(m_fillingLists, true);
    m_all->clear();
    m_allNumbers->clear();
    const QStringList titles = m_file.titles();
    for (int number = 1; number <= m_count && number <= titles.size(); ++number) {
        m_all->addItem(trimBlanks(titles[number - 1]));
        m_allNumbers->addItem(QString::number(number));
    }
}

void AlarmEditor::CreateBackup() {
    // In the current working folder; skipped when the open file is that backup itself.
    makeBackup(m_file, QDir::current().absoluteFilePath(QStringLiteral("KWZAlarm.bak")));
}

bool AlarmEditor::SaveFileAs(const QString& path) {
    if (m_file.copyTo(path))
        return true;
    ShowErrorMessage(m_file.lastError());
    return false;
}

void AlarmEditor::RecordIP() {
    const QString box = m_clockIP->text();
    // After a record could not be shown, an unchanged box is no new address.
    if (m_readFailed && box == m_shown.clockIP)
        return;
    if (!m_file.stampClockIP(box.isEmpty() ? values().CurrentRemoteIP : box))
        ShowErrorMessage(m_file.lastError());
    m_shown.clockIP = box;
}

void AlarmEditor::CloseFile() { m_file.close(); }

void AlarmEditor::newAlarmFile() {
    savePendingField();
    CloseFile();
    setAlarmFilePath(app().programFolder() + QStringLiteral("/NewFile.KWZ"));
    OpenUserFile(m_alarmFilePath);
    app().write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), m_alarmFilePath);
    // Its records are removed one by one; a removal that fails (shown once) ends the command.
    while (m_current > 0)
        if (!removeCurrentRecord())
            return;
    addRecord();
}

void AlarmEditor::openAlarmFile() {
    savePendingField();
    RecordIP();
    CloseFile();
    const QString chosen = alarmFileDialogs().openExisting(this, m_alarmFilePath);
    if (!chosen.isEmpty())
        setAlarmFilePath(chosen);
    OpenUserFile(m_alarmFilePath);
}

void AlarmEditor::saveAlarmFileAs() {
    savePendingField();
    const QString chosen = alarmFileDialogs().saveAs(this, m_alarmFilePath);
    // A copy that fails is shown, and the editor stays on its own file.
    if (!chosen.isEmpty() && SaveFileAs(chosen))
        setAlarmFilePath(chosen);
    CloseFile();
    OpenUserFile(m_alarmFilePath);
}
