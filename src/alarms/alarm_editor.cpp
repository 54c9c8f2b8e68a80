/*
 * An alarm schedule editor screen that wires the controls from buildAlarmEditorControls to an
 * AlarmRecordStore. The screen is also the store's AlarmRecordView: the store reads field values
 * through fields() and pushes records, record numbers, button states and title lists back through
 * the show and enable methods. Edits are saved on focus change: an event filter runs a save step
 * when the focus leaves a field for another control, and savePendingField runs the same step
 * before any command that reads or moves through the file. While the schedule is sent, m_sending
 * keeps Send, Exit, the File menu and Remove disabled until the plan returns and the file is
 * reopened.
 */
#include "alarms/alarm_editor.h"
#include "alarms/alarm_codes.h"
#include "alarms/alarm_file_dialogs.h"
#include "alarms/schedule_send.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/controls/date_time_picker.h"
#include "shell/controls/editable_list.h"
#include "shell/program_values.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
// Popup, active-window and menu-bar reasons fall to the default and give false, so switching
// windows or opening a menu saves nothing.
bool leavesForAnotherControl(Qt::FocusReason reason) {
    // A menu, a popup or a message box taking the focus is no move to another control.
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

// The two lists are parallel: row i of numbers holds the record number of the title in row i.
void fillList(QListWidget* titles, QListWidget* numbers, const QList<ListedTitle>& listed) {
    titles->clear();
    numbers->clear();
    for (const ListedTitle& entry : listed) {
        titles->addItem(entry.title);
        numbers->addItem(QString::number(entry.number));
    }
}
} // namespace

// The store takes the editor as its view, so its calls come back to the overrides below.
AlarmEditor::AlarmEditor(QWidget* parent)
    : DeviceScreen(QStringLiteral("Alarmentry"), QStringLiteral("KWZ Digital Clock Alarm Controller"),
                   ScreenPolicy{.blankRemoteIPIsEmpty = true,
                                .hasAddressBox = false,
                                .hasIpAndName = false,
                                .reportsSocketErrors = false,
                                .centred = true,
                                .portOpening = ScreenPolicy::PortOpening::OpenSilently,
                                .closingSave = ScreenPolicy::ClosingSave::None,
                                .portClosing = ScreenPolicy::PortClosing::Always},
                   parent),
      m_store(*this) {
    exitButton()->setObjectName(QStringLiteral("cmdExit"));
    m_ui = buildAlarmEditorControls(
        *this, {[this] { newAlarmFile(); }, [this] { openAlarmFile(); }, [this] { saveAlarmFileAs(); }});

    // The save steps: each field writes the record when the focus leaves it for another control.
    for (QWidget* field : std::initializer_list<QWidget*>{
             m_ui.title, m_ui.schedule, m_ui.toggle, m_ui.pulse, m_ui.duration, m_ui.clockIP,
             m_ui.channels[0], m_ui.channels[1], m_ui.channels[2], m_ui.channels[3]})
        field->installEventFilter(this);
    // The time picker is not in the filtered fields. It saves on its Validate signal instead, and
    // is skipped while the store is already inside a save step, which prevents a nested save.
    connect(m_ui.time, &DateTimePicker::Validate, this, [this] {
        if (!m_store.inStoreStep())
            m_store.saveRecord();
    });
    connect(m_ui.day, &EditableList::picked, this, &AlarmEditor::chooseDay);
    // The address is stored zero-padded each time an entry is picked; setting the text in
    // restoreSettings picks nothing.
    connect(m_ui.clockAddress, &EditableList::picked, this,
            [this] { storeClockAddress(ZeroPaddedAddress(m_ui.clockAddress->currentText())); });
    connect(m_ui.add, &QPushButton::clicked, this, &AlarmEditor::addRecord);
    connect(m_ui.remove, &QPushButton::clicked, this, [this] { removeCurrentRecord(); });
    connect(m_ui.searchButton, &QPushButton::clicked, this, &AlarmEditor::searchTitles);
    connect(m_ui.send, &QPushButton::clicked, this, &AlarmEditor::sendSchedule);
    connect(m_ui.navigator, &RecordNavigator::moveRequested, this, &AlarmEditor::navigate);
    // The All and Search buttons behave as an exclusive pair: clicking one sets the other to the
    // opposite state. Clicking an already checked All unchecks it, which checks Search and shows
    // the search panel.
    connect(m_ui.browse, &QPushButton::clicked, this, [this](bool pressed) {
        m_ui.searchMode->setChecked(!pressed);
        showPanel(m_ui.browse->isChecked());
    });
    connect(m_ui.searchMode, &QPushButton::clicked, this, [this](bool pressed) {
        m_ui.browse->setChecked(!pressed);
        showPanel(m_ui.browse->isChecked());
    });
    // In the full list a single click loads the record, while the found list needs a double click.
    connect(m_ui.all, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showListedRecord(false, m_ui.all->row(item)); });
    // Moving through the list with the keys shows each record as a click does.
    connect(m_ui.all, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows change during a refill, without focus, or under a mouse press; that last case is
        // left to itemClicked, so a click does not load the record twice.
        if (!m_fillingLists && m_ui.all->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            showListedRecord(false, row);
    });
    connect(m_ui.found, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showListedRecord(true, m_ui.found->row(item)); });
}

