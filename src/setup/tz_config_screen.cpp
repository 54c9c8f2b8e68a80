/*
 * Builds the Display Format screen for one zone's time zone rules, with zone, UTC hour offset,
 * zone pointer, display mode, 12/24 format and daylight lists. Picking a zone copies its fitted
 * text into the pointer, and picking an offset stores its split form. Send runs the zone rules
 * plan in passes, reading the lists through callbacks as frames are built. If any step went over
 * UDP, an identify query follows. A matching identify answer shows "Data Received" until a
 * single-shot timer clears it. Settings are restored through per-key checks with defaults and
 * saved under one section.
 */
#include "setup/tz_config_screen.h"

#include "platform/code_page_1252.h"
#include "setup/setup_frames.h"
#include "setup/zone_rules.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/editable_list.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"
#include "shell/reply_check.h"
#include "shell/settings_restore.h"
#include "shell/zone_rules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Section for every key read in restoreSettings and written in saveSettings.
const QString Section = QStringLiteral("TZConfig");

// A list with its label above it and, where it has one, the mode label below.
QWidget* labelled(QWidget* parent, const QString& caption, QWidget* list, const QString& mode = {}) {
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeLabel(cell, {}, caption));
    column->addWidget(list);
    // The mode label is optional; an empty mode adds nothing, so the cell then holds only the
    // caption and the list.
    if (!mode.isEmpty())
        column->addWidget(makeLabel(cell, {}, mode));
    return cell;
}

// Accepts trimmed integer text from -1 to 69. For example, " 5" passes, while "70" or "x" fails.
// -1, which saveSettings writes when nothing is selected, also passes.
bool isDisplayIndex(const QString& value) {
    bool ok = false;
    const int index = value.trimmed().toInt(&ok);
    return ok && index >= -1 && index <= 69;
}

// Text counts as usable when SplitUtcOffset can split it; the same function later yields the split
// that is stored.
bool isUsableOffset(const QString& value) {
    return SplitUtcOffset(value).has_value();
}

} // namespace

