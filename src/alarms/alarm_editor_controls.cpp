/*
 * buildAlarmEditorControls creates every control of the alarm editor on the given screen and
 * returns pointers to them in an AlarmEditorControls. It also lays them out: record fields,
 * navigator and buttons on the left, the All/Search frame on the right, a status bar with a clock,
 * and a File menu wired to the three given commands. No field is connected to the record store
 * here; the editor does that. The lists are filled from the shared code tables and number ranges,
 * and the screen's size and minimum are set last, because they are computed from the finished
 * layout.
 */
#include "alarms/alarm_editor_controls.h"
#include "alarms/alarm_codes.h"
#include "alarms/alarm_file_dialogs.h"
#include "alarms/record_navigator.h"
#include "shell/controls/date_time_picker.h"
#include "shell/controls/list_box.h"
#include "shell/controls/typing_limit.h"
#include "shell/device_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Labels wrap by default; the one-line labels turn wrapping off again after creation.
QLabel* label(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

// autoDefault is off, so pressing Enter in a field does not press these buttons.
QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
} // namespace

AlarmEditorControls buildAlarmEditorControls(DeviceScreen& screen, const AlarmFileCommands& fileCommands) {
    AlarmEditorControls c;
    // The fields of a record, in the order of the screen.
    c.path = label(QString(), &screen, QStringLiteral("Label21"));
    c.path->setAlignment(Qt::AlignCenter);
    c.path->setTextFormat(Qt::PlainText);
    c.navigator = new RecordNavigator(&screen);
    c.navigator->setToolTip(
        QStringLiteral("Select the left or right arrows to move through the alarm record list."));
    c.add = button(QStringLiteral("cmdAdd"), QStringLiteral("&Create New Alarm Record"), &screen);
    c.add->setToolTip(QStringLiteral("Creates a new blank entry - complete fields as required"));
    c.remove = button(QStringLiteral("cmdRemove"), QStringLiteral("&Remove Current Alarm Record"), &screen);
    c.remove->setToolTip(QStringLiteral("Immediately deletes the currently displayed record"));
    c.title = new QLineEdit(&screen);
    c.title->setObjectName(QStringLiteral("txtCap(0)"));
    // The title takes at most 30 typed characters.
    limitTypedLength(c.title, 30);
    c.title->setToolTip(
        QStringLiteral("This field is optional and is used to identify the alarm entry.  This field "
                       "will not be sent to the display."));
    // Editor order differs from code order, so here the index is not the day code; the editor
    // works with the day text instead.
    c.day = listBox(QStringLiteral("AlarmDay"), editorDayTexts(), QString(), &screen);
    c.day->setToolTip(QStringLiteral("Day(s) of the week to sound the alarm."));
    // The record time starts at 00:00 on the picker's zero date.
    c.time =
        new DateTimePicker(QStringLiteral("AlarmTime"), DateTimePicker::Shows::Time, PickerStoredForm::Time,
                           QDateTime(DateTimePicker::zeroDate(), QTime(0, 0)), &screen);
    c.schedule =
        listBox(QStringLiteral("AlarmSchedule"), EditableList::numberItems(1, 99), QString(), &screen);
    c.schedule->setToolTip(
        QStringLiteral("Alarms may be placed in groups.  Go to Alarm Misc to change the selected "
                       "alarm group or group date range."));
    c.toggle = listBox(QStringLiteral("AlarmToggle"), actionTexts(), QString(), &screen);
    c.toggle->setToolTip(
        QStringLiteral("Turn the alarm On or Off for long periods.  Use one record to turn on and "
                       "another to turn off.  Also used to automatically control timer operations "
                       "using real time alarm settings."));
    // The tooltips give 0 a special meaning for both pulse (steady alarm) and duration (default
    // duration).
    c.pulse = listBox(QStringLiteral("IndivPulse"), EditableList::numberItems(0, 99), QString(), &screen);
    c.pulse->setToolTip(
        QStringLiteral("If 0, a steady alarm is produced.  If greater than 0, the alarm is pulsed by "
                       "the alarm is pulsed by the selected number of pulses per second for this "
                       "record only."));
    c.duration =
        listBox(QStringLiteral("IndivDuration"), EditableList::numberItems(0, 99), QString(), &screen);
    c.duration->setToolTip(
        QStringLiteral("If 0, the default alarm duration is used.  If greater than 0, the selected "
                       "duration is used for this record only"));
    auto* channelFrame = new QGroupBox(QStringLiteral("Alarm Channel"), &screen);
    auto* channelRow = new QHBoxLayout(channelFrame);
    // Box i stands for channel i+1 and maps to channels[i] in the record fields.
    for (int i = 0; i < 4; ++i) {
        c.channels[i] = new QCheckBox(QStringLiteral("Chan %1").arg(i + 1), channelFrame);
        c.channels[i]->setObjectName(QStringLiteral("ChannelCheck%1").arg(i + 1));
        channelRow->addWidget(c.channels[i]);
    }
    // Clock address 0..99, starting at "0".
    c.clockAddress = listBox(QStringLiteral("ClockAddress1"), EditableList::numberItems(0, 99),
                             QStringLiteral("0"), &screen);
    c.clockAddress->setToolTip(
        QStringLiteral("Clock address 0-99 - usually used with serial communications"));
    c.clockIP = new QLineEdit(QStringLiteral("255.255.255.255"), &screen);
    c.clockIP->setObjectName(QStringLiteral("ClockIP"));
    limitTypedLength(c.clockIP, 15);
    c.clockIP->setToolTip(
        QStringLiteral("Enter IP address for a specific display, or enter 255.255.255.255 to address "
                       "all clocks on a subnet."));
    c.send =
        button(QStringLiteral("Command1"), QStringLiteral("Send All Alarm Records to the Clock"), &screen);
    c.send->setToolTip(QStringLiteral("Sends all alarm data to the specified clock(s)"));
    c.sendingLabel = label(QStringLiteral("SENDING ALARM DATA:"), &screen, QStringLiteral("Label12"));
    c.sendingNumber = label(QString(), &screen, QStringLiteral("Label15"));
    // Both status labels start hidden, and sendSchedule shows them only for the length of a send.
    for (QLabel* l : {c.sendingLabel, c.sendingNumber}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setWordWrap(false); // one line, whatever room the row leaves it
        // The room they take when shown is kept while they are hidden: the send squeezes nothing.
        QSizePolicy policy = l->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        l->setSizePolicy(policy);
        l->hide();
    }

    // The search frame.
    auto* search = new QGroupBox(QStringLiteral("Search"), &screen);
    search->setObjectName(QStringLiteral("fraSearch"));
    // Checkable buttons, All checked first; the editor keeps the two in opposite states.
    c.browse = button(QStringLiteral("chkBrowse"), QStringLiteral("&All"), search);
    c.browse->setCheckable(true);
    c.browse->setChecked(true);
    c.browse->setToolTip(QStringLiteral("Display all records in list form in the text box below."));
    c.searchMode = button(QStringLiteral("chkSearch"), QStringLiteral("&Search"), search);
    c.searchMode->setCheckable(true);
    c.searchMode->setToolTip(QStringLiteral("Search the all three text fields for one or more records."));
    c.all = new QListWidget(search);
    c.all->setObjectName(QStringLiteral("lstAll"));
    // The hidden number lists hold the record number for the same row of the visible list.
    c.allNumbers = new QListWidget(search);
    c.allNumbers->setObjectName(QStringLiteral("lstAll1"));
    c.allNumbers->hide();
    c.allHint = label(QStringLiteral("Click on above iitem to select it."), search, QStringLiteral("Label8"));
    c.searchText = new QLineEdit(search);
    c.searchText->setObjectName(QStringLiteral("txtSearch"));
    c.searchButton = new QPushButton(search);
    c.searchButton->setObjectName(QStringLiteral("Button"));
    c.searchButton->setIcon(screen.style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The search button is made default, unlike the buttons built with button(), which have
    // autoDefault off.
    c.searchButton->setDefault(true);
    c.found = new QListWidget(search);
    c.found->setObjectName(QStringLiteral("lstSearch"));
    c.foundNumbers = new QListWidget(search);
    c.foundNumbers->setObjectName(QStringLiteral("lstSearch1"));
    c.foundNumbers->hide();
    c.foundHint =
        label(QStringLiteral("Double click on above item to select it."), search, QStringLiteral("Label18"));
    // Both panels share one layout; showPanel hides whichever one is not in use.
    auto* searchLayout = new QVBoxLayout(search);
    auto* modes = new QHBoxLayout;
    modes->addWidget(c.browse);
    modes->addWidget(c.searchMode);
    searchLayout->addLayout(modes);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(c.searchText);
    searchRow->addWidget(c.searchButton);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(c.all);
    searchLayout->addWidget(c.allHint);
    searchLayout->addWidget(c.found);
    searchLayout->addWidget(c.foundHint);

    // Layout: heading and path; navigator between Create and Remove; the fields; address, clock IP,
    // Send and Exit; the search frame on the right; the status bar along the bottom.
    auto* left = new QVBoxLayout;
    auto* heading = label(QStringLiteral("Alarm Schedule Editor"), &screen);
    QFont headingFont = heading->font();
    // The heading is 1.5 times the label font size, in bold.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setWordWrap(false); // one line: a wrapped heading is cut short by its own height
    left->addWidget(heading, 0, Qt::AlignHCenter);
    left->addWidget(c.path);
    // The grid puts "Alarm Address" in column 2, directly above the navigator.
    auto* navRow = new QGridLayout;
    navRow->addWidget(label(QStringLiteral("Alarm Address"), &screen), 0, 2, Qt::AlignHCenter);
    navRow->addWidget(c.add, 1, 0);
    navRow->addWidget(label(QStringLiteral("Move Back"), &screen), 1, 1, Qt::AlignRight);
    navRow->addWidget(c.navigator, 1, 2);
    navRow->addWidget(label(QStringLiteral("Move Forward"), &screen), 1, 3);
    navRow->addWidget(c.remove, 1, 4);
    left->addLayout(navRow);
    left->addWidget(
        label(QStringLiteral("Alarm Record Title (Optional)"), &screen, QStringLiteral("lblCap(0)")));
    left->addWidget(c.title);
    left->addWidget(label(QStringLiteral("Press Enter to confirm entry."), &screen));
    auto* dayTime = new QGridLayout;
    dayTime->addWidget(label(QStringLiteral("Alarm Day Code"), &screen), 0, 0);
    dayTime->addWidget(c.day, 1, 0);
    dayTime->addWidget(label(QStringLiteral("Alarm Time"), &screen), 0, 1);
    dayTime->addWidget(c.time, 1, 1);
    left->addLayout(dayTime);
    auto* valueGrid = new QGridLayout;
    valueGrid->addWidget(label(QStringLiteral("Alarm Schedule"), &screen), 0, 0);
    valueGrid->addWidget(c.schedule, 1, 0);
    valueGrid->addWidget(label(QStringLiteral("Mode 38 - Assigns each alarm entry to a schedule"), &screen),
                         2, 0);
    valueGrid->addWidget(label(QStringLiteral("Alarm Toggle"), &screen), 0, 1);
    valueGrid->addWidget(c.toggle, 1, 1);
    valueGrid->addWidget(label(QStringLiteral("Alarm Pulse"), &screen), 3, 0);
    valueGrid->addWidget(c.pulse, 4, 0);
    valueGrid->addWidget(label(QStringLiteral("(pulses per second)"), &screen), 5, 0);
    valueGrid->addWidget(
        label(QStringLiteral("Also, wireless alarm pulse pattern - See Mode 34. Set to 32 for tone "
                             "generators."),
              &screen),
        6, 0);
    valueGrid->addWidget(label(QStringLiteral("Alarm Duration"), &screen), 3, 1);
    valueGrid->addWidget(c.duration, 4, 1);
    valueGrid->addWidget(label(QStringLiteral("(seconds duration)"), &screen), 5, 1);
    valueGrid->addWidget(
        label(QStringLiteral("Also, wireless relay channel, See Mode 30 - 1= ch. 1, 2= ch. 2, and 0=both "
                             "ch."),
              &screen),
        6, 1);
    left->addLayout(valueGrid);
    left->addWidget(channelFrame);
    auto* bottom = new QGridLayout;
    bottom->addWidget(label(QStringLiteral("Clock Address (0 = all clocks)"), &screen), 0, 0);
    bottom->addWidget(c.clockAddress, 1, 0);
    bottom->addWidget(
        label(QStringLiteral("Clock IP address, or enter 255.255.255.255 for all clocks on the same "
                             "subnet."),
              &screen),
        0, 1);
    bottom->addWidget(c.clockIP, 1, 1);
    bottom->addWidget(c.send, 1, 2);
    bottom->addWidget(screen.exitButton(), 1, 3);
    // Row 2 places the sending labels under the clock IP and Send.
    bottom->addWidget(c.sendingLabel, 2, 1, Qt::AlignRight);
    bottom->addWidget(c.sendingNumber, 2, 2);
    left->addLayout(bottom);

    auto* columns = new QHBoxLayout;
    // The left column takes three parts of the width for every one part given to the search frame.
    columns->addLayout(left, 3);
    columns->addWidget(search, 1);
    auto* outer = new QVBoxLayout(&screen);
    outer->addLayout(columns);
    auto* statusBar = new QStatusBar(&screen);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    statusBar->addWidget(new QLabel(QStringLiteral("Quenbyco, Inc."), statusBar), 1);
    auto* clock = new QLabel(statusBar);
    statusBar->addPermanentWidget(clock);
    // The timer is parented to the screen and refreshes the clock every second; the first call
    // fills the label at once.
    auto* tick = new QTimer(&screen);
    auto showTime = [clock] {
        clock->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
    };
    QObject::connect(tick, &QTimer::timeout, clock, showTime);
    showTime();
    tick->start(1000);
    outer->addWidget(statusBar);

    c.menuBar = new QMenuBar(&screen);
    // The File menu's actions run the three commands passed in by the editor.
    c.fileMenu = addAlarmFileMenu(c.menuBar, &screen, fileCommands);
    outer->setMenuBar(c.menuBar);

    // The design size (the opening makes it larger where the controls need it). The screen is never
    // made smaller than its minimum: as narrow as its controls allow, and as tall as its wrapped
    // labels are at that width, so no line of theirs and no control is cut.
    screen.resize(11085 / 15, 8190 / 15);
    const int minimumWidth = std::max(screen.minimumSizeHint().width(), 10110 / 15);
    screen.setMinimumSize(minimumWidth, std::max(outer->totalHeightForWidth(minimumWidth), 6030 / 15));
    return c;
}