AlarmEditor::~AlarmEditor() = default;

// A record is added only when openAtStart returns false while a file is nevertheless open.
void AlarmEditor::restoreSettings() {
    // The screen never opens on an empty file. A file that cannot be opened has been reported and
    // gets no record.
    if (!m_store.openAtStart() && m_store.fileIsOpen())
        addRecord();
    m_ui.browse->setChecked(true);
    m_ui.searchMode->setChecked(false);
    showPanel(true);
    // Setting the text chooses no entry: ClockAddress keeps its value.
    m_ui.clockAddress->setText(app().read(QStringLiteral("Main"), QStringLiteral("ClockAddr")));
}

// The focused field is written first, so the last typed value reaches the file before the store
// closes it.
void AlarmEditor::saveSettings() {
    savePendingField();
    m_store.closeAtEnd();
    app().write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), m_ui.clockAddress->currentText());
}

// A spontaneous close comes from the window system's close box; a close from the program passes
// through.
void AlarmEditor::closeEvent(QCloseEvent* event) {
    // The close box is refused while the schedule goes out, as Exit is; the program itself
    // closing the screen ends the send at its next step.
    if (m_sending && event->spontaneous()) {
        event->ignore();
        return;
    }
    DeviceScreen::closeEvent(event);
}

// The focus-out is never consumed: after the save step the event still goes on to the base filter.
bool AlarmEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut && field && !m_store.inStoreStep() &&
        leavesForAnotherControl(static_cast<QFocusEvent*>(event)->reason()))
        runSaveStepOf(field);
    if (watched == m_ui.title && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_store.saveRecord();
            return true; // Enter confirms the title and types nothing
        }
    }
    return DeviceScreen::eventFilter(watched, event);
}

// Channels become bytes 1 or 0, matching the rule in ChannelMask that only 1 counts as on.
AlarmFields AlarmEditor::fields() const {
    AlarmFields f;
    f.title = m_ui.title->text();
    f.second = m_ui.time->Second();
    f.minute = m_ui.time->Minute();
    f.hour = m_ui.time->Hour();
    for (int i = 0; i < 4; ++i)
        f.channels[i] = m_ui.channels[i]->isChecked() ? 1 : 0;
    f.day = m_ui.day->currentText();
    f.schedule = m_ui.schedule->currentText();
    f.toggle = m_ui.toggle->currentText();
    f.pulse = m_ui.pulse->currentText();
    f.duration = m_ui.duration->currentText();
    f.clockIP = m_ui.clockIP->text();
    return f;
}

void AlarmEditor::showFields(const AlarmFields& f) {
    m_ui.title->setText(f.title);
    m_ui.time->setTimeOfDay(QTime(f.hour, f.minute, f.second));
    for (int i = 0; i < 4; ++i)
        m_ui.channels[i]->setChecked(f.channels[i] == 1);
    m_ui.day->setText(f.day);
    m_ui.schedule->setText(f.schedule);
    m_ui.toggle->setText(f.toggle);
    m_ui.pulse->setText(f.pulse);
    m_ui.duration->setText(f.duration);
    m_ui.clockIP->setText(f.clockIP);
}

