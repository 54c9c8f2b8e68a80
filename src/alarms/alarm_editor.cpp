#include "alarms/alarm_editor.h"
#include "alarms/alarm_codes.h"
#include "shell/controls/date_time_picker.h"
#include "platform/latin1.h"
#include "platform/message_box.h"
#include "platform/udp_socket.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/program_values.h"
#include "shell/controls/typing_limit.h"
#include "shell/controls/list_box.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLabel* label(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

bool leavesForAnotherControl(Qt::FocusReason reason) {
    // A menu, a popup or a message box taking the focus is no move to another control.
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: return true;
    default: return false;
    }
}
} // namespace

AlarmEditor::AlarmEditor(QWidget* parent)
    : DeviceScreen(QStringLiteral("Alarmentry"), QStringLiteral("KWZ Digital Clock Alarm Controller"),
                   ScreenPolicy{.hasAddressBox = false,
                                .hasIpAndName = false,
                                .reportsSocketErrors = false,
                                .centred = true,
                                .portOpening = ScreenPolicy::PortOpening::OpenSilently,
                                .closingSave = ScreenPolicy::ClosingSave::None,
                                .portClosing = ScreenPolicy::PortClosing::Always},
                   parent) {
    exitButton()->setObjectName(QStringLiteral("cmdExit"));

    // The fields of a record, in the order of the screen.
    m_path = label(QString(), this, QStringLiteral("Label21"));
    m_path->setAlignment(Qt::AlignCenter);
    m_path->setTextFormat(Qt::PlainText);
    m_navigator = new RecordNavigator(this);
    m_navigator->setToolTip(QStringLiteral("Select the left or right arrows to move through the alarm record list."));
    m_add = button(QStringLiteral("cmdAdd"), QStringLiteral("&Create New Alarm Record"), this);
    m_add->setToolTip(QStringLiteral("Creates a new blank entry - complete fields as required"));
    m_remove = button(QStringLiteral("cmdRemove"), QStringLiteral("&Remove Current Alarm Record"), this);
    m_remove->setToolTip(QStringLiteral("Immediately deletes the currently displayed record"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("txtCap(0)"));
    limitTypedLength(m_title, 30);
    m_title->setToolTip(QStringLiteral("This field is optional and is used to identify the alarm entry.  This field "
                                       "will not be sent to the display."));
    m_day = listBox(QStringLiteral("AlarmDay"), editorDayTexts(), QString(), this);
    m_day->setToolTip(QStringLiteral("Day(s) of the week to sound the alarm."));
    m_time = new DateTimePicker(QStringLiteral("AlarmTime"), DateTimePicker::Shows::Time, PickerStoredForm::Time,
                                QDateTime(DateTimePicker::zeroDate(), QTime(0, 0)), this);
    m_schedule = listBox(QStringLiteral("AlarmSchedule"), EditableList::numberItems(1, 99), QString(), this);
    m_schedule->setToolTip(QStringLiteral("Alarms may be placed in groups.  Go to Alarm Misc to change the selected "
                                          "alarm group or group date range."));
    m_toggle = listBox(QStringLiteral("AlarmToggle"), actionTexts(), QString(), this);
    m_toggle->setToolTip(QStringLiteral("Turn the alarm On or Off for long periods.  Use one record to turn on and "
                                        "another to turn off.  Also used to automatically control timer operations "
                                        "using real time alarm settings."));
    m_pulse = listBox(QStringLiteral("IndivPulse"), EditableList::numberItems(0, 99), QString(), this);
    m_pulse->setToolTip(QStringLiteral("If 0, a steady alarm is produced.  If greater than 0, the alarm is pulsed by "
                                       "the alarm is pulsed by the selected number of pulses per second for this "
                                       "record only."));
    m_duration = listBox(QStringLiteral("IndivDuration"), EditableList::numberItems(0, 99), QString(), this);
    m_duration->setToolTip(QStringLiteral("If 0, the default alarm duration is used.  If greater than 0, the selected "
                                          "duration is used for this record only"));
    auto* channelFrame = new QGroupBox(QStringLiteral("Alarm Channel"), this);
    auto* channelRow = new QHBoxLayout(channelFrame);
    for (int i = 0; i < 4; ++i) {
        m_channels[i] = new QCheckBox(QStringLiteral("Chan %1").arg(i + 1), channelFrame);
        m_channels[i]->setObjectName(QStringLiteral("ChannelCheck%1").arg(i + 1));
        channelRow->addWidget(m_channels[i]);
    }
    m_clockAddress = listBox(QStringLiteral("ClockAddress1"), EditableList::numberItems(0, 99), QStringLiteral("0"), this);
    m_clockAddress->setToolTip(QStringLiteral("Clock address 0-99 - usually used with serial communications"));
    m_clockIP = new QLineEdit(QStringLiteral("255.255.255.255"), this);
    m_clockIP->setObjectName(QStringLiteral("ClockIP"));
    limitTypedLength(m_clockIP, 15);
    m_clockIP->setToolTip(QStringLiteral("Enter IP address for a specific display, or enter 255.255.255.255 to address "
                                         "all clocks on a subnet."));
    m_send = button(QStringLiteral("Command1"), QStringLiteral("Send All Alarm Records to the Clock"), this);
    m_send->setToolTip(QStringLiteral("Sends all alarm data to the specified clock(s)"));
    m_sendingLabel = label(QStringLiteral("SENDING ALARM DATA:"), this, QStringLiteral("Label12"));
    m_sendingNumber = label(QString(), this, QStringLiteral("Label15"));
    for (QLabel* l : {m_sendingLabel, m_sendingNumber}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->hide();
    }

    // The search frame.
    auto* search = new QGroupBox(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("fraSearch"));
    m_browse = button(QStringLiteral("chkBrowse"), QStringLiteral("&All"), search);
    m_browse->setCheckable(true);
    m_browse->setChecked(true);
    m_browse->setToolTip(QStringLiteral("Display all records in list form in the text box below."));
    m_searchMode = button(QStringLiteral("chkSearch"), QStringLiteral("&Search"), search);
    m_searchMode->setCheckable(true);
    m_searchMode->setToolTip(QStringLiteral("Search the all three text fields for one or more records."));
    m_all = new QListWidget(search);
    m_all->setObjectName(QStringLiteral("lstAll"));
    m_allNumbers = new QListWidget(search);
    m_allNumbers->setObjectName(QStringLiteral("lstAll1"));
    m_allNumbers->hide();
    m_allHint = label(QStringLiteral("Click on above iitem to select it."), search, QStringLiteral("Label8"));
    m_searchText = new QLineEdit(search);
    m_searchText->setObjectName(QStringLiteral("txtSearch"));
    m_searchButton = new QPushButton(search);
    m_searchButton->setObjectName(QStringLiteral("Button"));
    m_searchButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_searchButton->setDefault(true);
    m_found = new QListWidget(search);
    m_found->setObjectName(QStringLiteral("lstSearch"));
    m_foundNumbers = new QListWidget(search);
    m_foundNumbers->setObjectName(QStringLiteral("lstSearch1"));
    m_foundNumbers->hide();
    m_foundHint = label(QStringLiteral("Double click on above item to select it."), search, QStringLiteral("Label18"));
    auto* searchLayout = new QVBoxLayout(search);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_browse);
    modes->addWidget(m_searchMode);
    searchLayout->addLayout(modes);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchText);
    searchRow->addWidget(m_searchButton);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(m_all);
    searchLayout->addWidget(m_allHint);
    searchLayout->addWidget(m_found);
    searchLayout->addWidget(m_foundHint);

    // Layout: heading and path; navigator between Create and Remove; the fields; address, clock IP,
    // Send and Exit; the search frame on the right; the status bar along the bottom.
    auto* left = new QVBoxLayout;
    auto* heading = label(QStringLiteral("Alarm Schedule Editor"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setWordWrap(false); // one line: a wrapped heading is cut short by its own height
    left->addWidget(heading, 0, Qt::AlignHCenter);
    left->addWidget(m_path);
    auto* navRow = new QGridLayout;
    navRow->addWidget(label(QStringLiteral("Alarm Address"), this), 0, 2, Qt::AlignHCenter);
    navRow->addWidget(m_add, 1, 0);
    navRow->addWidget(label(QStringLiteral("Move Back"), this), 1, 1, Qt::AlignRight);
    navRow->addWidget(m_navigator, 1, 2);
    navRow->addWidget(label(QStringLiteral("Move Forward"), this), 1, 3);
    navRow->addWidget(m_remove, 1, 4);
    left->addLayout(navRow);
    left->addWidget(label(QStringLiteral("Alarm Record Title (Optional)"), this, QStringLiteral("lblCap(0)")));
    left->addWidget(m_title);
    left->addWidget(label(QStringLiteral("Press Enter to confirm entry."), this));
    auto* dayTime = new QGridLayout;
    dayTime->addWidget(label(QStringLiteral("Alarm Day Code"), this), 0, 0);
    dayTime->addWidget(m_day, 1, 0);
    dayTime->addWidget(label(QStringLiteral("Alarm Time"), this), 0, 1);
    dayTime->addWidget(m_time, 1, 1);
    left->addLayout(dayTime);
    auto* valueGrid = new QGridLayout;
    valueGrid->addWidget(label(QStringLiteral("Alarm Schedule"), this), 0, 0);
    valueGrid->addWidget(m_schedule, 1, 0);
    valueGrid->addWidget(label(QStringLiteral("Mode 38 - Assigns each alarm entry to a schedule"), this), 2, 0);
    valueGrid->addWidget(label(QStringLiteral("Alarm Toggle"), this), 0, 1);
    valueGrid->addWidget(m_toggle, 1, 1);
    valueGrid->addWidget(label(QStringLiteral("Alarm Pulse"), this), 3, 0);
    valueGrid->addWidget(m_pulse, 4, 0);
    valueGrid->addWidget(label(QStringLiteral("(pulses per second)"), this), 5, 0);
    valueGrid->addWidget(label(QStringLiteral("Also, wireless alarm pulse pattern - See Mode 34. Set to 32 for tone "
                                           "generators."), this), 6, 0);
    valueGrid->addWidget(label(QStringLiteral("Alarm Duration"), this), 3, 1);
    valueGrid->addWidget(m_duration, 4, 1);
    valueGrid->addWidget(label(QStringLiteral("(seconds duration)"), this), 5, 1);
    valueGrid->addWidget(label(QStringLiteral("Also, wireless relay channel, See Mode 30 - 1= ch. 1, 2= ch. 2, and 0=both "
                                           "ch."), this), 6, 1);
    left->addLayout(valueGrid);
    left->addWidget(channelFrame);
    auto* bottom = new QGridLayout;
    bottom->addWidget(label(QStringLiteral("Clock Address (0 = all clocks)"), this), 0, 0);
    bottom->addWidget(m_clockAddress, 1, 0);
    bottom->addWidget(label(QStringLiteral("Clock IP address, or enter 255.255.255.255 for all clocks on the same "
                                           "subnet."), this), 0, 1);
    bottom->addWidget(m_clockIP, 1, 1);
    bottom->addWidget(m_send, 1, 2);
    bottom->addWidget(exitButton(), 1, 3);
    bottom->addWidget(m_sendingLabel, 2, 1, Qt::AlignRight);
    bottom->addWidget(m_sendingNumber, 2, 2);
    left->addLayout(bottom);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(search, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    statusBar->addWidget(new QLabel(QStringLiteral("Quenbyco, Inc."), statusBar), 1);
    auto* clock = new QLabel(statusBar);
    statusBar->addPermanentWidget(clock);
    auto* tick = new QTimer(this);
    auto showTime = [clock] { clock->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat)); };
    connect(tick, &QTimer::timeout, clock, showTime);
    showTime();
    tick->start(1000);
    outer->addWidget(statusBar);

    auto* menuBar = new QMenuBar(this);
    m_fileMenu = menuBar->addMenu(QStringLiteral("File"));
    m_fileMenu->setObjectName(QStringLiteral("AlarmMenu"));
    m_fileMenu->menuAction()->setObjectName(QStringLiteral("AlarmMenu"));
    auto addCommand = [this](const QString& name, const QString& text, void (AlarmEditor::*handler)()) {
        QAction* action = m_fileMenu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
    };
    addCommand(QStringLiteral("mnuNewFile"), QStringLiteral("New Alarm File"), &AlarmEditor::newAlarmFile);
    addCommand(QStringLiteral("mnuFileOpen"), QStringLiteral("Open Alarm File"), &AlarmEditor::openAlarmFile);
    addCommand(QStringLiteral("mnuFileSave"), QStringLiteral("Save Alarm File as ..."), &AlarmEditor::saveAlarmFileAs);
    outer->setMenuBar(menuBar);

    // The design size; the screen is never made smaller than its minimum.
    resize(11085 / 15, 8190 / 15);
    setMinimumSize(minimumSizeHint().expandedTo(QSize(10110 / 15, 6030 / 15)));

    // The save steps: each field writes the record when the focus leaves it for another control.
    for (QWidget* field : std::initializer_list<QWidget*>{m_title, m_schedule, m_toggle, m_pulse, m_duration, m_clockIP,
                                                           m_channels[0], m_channels[1], m_channels[2], m_channels[3]})
        field->installEventFilter(this);
    connect(m_time, &DateTimePicker::Validate, this, [this] {
        if (!m_inStoreStep)
            saveStep();
    });
    connect(m_day, &EditableList::picked, this, &AlarmEditor::chooseDay);
    connect(m_clockAddress, &EditableList::picked, this,
            [this] { storeClockAddress(ZeroPaddedAddress(m_clockAddress->currentText())); });
    connect(m_add, &QPushButton::clicked, this, &AlarmEditor::addRecord);
    connect(m_remove, &QPushButton::clicked, this, &AlarmEditor::removeRecord);
    connect(m_searchButton, &QPushButton::clicked, this, &AlarmEditor::searchTitles);
    connect(m_send, &QPushButton::clicked, this, &AlarmEditor::sendSchedule);
    connect(m_navigator, &RecordNavigator::moveRequested, this, &AlarmEditor::navigate);
    connect(m_browse, &QPushButton::clicked, this, [this](bool pressed) {
        m_searchMode->setChecked(!pressed);
        showPanel(m_browse->isChecked());
    });
    connect(m_searchMode, &QPushButton::clicked, this, [this](bool pressed) {
        m_browse->setChecked(!pressed);
        showPanel(m_browse->isChecked());
    });
    connect(m_all, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        showListedRecord(m_allNumbers, m_all->row(item));
    });
    // Moving through the list with the keys shows each record as a click does.
    connect(m_all, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_fillingLists && m_all->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
            showListedRecord(m_allNumbers, row);
    });
    connect(m_found, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        showListedRecord(m_foundNumbers, m_found->row(item));
    });
}

