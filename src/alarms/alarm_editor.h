#pragma once
#include "alarms/alarm_editor_controls.h"
#include "alarms/alarm_record_store.h"
#include "alarms/record_navigator.h"
#include "shell/device_screen.h"

// The alarm schedule editor: one alarm file edited record by record, every change written to the
// file at once (after a backup copy), titles listed and searched, records added and removed, the
// file renewed, opened or copied from the File menu, and the whole schedule sent to the clocks.
// The screen wires its controls to the record store; the store keeps the file and its numbers.
class AlarmEditor : public DeviceScreen, private AlarmRecordView {
    Q_OBJECT
  public:
    explicit AlarmEditor(QWidget* parent = nullptr);
    ~AlarmEditor() override;

    int recordCount() const { return m_store.recordCount(); }
    int currentRecord() const { return m_store.currentRecord(); } // 0: none
    QString openFilePath() const { return m_store.openFilePath(); }

  protected:
    void restoreSettings() override;
    void saveSettings() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Handlers.
    void chooseDay();
    void addRecord();
    bool removeCurrentRecord();
    void searchTitles();
    void showPanel(bool all);
    void showListedRecord(bool found, int row);
    void navigate(RecordNavigator::Move move);
    void sendSchedule();
    void newAlarmFile();
    void openAlarmFile();
    void saveAlarmFileAs();

    // A field typed into and not yet left is written before a command that reads the file.
    void savePendingField();
    bool fieldChanged(QWidget* field) const;
    void runSaveStepOf(QWidget* field);
    void refreshRemoveButton();

    // The store's view of the controls.
    AlarmFields fields() const override;
    void showFields(const AlarmFields& fields) override;
    void enableRecordFields(bool enabled) override;
    void showOpenFile(const QString& path, const QString& fileName) override;
    void showRecordNumber(const QString& text) override;
    void showNavButtons(const NavButtons& states) override;
    void enableAdd(bool enabled) override;
    void allowRemove(bool allowed) override;
    void showTitles(const QList<ListedTitle>& titles) override;
    void showFound(const QList<ListedTitle>& titles) override;

    // The schedule send shows the number of the record going out.
    void showSendStatus(const QString& text) override;

    AlarmEditorControls m_ui{};
    AlarmRecordStore m_store;
    bool m_sending = false;
    bool m_fillingLists = false; // a list refilled is no operator moving through it
};
