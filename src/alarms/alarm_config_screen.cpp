/*
 * An alarm configuration dialog in which five editable lists, a time picker and two date pickers
 * each send a frame of their own as soon as they change. Each send goes through DeviceScreen's
 * sendAddressed, with an address-formatting function and a lambda that builds the frame from the
 * current alarm or range number. restoreSettings and saveSettings copy the controls to and from
 * the "Alarm" section of the program settings, and afterPosition stores " 0" as the clock address
 * first. A text-change hook keeps the alarm-number and range-number boxes at exactly two
 * characters.
 */
#include "alarms/alarm_config_screen.h"
#include "alarms/alarm_codes.h"
#include "alarms/alarm_frames.h"
#include "platform/code_page_1252.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/date_time_picker.h"
#include "shell/controls/list_box.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Every setting this screen reads or writes lives under this one section name.
const QString Section = QStringLiteral("Alarm");

// The number boxes always hold two characters: the text trimmed and right-justified with blanks,
// a longer one keeping its last two. An emoji is one character, as the '?' it goes out as.
QString twoCharacters(const QString& text) {
    // For example, " 7 " trims to "7" and becomes " 7"; "123" keeps "23"; an empty text becomes
    // two blanks.
    const QString last = lastCharacters(trimBlanks(text), 2);
    return QString(2 - characterCount(last), QLatin1Char(' ')) + last;
}

// setEditText raises editTextChanged again, but the second pass sees an already padded text and
// changes nothing, so the hook never loops. Typing "1" gives " 1"; typing "2" after it gives "
// 12", which trims to "12"; a third digit "3" leaves "23".
void keepTwoCharacters(QComboBox* box) {
    QObject::connect(box, &QComboBox::editTextChanged, box, [box](const QString& text) {
        const QString padded = twoCharacters(text);
        if (padded != text) {
            box->setEditText(padded);
            // The cursor goes after the two characters, so the next key lands at the end, where
            // the last-two rule keeps it.
            box->lineEdit()->setCursorPosition(int(padded.size()));
        }
    });
}

// A labelled column: caption above, control, hint below.
QVBoxLayout* column(QLabel* caption, QWidget* control, QLabel* hint, QLabel* hint2 = nullptr) {
    // The final stretch holds caption, control and hints together at the top when neighbouring
    // columns differ in height.
    auto* c = new QVBoxLayout;
    c->addWidget(caption, 0, Qt::AlignHCenter);
    c->addWidget(control, 0, Qt::AlignHCenter);
    c->addWidget(hint, 0, Qt::AlignHCenter);
    if (hint2)
        c->addWidget(hint2, 0, Qt::AlignHCenter);
    c->addStretch();
    return c;
}
} // namespace