AlarmEditor::~AlarmEditor() = default;

void AlarmEditor::restoreSettings() {
    QString path = app().read(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"));
    if (path.isEmpty()) {
        path = app().programFolder() + QStringLiteral("/NewFile.KWZ");
        app().write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), path);
    }
    setAlarmFilePath(path);
    m_add->setEnabled(false);
    m_removeAllowed = false;
    refreshRemoveButton();
    OpenUserFile(m_alarmFilePath);
    // The screen never opens on an empty file.
    if (m_current == 0)
        addRecord();
    m_browse->setChecked(true);
    m_searchMode->setChecked(false);
    showPanel(true);
    // Setting the text chooses no entry: ClockAddress keeps its value.
    m_clockAddress->setText(app().read(QStringLiteral("Main"), QStringLiteral("ClockAddr")));
}

void AlarmEditor::saveSettings() {
    savePendingField();
    CloseFile();
    app().write(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), m_alarmFilePath);
    app().write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), m_clockAddress->currentText());
}

void AlarmEditor::closeEvent(QCloseEvent* event) {
    // The close box is refused while the schedule goes out, as Exit is; the program itself
    // closing the screen ends the send at its next step.
    if (m_sending && event->spontaneous()) {
        event->ignore();
        return;
    }
    DeviceScreen::closeEvent(event);
}