// Title, day and clock IP stay enabled, so a record set to "No Alarm" can still be renamed or
// given another day.
void AlarmEditor::enableRecordFields(bool enabled) {
    m_ui.time->setEnabled(enabled);
    for (QCheckBox* c : m_ui.channels)
        c->setEnabled(enabled);
    for (QComboBox* box : {m_ui.schedule, m_ui.toggle, m_ui.pulse, m_ui.duration})
        box->setEnabled(enabled);
}

void AlarmEditor::showOpenFile(const QString& path, const QString& fileName) {
    m_ui.path->setText(path);
    setWindowTitle(QStringLiteral("KWZ Digital Clock Alarm Controller - ") + fileName);
}

void AlarmEditor::showRecordNumber(const QString& text) {
    m_ui.navigator->SetText(text);
}

void AlarmEditor::showNavButtons(const NavButtons& states) {
    m_ui.navigator->setButtons(states);
}

void AlarmEditor::enableAdd(bool enabled) {
    m_ui.add->setEnabled(enabled);
}

// The flag is ignored: the button is recomputed from the store and m_sending, so a send in
// progress keeps Remove disabled.
void AlarmEditor::allowRemove(bool) {
    refreshRemoveButton();
}

void AlarmEditor::showTitles(const QList<ListedTitle>& titles) {
    // The rollback sets the flag for this call only and restores it on return. This keeps
    // currentRowChanged from loading records while the list is cleared and refilled.
    const QScopedValueRollback filling(m_fillingLists, true);
    fillList(m_ui.all, m_ui.allNumbers, titles);
}

void AlarmEditor::showFound(const QList<ListedTitle>& titles) {
    fillList(m_ui.found, m_ui.foundNumbers, titles);
}

void AlarmEditor::refreshRemoveButton() {
    m_ui.remove->setEnabled(m_store.removeAllowed() && !m_sending);
}

// Compares one field with the record as last shown. For example, a title shown as "Bell" and typed
// as "Bell 2" gives true. Any widget not listed, such as the search box, gives false.
bool AlarmEditor::fieldChanged(QWidget* field) const {
    const AlarmFields now = fields();
    const AlarmFields& shown = m_store.shownFields();
    if (field == m_ui.title)
        return now.title != shown.title;
    if (field == m_ui.time)
        return now.second != shown.second || now.minute != shown.minute || now.hour != shown.hour;
    if (field == m_ui.schedule)
        return now.schedule != shown.schedule;
    if (field == m_ui.toggle)
        return now.toggle != shown.toggle;
    if (field == m_ui.pulse)
        return now.pulse != shown.pulse;
    if (field == m_ui.duration)
        return now.duration != shown.duration;
    if (field == m_ui.clockIP)
        return now.clockIP != shown.clockIP;
    for (int i = 0; i < 4; ++i)
        if (field == m_ui.channels[i])
            return now.channels[i] != shown.channels[i];
    return false;
}

// The clock IP goes through RecordIP rather than a full record save.
void AlarmEditor::runSaveStepOf(QWidget* field) {
    if (field == m_ui.clockIP)
        m_store.RecordIP(m_ui.clockIP->text());
    else
        m_store.saveRecord();
}

// The focused field is the one whose change may not yet have passed a focus-out save step.
void AlarmEditor::savePendingField() {
    QWidget* focused = focusWidget();
    if (!focused || m_store.inStoreStep())
        return;
    // The picker's focus sits on its inner line edit.
    if (m_ui.time->isAncestorOf(focused))
        focused = m_ui.time;
    if (fieldChanged(focused))
        runSaveStepOf(focused);
}

// Picking "No Alarm" disables the time, channel and value fields, and the record is modified
// either way.
void AlarmEditor::chooseDay() {
    enableRecordFields(!isNoAlarm(m_ui.day->currentText()));
    m_store.ModifyRecord();
}

void AlarmEditor::addRecord() {
    savePendingField();
    if (m_store.addRecord())
        m_ui.title->setFocus();
}

// A current record of 0 means none: nothing is saved and false is returned.
bool AlarmEditor::removeCurrentRecord() {
    if (m_store.currentRecord() < 1)
        return false;
    savePendingField();
    return m_store.removeCurrentRecord();
}