AlarmConfigScreen::AlarmConfigScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmAlarm"), QStringLiteral("Alarm Configuration"),
                   ScreenPolicy{.remoteHost = ScreenPolicy::RemoteHost::AllClocks,
                                .hasIpAndName = false,
                                .addressLabels = {"Label3(0)", "Label6"},
                                .portStep = ScreenPolicy::PortStep::Last,
                                .closingSave = ScreenPolicy::ClosingSave::UdpOnly,
                                .portClosing = ScreenPolicy::PortClosing::WhenSerialSelected},
                   parent) {
    // The alarm group list starts at 0, which its hint label describes as using the date range;
    // the range numbers run only 1..20.
    m_alarmNumber =
        listBox(QStringLiteral("AlarmNumber"), EditableList::numberItems(1, 99), QStringLiteral("1"), this);
    // Built from the code-ordered day texts, so a picked entry's index is its day code (see
    // sendDays).
    m_dayOfWeek = listBox(QStringLiteral("DayofWeek"), dayTextsInCodeOrder(), QStringLiteral("2"), this);
    m_alarmGroup =
        listBox(QStringLiteral("AlarmGroup"), EditableList::numberItems(0, 99), QStringLiteral("2"), this);
    m_activeGroup =
        listBox(QStringLiteral("ActiveGroup"), EditableList::numberItems(1, 99), QStringLiteral("1"), this);
    m_rangeNumber = listBox(QStringLiteral("DateRangeNumber"), EditableList::numberItems(1, 20),
                            QStringLiteral("1"), this);
    // Only these two boxes are padded: their texts go into the frames as the alarm or range
    // number.
    keepTwoCharacters(m_alarmNumber);
    keepTwoCharacters(m_rangeNumber);
    // Only the time part of this picker is sent; it starts at 23:59:59 on the picker's zero date.
    m_time =
        new DateTimePicker(QStringLiteral("DTPicker11"), DateTimePicker::Shows::Time, PickerStoredForm::Time,
                           QDateTime(DateTimePicker::zeroDate(), QTime(23, 59, 59)), this);
    // Both date pickers start on 1 January 2002, and only their date part is sent.
    const QDateTime firstDay(QDate(2002, 1, 1), QTime(0, 0));
    m_start = new DateTimePicker(QStringLiteral("DTPicker12"), DateTimePicker::Shows::Date,
                                 PickerStoredForm::Date, firstDay, this);
    m_end = new DateTimePicker(QStringLiteral("DTPicker13"), DateTimePicker::Shows::Date,
                               PickerStoredForm::Date, firstDay, this);

    setTextFont(addressBox(), {12});
    // Every change of the address box stores it; nothing is sent.
    storeAddressOnChange(&ZeroPaddedAddress);

    // The alarm number and range number lists have no send of their own: a change there goes out
    // only with the next time, day, group or date change, which reads them at send time.
    connect(m_time, &DateTimePicker::Change, this, &AlarmConfigScreen::sendAlarmTime);
    // picked carries the entry index, which sendDays uses directly as the day code.
    connect(m_dayOfWeek, &EditableList::picked, this, &AlarmConfigScreen::sendDays);
    connect(m_alarmGroup, &EditableList::picked, this,
            [this] { sendWithAlarmNumber(&AlarmGroupFrame, m_alarmGroup); });
    connect(m_activeGroup, &EditableList::picked, this,
            [this] { sendWithAlarmNumber(&ActiveGroupFrame, m_activeGroup); });
    connect(m_start, &DateTimePicker::Change, this, [this] { sendRange(&RangeStartFrame, m_start); });
    connect(m_end, &DateTimePicker::Change, this, [this] { sendRange(&RangeEndFrame, m_end); });

    // Layout: the title; alarm number, time and days; the two group boxes; address and Exit.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        makeLabel(this, QStringLiteral("Label10"), QStringLiteral("Alarm Configuration Parameters"), {13.5}),
        0, Qt::AlignHCenter);
    auto* top = new QHBoxLayout;
    top->addLayout(column(makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Alarm Number")),
                          m_alarmNumber,
                          makeLabel(this, QStringLiteral("Label17"), QStringLiteral("(1-99)"))));
    top->addLayout(column(makeLabel(this, QStringLiteral("Label4(4)"), QStringLiteral("Alarm Time"), {9.75}),
                          m_time,
                          makeLabel(this, QStringLiteral("Label0(0)"), QStringLiteral("  Hrs   Min   Sec"))));
    top->addLayout(column(makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Days of Week")),
                          m_dayOfWeek,
                          makeLabel(this, QStringLiteral("Label11"), QStringLiteral("(Mode 29)"))));
    layout->addLayout(top);

    // The labels in each group box are parented to that box, so they sit inside its frame.
    auto* groups = new QGroupBox(QStringLiteral("Alarm Groups"), this);
    auto* groupRow = new QHBoxLayout(groups);
    groupRow->addLayout(
        column(makeLabel(groups, QStringLiteral("Label4(1)"), QStringLiteral("Alarm Group Assignment")),
               m_alarmGroup, makeLabel(groups, QStringLiteral("Label18"), QStringLiteral("(Mode 38)")),
               makeLabel(groups, QStringLiteral("Label15"), QStringLiteral("0=Use Date Range Below"))));
    groupRow->addLayout(column(
        makeLabel(groups, QStringLiteral("Label5(1)"), QStringLiteral("Active Alarm Group")), m_activeGroup,
        makeLabel(groups, QStringLiteral("Label14"), QStringLiteral("99=All Groups Active")),
        makeLabel(groups, QStringLiteral("Label19"), QStringLiteral("(Mode 37-1)"))));
    layout->addWidget(groups);

    auto* range = new QGroupBox(QStringLiteral("Alarm Date Range"), this);
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->addLayout(
        column(makeLabel(range, QStringLiteral("Label13"), QStringLiteral("Alarm Group Number")),
               m_rangeNumber, makeLabel(range, QStringLiteral("Label9"), QStringLiteral("(1-20)"))));
    rangeRow->addLayout(
        column(makeLabel(range, QStringLiteral("Label5(2)"), QStringLiteral("Alarm Schedule Start  Date")),
               m_start, makeLabel(range, QStringLiteral("Label3(2)"), QStringLiteral(" Mon  Day    Year"))));
    rangeRow->addLayout(
        column(makeLabel(range, QStringLiteral("Label5(3)"), QStringLiteral("Alarm Schedule End Date")),
               m_end, makeLabel(range, QStringLiteral("Label3(4)"), QStringLiteral(" Mon  Day    Year"))));
    layout->addWidget(range);

    layout->addLayout(addressAndExitRow(addressRow(), exitButton(), {}, AddressPlace::Centred));

    // A fixed dialog of its design size, or larger where the fonts need it.
    const QSize design(7890 / 15, 6210 / 15);
    // With the integer divisions the design size is 526 × 414; a sizeHint of 600 × 400 would give
    // 600 × 414.
    makeFixedDialog(this, sizeHint().expandedTo(design));
}