bool AlarmEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut && field && !m_inStoreStep &&
        leavesForAnotherControl(static_cast<QFocusEvent*>(event)->reason()))
        runSaveStepOf(field);
    if (watched == m_title && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            saveStep();
            return true; // Enter confirms the title and types nothing
        }
    }
    return DeviceScreen::eventFilter(watched, event);
}

AlarmFields AlarmEditor::fields() const {
    AlarmFields f;
    f.title = m_title->text();
    f.second = m_time->Second();
    f.minute = m_time->Minute();
    f.hour = m_time->Hour();
    for (int i = 0; i < 4; ++i)
        f.channels[i] = m_channels[i]->isChecked() ? 1 : 0;
    f.day = m_day->currentText();
    f.schedule = m_schedule->currentText();
    f.toggle = m_toggle->currentText();
    f.pulse = m_pulse->currentText();
    f.duration = m_duration->currentText();
    f.clockIP = m_clockIP->text();
    return f;
}

void AlarmEditor::showFields(const AlarmFields& f) {
    m_title->setText(f.title);
    m_time->setTimeOfDay(QTime(f.hour, f.minute, f.second));
    for (int i = 0; i < 4; ++i)
        m_channels[i]->setChecked(f.channels[i] == 1);
    m_day->setText(f.day);
    m_schedule->setText(f.schedule);
    m_toggle->setText(f.toggle);
    m_pulse->setText(f.pulse);
    m_duration->setText(f.duration);
    m_clockIP->setText(f.clockIP);
}