// A blank search text, or no open file path after trimming, returns without saving or searching.
void AlarmEditor::searchTitles() {
    const QString text = trimBlanks(m_ui.searchText->text());
    if (text.isEmpty() || trimBlanks(m_store.openFilePath()).isEmpty())
        return;
    savePendingField();
    m_store.searchTitles(text);
}

void AlarmEditor::showPanel(bool all) {
    m_ui.all->setVisible(all);
    m_ui.allHint->setVisible(all);
    m_ui.searchText->setVisible(!all);
    m_ui.searchButton->setVisible(!all);
    m_ui.found->setVisible(!all);
    m_ui.foundHint->setVisible(!all);
}

// The row's number is read again after the save step rather than kept, so it reflects whatever the
// save left in the store's lists.
void AlarmEditor::showListedRecord(bool found, int row) {
    auto number = [&] { return found ? m_store.foundNumber(row) : m_store.listedNumber(row); };
    // A 0 for the row ends the call before anything is saved.
    if (number() == 0)
        return;
    savePendingField();
    m_store.GetRecord(number());
}

// The store is asked for the current number plus or minus one; the buttons the navigator offers
// come from showNavButtons.
void AlarmEditor::navigate(RecordNavigator::Move move) {
    savePendingField();
    switch (move) {
    case RecordNavigator::First:
        m_store.GetRecord(1);
        break;
    case RecordNavigator::Previous:
        m_store.GetRecord(m_store.currentRecord() - 1);
        break;
    case RecordNavigator::Next:
        m_store.GetRecord(m_store.currentRecord() + 1);
        break;
    case RecordNavigator::Last:
        m_store.GetRecord(m_store.recordCount());
        break;
    }
}

// A new file gets its first record at once, and focus moves to its title.
void AlarmEditor::newAlarmFile() {
    savePendingField();
    if (m_store.newFile())
        addRecord();
}

// The clock IP is recorded and the file closed before the dialog opens, and the dialog's result
// goes straight to openFile.
void AlarmEditor::openAlarmFile() {
    savePendingField();
    m_store.RecordIP(m_ui.clockIP->text());
    m_store.CloseFile();
    m_store.openFile(alarmFileDialogs().openExisting(this, m_store.alarmFilePath()));
}

void AlarmEditor::saveAlarmFileAs() {
    savePendingField();
    m_store.saveFileAs(alarmFileDialogs().saveAs(this, m_store.alarmFilePath()));
}

// runPlan returns only when the plan ends, yet the screen can be closed meanwhile, hence the
// isClosed check. Everything disabled here is re-enabled only on the normal path.
void AlarmEditor::sendSchedule() {
    savePendingField();
    m_sending = true;
    m_ui.sendingLabel->show();
    m_ui.sendingNumber->show();
    m_ui.send->setEnabled(false);
    exitButton()->setEnabled(false);
    m_ui.fileMenu->menuAction()->setEnabled(false);
    refreshRemoveButton();
    ScheduleSource source;
    // Records are read from the store by number as the plan reaches them.
    source.readRecord = [this](int number, AlarmRecord& record, QString& error) {
        return m_store.readForSend(number, record, error);
    };
    source.ethernetSelected = [] { return app().comm().ethernetSelected(); };
    // Just before sending, the trimmed clock IP becomes CurrentRemoteIP and the send destination.
    source.takeDestination = [this] {
        values().CurrentRemoteIP = trimBlanks(m_ui.clockIP->text());
        setDestination(values().CurrentRemoteIP);
    };
    runPlan(schedulePlan(m_store.recordCount(), source, values().AlarmDelay));
    m_sending = false;
    if (isClosed())
        return; // the program closed the screen during the send: nothing more runs
    // The file is reopened at the record that was current before the send.
    m_store.ReopenFile(m_store.currentRecord());
    m_ui.send->setEnabled(true);
    exitButton()->setEnabled(true);
    m_ui.fileMenu->menuAction()->setEnabled(true);
    refreshRemoveButton();
    m_ui.sendingLabel->hide();
    m_ui.sendingNumber->hide();
}

void AlarmEditor::showSendStatus(const QString& text) {
    m_ui.sendingNumber->setText(text);
}
