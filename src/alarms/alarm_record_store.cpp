#include "alarms/alarm_record_store.h"
#include "alarms/alarm_codes.h"
#include "platform/code_page_1252.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/program_values.h"

#include <QDir>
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

QString newFilePath() {
    return app().programFolder() + QStringLiteral("/NewFile.KWZ");
}
} // namespace

AlarmRecordStore::AlarmRecordStore(AlarmRecordView& view) : m_view(view) {}

int AlarmRecordStore::numberAt(const QList<ListedTitle>& list, int row) {
    return row >= 0 && row < list.size() ? list[row].number : 0;
}

void AlarmRecordStore::setAlarmFilePath(const QString& path) {
    m_alarmFilePath = path;
    m_alarmFileName = firstCharacters(path.mid(app().programFolder().size() + 1), 255);
}

void AlarmRecordStore::showRemoveAllowed(bool allowed) {
    m_removeAllowed = allowed;
    m_view.allowRemove(allowed);
}

bool AlarmRecordStore::openAtStart() {
    QString path = app().readPath(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"));
    if (path.isEmpty()) {
        path = newFilePath();
        app().writePath(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), path);
    }
    setAlarmFilePath(path);
    m_view.enableAdd(false);
    showRemoveAllowed(false);
    OpenUserFile(m_alarmFilePath);
    return m_current != 0;
}

void AlarmRecordStore::closeAtEnd() {
    CloseFile();
    app().writePath(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), m_alarmFilePath);
}

void AlarmRecordStore::OpenUserFile(const QString& path) {
    openAndShow(path, true);
}

void AlarmRecordStore::openAndShow(const QString& path, bool sayFailure) {
    if (path.isEmpty())
        return;
    const QScopedValueRollback storeStep(m_inStoreStep, true);
    m_reopenPath = path;
    m_view.showOpenFile(path, m_alarmFileName);
    m_nav = {};
    m_view.showNavButtons(m_nav);
    // A file that cannot be opened leaves the store without records, and says why once: the
    // reopenings after later steps do not repeat it.
    const bool opened = m_file.open(path);
    if (!opened && sayFailure && m_file.lastError() != m_openFailureShown)
        ShowErrorMessage(m_file.lastError());
    m_openFailureShown = opened ? QString() : m_file.lastError();
    m_view.showFields(resetFields(values().CurrentRemoteIP));
    m_shown = m_view.fields();
    m_readFailed = false;
    m_count = m_file.recordCount();
    m_view.enableAdd(true);
    m_current = 0;
    if (m_count > 0) {
        GetAllRecords();
        GetRecord(1); // current only when it can be read
        if (m_current == 0)
            m_view.showRecordNumber(QStringLiteral("0"));
    } else {
        m_view.showRecordNumber(QStringLiteral("0"));
        m_listed.clear();
        m_view.showTitles(m_listed);
    }
}

void AlarmRecordStore::GetRecord(int recno) {
    const int number = recno != 0 ? recno : m_current;
    // A number outside the file (a stale list entry) changes nothing.
    if (number < 1 || number > m_file.recordCount())
        return;
    const QScopedValueRollback storeStep(m_inStoreStep, true);
    AlarmRecord record;
    if (!m_file.readRecord(number, record)) {
        // The fields still hold the record shown before, and it stays the current one: an edit
        // must land in the record the fields came from.
        ShowErrorMessage(m_file.lastError());
        return;
    }
    m_current = number;
    m_view.showRecordNumber(QString::number(m_current));
    AlarmFields f = m_view.fields();
    const QString refused = fieldsFromRecord(record, f);
    m_view.showFields(f);
    m_shown = m_view.fields();
    m_readFailed = !refused.isEmpty();
    if (m_readFailed) {
        // The fields taken so far show their new values, the others keep theirs.
        ShowErrorMessage(QStringLiteral("Record %1: %2").arg(m_current).arg(refused));
        return;
    }
    values().CurrentRemoteIP = f.clockIP;
    m_view.enableRecordFields(!isNoAlarm(f.day));
    m_view.enableAdd(true);
    showRemoveAllowed(m_count > 0);
    m_nav = navButtonStates(m_current, m_count, m_nav);
    m_view.showNavButtons(m_nav);
}

bool AlarmRecordStore::fileStillAtItsPath() {
    if (m_file.stillAtItsPath())
        return true;
    // Writing the change into whatever record of that number the new file holds could put it over
    // another record: it is refused, and the operator sees the file as it is now.
    ShowErrorMessage(m_file.lastError() + QStringLiteral(" It is shown as it is now."));
    ReopenFile(m_current);
    return false;
}

bool AlarmRecordStore::ModifyRecord() {
    if (m_current == 0) {
        GetAllRecords();
        return true;
    }
    // Before the backup: a copy of the file another program replaced is no copy of this one.
    if (!fileStillAtItsPath())
        return false;
    const AlarmFields now = m_view.fields();
    AlarmRecord record = recordFromFields(now);
    if (m_readFailed) {
        // The record could not be shown: only what the operator has changed since is written.
        bool changed = false;
        record = mergeChangedFields(m_file.readRaw(m_current), m_shown, now, changed);
        if (!changed) {
            GetAllRecords();
            return true;
        }
    }
    CreateBackup();
    const bool written = m_file.writeRecord(m_current, record);
    if (written)
        m_shown = m_view.fields();
    else
        ShowErrorMessage(m_file.lastError());
    GetAllRecords();
    return written;
}