void AlarmEditor::setRecordFieldsEnabled(bool enabled) {
    m_time->setEnabled(enabled);
    for (QCheckBox* c : m_channels)
        c->setEnabled(enabled);
    for (QComboBox* box : {m_schedule, m_toggle, m_pulse, m_duration})
        box->setEnabled(enabled);
}

void AlarmEditor::refreshRemoveButton() { m_remove->setEnabled(m_removeAllowed && !m_sending); }

void AlarmEditor::setAlarmFilePath(const QString& path) {
    m_alarmFilePath = path;
    m_alarmFileName = path.mid(app().programFolder().size() + 1).left(255);
}

bool AlarmEditor::fieldChanged(QWidget* field) const {
    const AlarmFields now = fields();
    if (field == m_title)
        return now.title != m_shown.title;
    if (field == m_time)
        return now.second != m_shown.second || now.minute != m_shown.minute || now.hour != m_shown.hour;
    if (field == m_schedule)
        return now.schedule != m_shown.schedule;
    if (field == m_toggle)
        return now.toggle != m_shown.toggle;
    if (field == m_pulse)
        return now.pulse != m_shown.pulse;
    if (field == m_duration)
        return now.duration != m_shown.duration;
    if (field == m_clockIP)
        return now.clockIP != m_shown.clockIP;
    for (int i = 0; i < 4; ++i)
        if (field == m_channels[i])
            return now.channels[i] != m_shown.channels[i];
    return false;
}