// " 0" is the two-character, blank-padded form of clock address 0.
void AlarmConfigScreen::afterPosition() {
    // Before anything else touches the address.
    storeClockAddress(QStringLiteral(" 0"));
}

// The day and group texts are restored exactly as stored; only the two number boxes are padded.
void AlarmConfigScreen::restoreSettings() {
    // The address box holds at most two characters, a stored text included.
    addressBox()->setText(firstCharacters(addressBox()->text(), 2));
    // Padded here: the reader drops the stored blank, and a text equal to the box's first one
    // raises no change that would pad it.
    m_alarmNumber->setText(twoCharacters(app().read(Section, QStringLiteral("AlarmNumber"))));
    m_dayOfWeek->setText(app().read(Section, QStringLiteral("DayofWeek")));
    m_alarmGroup->setText(app().read(Section, QStringLiteral("AlarmGroup")));
    m_activeGroup->setText(app().read(Section, QStringLiteral("ActiveGroup")));
    m_time->restoreSetting(Section, QStringLiteral("AlarmTime"));
    m_start->restoreSetting(Section, QStringLiteral("BegAlarmDate"));
    m_end->restoreSetting(Section, QStringLiteral("EndAlarmDate"));
    m_rangeNumber->setText(twoCharacters(app().read(Section, QStringLiteral("DateRangeNumber"))));
}

// The texts are written as displayed, so after a send the alarm number may be stored zero-padded,
// such as "07"; restoreSettings pads it to two characters again on the next opening.
void AlarmConfigScreen::saveSettings() {
    app().write(Section, QStringLiteral("AlarmNumber"), m_alarmNumber->currentText());
    app().write(Section, QStringLiteral("DayofWeek"), m_dayOfWeek->currentText());
    app().write(Section, QStringLiteral("AlarmGroup"), m_alarmGroup->currentText());
    app().write(Section, QStringLiteral("ActiveGroup"), m_activeGroup->currentText());
    m_time->saveSetting(Section, QStringLiteral("AlarmTime"));
    m_start->saveSetting(Section, QStringLiteral("BegAlarmDate"));
    m_end->saveSetting(Section, QStringLiteral("EndAlarmDate"));
    app().write(Section, QStringLiteral("DateRangeNumber"), m_rangeNumber->currentText());
}

// zeroPaddedTwo turns " 7" into "07" (trimmed "7", then "007", last two). setText then fires the
// two-character hook, which keeps "07" because it already has two characters. The rewritten text
// is returned so the caller's frame and the box agree.
QString AlarmConfigScreen::rewriteAlarmNumber() {
    // Zero-padded; the box's own rule leaves two characters without blanks as they are.
    m_alarmNumber->setText(zeroPaddedTwo(m_alarmNumber->currentText()));
    return m_alarmNumber->currentText();
}

// The time frame takes the alarm number as it stands in the box, blank-padded, without rewriting
// it, and addresses it in the double-zero-padded form.
void AlarmConfigScreen::sendAlarmTime() {
    sendAddressed(&DoubleZeroPaddedAddress, [this](const QByteArray& address) {
        return AlarmTimeFrame(address, m_alarmNumber->currentText(), m_time->value().time());
    });
}

// The number is rewritten to its zero-padded form inside the lambda, when sendAddressed builds the
// frame.
void AlarmConfigScreen::sendDays(int index) {
    // The list stands in code order: the entry's position is its day code.
    sendAddressed(&TrimmedSpacePaddedAddress, [this, index](const QByteArray& address) {
        return AlarmDaysFrame(address, rewriteAlarmNumber(), index);
    });
}

// Shared by the alarm group and active group sends: the frame builder is passed in, and the chosen
// list's text becomes the value.
void AlarmConfigScreen::sendWithAlarmNumber(QByteArray (*frame)(const QByteArray&, const QString&,
                                                                const QString&),
                                            QComboBox* value) {
    sendAddressed(&TrimmedSpacePaddedAddress, [this, frame, value](const QByteArray& address) {
        // The number is rewritten before the value is read, and both go into the same frame.
        const QString number = rewriteAlarmNumber();
        return frame(address, number, value->currentText());
    });
}

// Shared by the start and end pickers. The range number goes out as displayed, and only the
// picker's date is used.
void AlarmConfigScreen::sendRange(QByteArray (*frame)(const QByteArray&, const QString&, const QDate&),
                                  DateTimePicker* picker) {
    sendAddressed(&DoubleZeroPaddedAddress, [this, frame, picker](const QByteArray& address) {
        return frame(address, m_rangeNumber->currentText(), picker->value().date());
    });
}