void AlarmRecordStore::ReopenFile(int showrec) {
    m_current = 0;
    OpenUserFile(m_reopenPath);
    if (showrec >= 1 && showrec <= m_count)
        GetRecord(showrec);
}

void AlarmRecordStore::GetAllRecords() {
    m_listed.clear();
    const QStringList titles = m_file.titles();
    for (int number = 1; number <= m_count && number <= titles.size(); ++number)
        m_listed.append({trimBlanks(titles[number - 1]), number});
    m_view.showTitles(m_listed);
}

void AlarmRecordStore::CreateBackup() {
    // In the current working folder; skipped when the open file is that backup itself.
    makeBackup(m_file, QDir::current().absoluteFilePath(QStringLiteral("KWZAlarm.bak")));
}

bool AlarmRecordStore::SaveFileAs(const QString& path) {
    if (m_file.copyTo(path))
        return true;
    ShowErrorMessage(m_file.lastError());
    return false;
}

void AlarmRecordStore::RecordIP(const QString& box) {
    // After a record could not be shown, an unchanged box is no new address.
    if (m_readFailed && box == m_shown.clockIP)
        return;
    if (!fileStillAtItsPath())
        return;
    if (!m_file.stampClockIP(box.isEmpty() ? values().CurrentRemoteIP : box))
        ShowErrorMessage(m_file.lastError());
    m_shown.clockIP = box;
}

void AlarmRecordStore::CloseFile() {
    m_file.close();
}

void AlarmRecordStore::saveRecord() {
    if (ModifyRecord())
        ReopenFile(m_current);
}

bool AlarmRecordStore::addRecord() {
    // After an incomplete last record a new one would leave NUL bytes in the gap: refused, and
    // the fields keep the record they show.
    if (!m_file.canAppend()) {
        ShowErrorMessage(m_file.lastError());
        return false;
    }
    const int shownBefore = m_current;
    {
        const QScopedValueRollback storeStep(m_inStoreStep, true);
        m_view.showFields(newRecordFields(m_view.fields().clockIP));
        m_view.enableRecordFields(false);
    }
    // One past the last record the file holds: an existing record is never written over.
    m_count = m_file.recordCount() + 1;
    m_view.showRecordNumber(QString::number(m_count));
    m_current = m_count;
    m_readFailed = false;
    if (!ModifyRecord()) {
        m_count = m_file.recordCount();
        ReopenFile(shownBefore);
        return false;
    }
    return true;
}

bool AlarmRecordStore::removeCurrentRecord() {
    if (m_current < 1)
        return false;
    const int countBefore = m_count;
    m_found.clear();
    m_view.showFound(m_found);
    if (!fileStillAtItsPath())
        return false;
    if (!m_file.removeRecord(m_current)) {
        ShowErrorMessage(m_file.lastError());
        ReopenFile(m_current);
        return false;
    }
    ReopenFile(m_current < countBefore ? m_current : m_current - 1);
    return true;
}

void AlarmRecordStore::searchTitles(const QString& text) {
    m_found.clear();
    if (!m_file.isOpen())
        m_file.open(m_reopenPath);
    const QStringList titles = m_file.titles();
    for (int number : ::searchTitles(titles, text))
        m_found.append({trimBlanks(titles[number - 1]), number});
    m_view.showFound(m_found);
    ReopenFile(m_current);
}

bool AlarmRecordStore::newFile() {
    CloseFile();
    setAlarmFilePath(newFilePath());
    m_found.clear();
    m_view.showFound(m_found);
    // Its result is one new record whatever the file held, so what it holds is never read: an empty
    // file takes its place in one replacement, also where the file could not be opened (past the
    // bound, say) or its last record is cut short.
    QString refused;
    const bool renewed = renewAlarmFile(m_alarmFilePath, refused);
    // New answers each time it is asked: a file it cannot renew or open is said again, in one box.
    m_openFailureShown.clear();
    openAndShow(m_alarmFilePath, renewed);
    app().writePath(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), m_alarmFilePath);
    if (!renewed) {
        // The file is shown as it is: no record is added to what it still holds.
        ShowErrorMessage(refused);
        return false;
    }
    return m_file.isOpen();
}

void AlarmRecordStore::openFile(const QString& chosen) {
    if (!chosen.isEmpty()) {
        // A choice that cannot be opened (a pipe, a file too large) is said once and goes on as a
        // cancel: the editor stays on its own file.
        AlarmFile tried;
        if (tried.open(chosen))
            setAlarmFilePath(chosen);
        else
            ShowErrorMessage(tried.lastError());
    }
    OpenUserFile(m_alarmFilePath);
}

void AlarmRecordStore::saveFileAs(const QString& chosen) {
    // A copy that fails is shown, and the editor stays on its own file.
    if (!chosen.isEmpty() && SaveFileAs(chosen))
        setAlarmFilePath(chosen);
    CloseFile();
    OpenUserFile(m_alarmFilePath);
}

bool AlarmRecordStore::readForSend(int number, AlarmRecord& record, QString& error) {
    if (m_file.readRecord(number, record))
        return true;
    error = m_file.lastError();
    return false;
}