void AlarmEditor::runSaveStepOf(QWidget* field) {
    if (field == m_clockIP)
        RecordIP();
    else
        saveStep();
}

void AlarmEditor::savePendingField() {
    QWidget* focused = focusWidget();
    if (!focused || m_inStoreStep)
        return;
    // The picker's focus sits on its inner line edit.
    if (m_time->isAncestorOf(focused))
        focused = m_time;
    if (fieldChanged(focused))
        runSaveStepOf(focused);
}

void AlarmEditor::saveStep() {
    if (ModifyRecord())
        ReopenFile(m_current);
}

void AlarmEditor::chooseDay() {
    setRecordFieldsEnabled(!isNoAlarm(m_day->currentText()));
    ModifyRecord();
}

void AlarmEditor::addRecord() {
    savePendingField();
    const int shownBefore = m_current;
    {
        // Filling and disabling the fields moves the focus on: that is no operator leaving a field.
        const QScopedValueRollback storeStep(m_inStoreStep, true);
        showFields(newRecordFields(m_clockIP->text()));
        setRecordFieldsEnabled(false);
    }
    // One past the last record the file holds: an existing record is never written over.
    m_count = m_file.recordCount() + 1;
    m_navigator->SetText(QString::number(m_count));
    m_current = m_count;
    m_readFailed = false;
    if (!ModifyRecord()) {
        m_count = m_file.recordCount();
        ReopenFile(shownBefore);
        return;
    }
    m_title->setFocus();
}

