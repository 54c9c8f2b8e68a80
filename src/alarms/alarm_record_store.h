#pragma once
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file.h"

#include <QList>
#include <QString>

// A title in one of the editor's lists, with the number of the record it stands for.
struct ListedTitle {
    QString title; // trimmed
    int number = 0;
    bool operator==(const ListedTitle&) const = default;
};

// What the record store shows on the screen, and reads back from it: the controls hold the
// record being edited, and what they hold is what gets written.
class AlarmRecordView {
  public:
    virtual ~AlarmRecordView() = default;
    virtual AlarmFields fields() const = 0;
    virtual void showFields(const AlarmFields& fields) = 0;
    // Time, channels, schedule, toggle, pulse and duration ("No Alarm" turns them off).
    virtual void enableRecordFields(bool enabled) = 0;
    virtual void showOpenFile(const QString& path, const QString& fileName) = 0;
    virtual void showRecordNumber(const QString& text) = 0;
    virtual void showNavButtons(const NavButtons& states) = 0;
    virtual void enableAdd(bool enabled) = 0;
    virtual void allowRemove(bool allowed) = 0;
    virtual void showTitles(const QList<ListedTitle>& titles) = 0; // every record
    virtual void showFound(const QList<ListedTitle>& titles) = 0;  // the last search
};

// The record store of the alarm schedule editor: the open alarm file, the record shown, the
// numbers behind the lists, the backup before each write, and the commands that add, remove,
// search, renew, open and copy. Every fault is shown once and leaves the file as it was.
class AlarmRecordStore {
  public:
    explicit AlarmRecordStore(AlarmRecordView& view);

    int recordCount() const { return m_count; }
    int currentRecord() const { return m_current; } // 0: none
    QString openFilePath() const { return m_reopenPath; }
    QString alarmFilePath() const { return m_alarmFilePath; } // [Alarm] AlarmDir
    NavButtons navButtons() const { return m_nav; }
    bool removeAllowed() const { return m_removeAllowed; }
    // The store itself is filling or disabling the controls: no operator is leaving a field.
    bool inStoreStep() const { return m_inStoreStep; }
    // What the fields showed when the record was last shown or written.
    const AlarmFields& shownFields() const { return m_shown; }
    // The record number behind a row of the list of titles or of the search results (0: none).
    int listedNumber(int row) const { return numberAt(m_listed, row); }
    int foundNumber(int row) const { return numberAt(m_found, row); }

    // The screen opening: the file [Alarm] AlarmDir names (NewFile.KWZ in the program folder,
    // written back, when none); false when it has no record to show.
    bool openAtStart();
    bool fileIsOpen() const { return m_file.isOpen(); }
    // The screen closing: the file closed, its path kept in [Alarm] AlarmDir.
    void closeAtEnd();

    // A file that cannot be opened is reported here, once for a run of failed openings.
    void OpenUserFile(const QString& path);
    void GetRecord(int recno); // 0: the current record; a number outside the file changes nothing
    bool ModifyRecord();       // the fields written to the current record, after a backup
    void ReopenFile(int showrec);
    void GetAllRecords();
    void CreateBackup();
    bool SaveFileAs(const QString& path);
    void RecordIP(const QString& box); // the clock IP box stamped into every record
    void CloseFile();

    // A field's save step: the record written, then the file read again at the same record.
    void saveRecord();
    // A new record, one past the last the file holds; false (reported, the record shown before
    // shown again) when it cannot be written.
    bool addRecord();
    bool removeCurrentRecord();
    void searchTitles(const QString& text); // the search results; the record shown stays
    // "New Alarm File": NewFile.KWZ emptied of all its records at once and opened; false, said in a
    // box each time, when that failed (the command ends there). The caller then adds the first
    // record.
    bool newFile();
    // "Open Alarm File" and "Save Alarm File as ...", given the chosen path (empty: cancelled). A
    // chosen file that cannot be opened is reported and taken as a cancel.
    void openFile(const QString& chosen);
    void saveFileAs(const QString& chosen);
    // Record `number` as the file holds it now, for the schedule send.
    bool readForSend(int number, AlarmRecord& record, QString& error);

  private:
    void setAlarmFilePath(const QString& path);
    // OpenUserFile; `sayFailure` false where the caller has said why the file is as it is.
    void openAndShow(const QString& path, bool sayFailure);
    // False, said once and the file shown as it is now, when another program replaced or removed
    // the open file: nothing may then be written to it.
    bool fileStillAtItsPath();
    void showRemoveAllowed(bool allowed);
    static int numberAt(const QList<ListedTitle>& list, int row);

    AlarmRecordView& m_view;
    AlarmFile m_file;
    int m_count = 0;
    int m_current = 0;
    QString m_reopenPath;
    QString m_alarmFilePath;
    QString m_alarmFileName;
    QList<ListedTitle> m_listed;
    QList<ListedTitle> m_found;
    NavButtons m_nav;
    bool m_removeAllowed = false;
    // After a record could not be shown, only what the operator changed since is written.
    AlarmFields m_shown;
    bool m_readFailed = false;
    QString m_openFailureShown; // the last opening's failure, already shown
    bool m_inStoreStep = false;
};