TzConfigScreen::TzConfigScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmTZConfig"), QStringLiteral("Display Format"),
                   ScreenPolicy{.addressLabels = {}, .portStep = ScreenPolicy::PortStep::Last}, parent) {
    auto* outer = new QVBoxLayout(this);
    auto* heading = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Display Format"), {13.5});
    outer->addWidget(heading, 0, Qt::AlignHCenter);

    m_zone = new EditableList(QStringLiteral("ZoneNumber"), this);
    m_offset = new EditableList(QStringLiteral("HourOffset2"), this);
    m_pointer = new EditableList(QStringLiteral("ZonePointer"), this);
    m_display = new EditableList(QStringLiteral("DisplayFormat"), this);
    m_format = new EditableList(QStringLiteral("Format1224"), this);
    m_daylight = new EditableList(QStringLiteral("DaylightSavings"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(labelled(this, QStringLiteral("Display/Zone Number"), m_zone));
    top->addWidget(labelled(this, QStringLiteral("UTC Hour Offset"), m_offset));
    top->addWidget(labelled(this, QStringLiteral("Zone Pointer"), m_pointer, QStringLiteral("(Mode 22)")));
    outer->addLayout(top);
    m_display->setMinimumContentsLength(60);
    outer->addWidget(
        labelled(this, QStringLiteral("Display Format"), m_display, QStringLiteral("(Mode 20)")));
    auto* middle = new QHBoxLayout;
    middle->addWidget(labelled(this, QStringLiteral("12/24 Format"), m_format, QStringLiteral("(Mode 23)")));
    middle->addWidget(
        labelled(this, QStringLiteral("Daylight Savings"), m_daylight, QStringLiteral("(Mode 24)")));
    outer->addLayout(middle);

    m_status = makeLabel(this, QStringLiteral("SendStatus"), QString(), {12, true});
    m_status->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_status);

    m_send = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Send"));
    outer->addLayout(addressAndExitRow(addressRow(), exitButton(), {m_send}));
    outer->addWidget(ipAndNameLabel());
    makeFixedDialog(this);

    // Each start restarts the 1500 ms count; on timeout the status label is cleared, whatever text
    // it holds at that moment.
    m_receivedTimer = new QTimer(this);
    m_receivedTimer->setSingleShot(true);
    m_receivedTimer->setInterval(1500);
    connect(m_receivedTimer, &QTimer::timeout, m_status, &QLabel::clear);

    // Address box edits are stored with the zero-padding rule, while sendRules stores the address
    // with the trimmed space-padded rule.
    storeAddressOnChange(&ZeroPaddedAddress);
    // A picked zone is fitted to two characters and copied to the zone pointer, so the pointer
    // follows the zone until it is changed by hand.
    connect(m_zone, &EditableList::picked, this, [this] {
        const QString zone = fromBytes(textField(m_zone->text(), 2));
        m_zone->setText(zone);
        m_pointer->setText(zone);
    });
    // Offset text that SplitUtcOffset cannot split leaves the previously stored split unchanged.
    connect(m_offset, &EditableList::picked, this, [this] {
        if (const auto split = SplitUtcOffset(m_offset->text()))
            storeUtcSplit(*split);
    });
    connect(m_send, &QPushButton::clicked, this, &TzConfigScreen::sendRules);
}

TzConfigScreen::~TzConfigScreen() = default;

// Stores clock address " 0" each time controls are prepared; sendRules replaces it from the
// address box at every send.
void TzConfigScreen::prepareControls() {
    storeClockAddress(QStringLiteral(" 0"));
    m_zone->fill(EditableList::numberItems(1, 24));
    m_display->fill(displayModeTexts());
    m_offset->fill(utcOffsetItems());
    m_pointer->fill(EditableList::numberItems(1, 24));
    m_format->fill({QStringLiteral("12"), QStringLiteral("24")});
    m_daylight->fill(EditableList::numberItems(0, 24));
}

void TzConfigScreen::restoreSettings() {
    // Each value is read with a default and a check, either notEmpty or a stricter one for the
    // display index and the offset.
    m_zone->setText(restoreSetting(Section, QStringLiteral("ZoneNumber"), QStringLiteral("  1"), notEmpty));
    m_display->setText(
        restoreSetting(Section, QStringLiteral("DisplayFormat"), QStringLiteral(" 2"), notEmpty));
    // The index is restored separately from the display text because sendRules sends the selected
    // index, not the text.
    m_display->setSelectedIndex(
        restoreSetting(Section, QStringLiteral("DisplayFormatIndex"), QStringLiteral(" 0"), isDisplayIndex)
            .trimmed()
            .toInt());
    m_offset->setText(
        restoreSetting(Section, QStringLiteral("HourOffset"), QStringLiteral("  0"), isUsableOffset));
    m_pointer->setText(
        restoreSetting(Section, QStringLiteral("ZonePointer"), QStringLiteral(" 1"), notEmpty));
    m_format->setText(restoreSetting(Section, QStringLiteral("Format1224"), QStringLiteral("12"), notEmpty));
    m_daylight->setText(
        restoreSetting(Section, QStringLiteral("DaylightSavings"), QStringLiteral(" 1"), notEmpty));
    // An offset that cannot be split stores a default UtcSplit{}, so no split from before the
    // restore survives it.
    storeUtcSplit(SplitUtcOffset(m_offset->text()).value_or(UtcSplit{}));
}

void TzConfigScreen::saveSettings() {
    app().write(Section, QStringLiteral("ZoneNumber"), m_zone->text());
    app().write(Section, QStringLiteral("DisplayFormat"), m_display->text());
    // Stored as a plain number so that isDisplayIndex can check it on the next restore.
    app().write(Section, QStringLiteral("DisplayFormatIndex"), QString::number(m_display->selectedIndex()));
    app().write(Section, QStringLiteral("HourOffset"), m_offset->text());
    app().write(Section, QStringLiteral("ZonePointer"), m_pointer->text());
    app().write(Section, QStringLiteral("Format1224"), m_format->text());
    app().write(Section, QStringLiteral("DaylightSavings"), m_daylight->text());
}

// Stopping a pending clear leaves the status label showing whatever it held at closing.
void TzConfigScreen::afterClosing() {
    m_receivedTimer->stop();
}

QByteArray TzConfigScreen::zoneField() const {
    // Justified once as the send starts; a zone typed during the send is fitted again, so that
    // every frame keeps its 35 characters.
    return textField(m_zone->text(), 2);
}

void TzConfigScreen::sendRules() {
    // The clock address is taken from the address box at each send, trimmed and space-padded.
    storeClockAddress(TrimmedSpacePaddedAddress(addressText()));
    // The zone box shows the fitted zone before the first frame goes out.
    m_zone->setText(fromBytes(zoneField()));
    m_status->setText(QStringLiteral("Sending "));
    // Send stays disabled until the plan completes; a plan cut short by closing leaves Send
    // disabled and "Sending " shown.
    m_send->setEnabled(false);

    // Each field is a callback, so the plan reads a control's value when it builds a frame rather
    // than a copy taken here.
    ZoneRulesBoxes boxes;
    boxes.zone = [this] { return m_zone->text(); };
    boxes.pointer = [this] { return m_pointer->text(); };
    boxes.displayModeIndex = [this] { return m_display->selectedIndex(); };
    boxes.hourFormat = [this] { return m_format->text(); };
    boxes.daylightRule = [this] { return m_daylight->text(); };
    const RunResult sent = runPlanByPasses(zoneRulesPlan(boxes));
    if (!sent.completed)
        return; // the screen closed during a pause: nothing more goes out
    m_status->clear();
    m_send->setEnabled(true);
    // The identify query runs only when UDP was used; its answer is checked in datagramArrived.
    if (sent.udpRan)
        runPlan({identifyQueryStep()});
}

void TzConfigScreen::datagramArrived(const QByteArray& datagram, const QHostAddress& sender) {
    // The stored clock address that both the sender check and the carried address check compare
    // against.
    const QString asked = values().CurrentRemoteIP;
    if (!m_replySource.fromAskedClock(sender, asked))
        return;
    // The carried address, each octet as a plain number, must be the clock IP address as stored.
    const auto carried = identifyReplyAddress(datagram);
    if (!carried || carried->toString() != asked)
        return;
    // Shown for 1500 ms after the last matching answer; a timer, so that arrivals go on meanwhile.
    m_status->setText(QStringLiteral("Data Received"));
    m_receivedTimer->start();
}