void AlarmEditor::removeRecord() { removeCurrentRecord(); }

bool AlarmEditor::removeCurrentRecord() {
    if (m_current < 1)
        return false;
    savePendingField();
    const int countBefore = m_count;
    m_found->clear();
    m_foundNumbers->clear();
    if (!m_file.removeRecord(m_current)) {
        ShowErrorMessage(m_file.lastError());
        ReopenFile(m_current);
        return false;
    }
    ReopenFile(m_current < countBefore ? m_current : m_current - 1);
    return true;
}

void AlarmEditor::searchTitles() {
    const QString text = trimBlanks(m_searchText->text());
    if (text.isEmpty() || trimBlanks(m_reopenPath).isEmpty())
        return;
    savePendingField();
    m_found->clear();
    m_foundNumbers->clear();
    if (!m_file.isOpen())
        m_file.open(m_reopenPath);
    const QStringList titles = m_file.titles();
    for (int number : ::searchTitles(titles, text)) {
        m_found->addItem(trimBlanks(titles[number - 1]));
        m_foundNumbers->addItem(QString::number(number));
    }
    ReopenFile(m_current);
}

void AlarmEditor::showPanel(bool all) {
    m_all->setVisible(all);
    m_allHint->setVisible(all);
    m_searchText->setVisible(!all);
    m_searchButton->setVisible(!all);
    m_found->setVisible(!all);
    m_foundHint->setVisible(!all);
}

void AlarmEditor::showListedRecord(QListWidget* numbers, int row) {
    if (row < 0 || row >= numbers->count())
        return;
    savePendingField();
    GetRecord(numbers->item(row)->text().toInt());
}

void AlarmEditor::navigate(RecordNavigator::Move move) {
    savePendingField();
    switch (move) {
    case RecordNavigator::First: GetRecord(1); break;
    case RecordNavigator::Previous: GetRecord(m_current - 1); break;
    case RecordNavigator::Next: GetRecord(m_current + 1); break;
    case RecordNavigator::Last: GetRecord(m_count); break;
    }
}

void AlarmEditor::sendSchedule() {
    savePendingField();
    m_sending = true;
    m_sendingLabel->show();
    m_sendingNumber->show();
    m_send->setEnabled(false);
    exitButton()->setEnabled(false);
    m_fileMenu->menuAction()->setEnabled(false);
    refreshRemoveButton();
    ScheduleSource source;
    source.readRecord = [this](int number, AlarmRecord& record, QString& error) {
        if (m_file.readRecord(number, record))
            return true;
        error = m_file.lastError();
        return false;
    };
    source.ethernetSelected = [] { return app().comm().ethernetSelected(); };
    source.takeDestination = [this] {
        values().CurrentRemoteIP = trimBlanks(m_clockIP->text());
        setDestination(values().CurrentRemoteIP);
    };
    runPlan(schedulePlan(m_count, source, values().AlarmDelay));
    m_sending = false;
    if (isClosed())
        return; // the program closed the screen during the send: nothing more runs
    ReopenFile(m_current);
    m_send->setEnabled(true);
    exitButton()->setEnabled(true);
    m_fileMenu->menuAction()->setEnabled(true);
    refreshRemoveButton();
    m_sendingLabel->hide();
    m_sendingNumber->hide();
}

void AlarmEditor::showSendStatus(const QString& text) { m_sendingNumber->setText(text); }
