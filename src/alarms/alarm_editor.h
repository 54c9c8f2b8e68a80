#pragma once
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file.h"
#include "alarms/record_navigator.h"
#include "alarms/schedule_send.h"
#include "shell/device_screen.h"

class DateTimePicker;
class EditableList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// The alarm schedule editor: one alarm file edited record by record, every change written to the
// file at once (after a backup copy), titles listed and searched, records added and removed, the
// file renewed, opened or copied from the File menu, and the whole schedule sent to the clocks.
class AlarmEditor : public DeviceScreen {
    Q_OBJECT
public:
    explicit AlarmEditor(QWidget* parent = nullptr);
    ~AlarmEditor() override;

    // The store's values: records in the file, the record shown (0: none), the open file's path.
    int recordCount() const { return m_count; }
    int currentRecord() const { return m_current; }
    QString openFilePath() const { return m_reopenPath; }
    QString alarmFilePath() const { return m_alarmFilePath; }
    bool isSending() const { return m_sending; }

protected:
    void restoreSettings() override;
    void saveSettings() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The record store's operations.
    void OpenUserFile(const QString& path);
    void GetRecord(int recno);
    bool ModifyRecord();
    void ReopenFile(int showrec);
    void GetAllRecords();
    void CreateBackup();
    bool SaveFileAs(const QString& path);
    void RecordIP();
    void CloseFile();

    // Handlers.
    void saveStep();
    void chooseDay();
    void addRecord();
    void removeRecord();
    bool removeCurrentRecord();
    void searchTitles();
    void showPanel(bool all);
    void showListedRecord(QListWidget* numbers, int row);
    void navigate(RecordNavigator::Move move);
    void sendSchedule();
    void newAlarmFile();
    void openAlarmFile();
    void saveAlarmFileAs();

    // A field typed into and not yet left is written before a command that reads the file.
    void savePendingField();
    bool fieldChanged(QWidget* field) const;
    void runSaveStepOf(QWidget* field);

    AlarmFields fields() const;
    void showFields(const AlarmFields& fields);
    void setRecordFieldsEnabled(bool enabled);
    void setAlarmFilePath(const QString& path);
    void refreshRemoveButton();

    // The schedule send shows the number of the record going out.
    void showSendStatus(const QString& text) override;

    AlarmFile m_file;
    int m_count = 0;
    int m_current = 0;
    QString m_reopenPath;
    QString m_alarmFilePath;
    // What the fields showed when the record was last shown or written; after a record could not
    // be shown, only what the operator changed since is written.
    AlarmFields m_shown;
    bool m_readFailed = false;
    bool m_sending = false;
    bool m_fillingLists = false;
    bool m_inStoreStep = false; // focus moved by the program is no operator leaving a field
    bool m_removeAllowed = false;
    QString m_alarmFileName;

    QLabel* m_path;
    RecordNavigator* m_navigator;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLineEdit* m_title;
    EditableList* m_day;
    DateTimePicker* m_time;
    EditableList* m_schedule;
    EditableList* m_toggle;
    EditableList* m_pulse;
    EditableList* m_duration;
    QCheckBox* m_channels[4];
    EditableList* m_clockAddress;
    QLineEdit* m_clockIP;
    QPushButton* m_send;
    QLabel* m_sendingLabel;
    QLabel* m_sendingNumber;
    QPushButton* m_browse;
    QPushButton* m_searchMode;
    QListWidget* m_all;
    QListWidget* m_allNumbers;
    QLabel* m_allHint;
    QLineEdit* m_searchText;
    QPushButton* m_searchButton;
    QListWidget* m_found;
    QListWidget* m_foundNumbers;
    QLabel* m_foundHint;
    QMenu* m_fileMenu;
};
