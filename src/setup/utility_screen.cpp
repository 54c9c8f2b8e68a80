/*
 * Builds the Utility Commands screen. Its buttons send single fixed command frames, erase
 * lettering, send the PC time as UTC or local, and write or read one value pair at two mode
 * addresses. The fixed commands and the mode write and read each run as a one-step plan that
 * stores the address with the trimmed space-padded rule. Mode read answers come either as UDP
 * datagrams, accepted only from the clock asked, or over serial through a read-back poll started
 * on opening; both paths fill the two value boxes. A one-second timer refreshes the shown PC time
 * while the screen is open.
 */
#include "setup/utility_screen.h"

#include "platform/code_page_1252.h"
#include "setup/setup_frames.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/controls/typing_limit.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"
#include "shell/reply_check.h"
#include "shell/serial_poll.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The mode read: ClockAddress stored from the address box, the frame built from the two mode
// addresses, and the screen aimed at the clock in use first when "Ethernet UDP" is ticked: the
// answer must come from that clock, whatever the socket was aimed at.
SendStep modeReadStep(DeviceScreen& screen, const QLineEdit* addr1, const QLineEdit* addr2) {
    SendStep step;
    step.storeRule = &TrimmedSpacePaddedAddress;
    // before holds a reference to the screen, so the step must run while the screen exists; when
    // Ethernet is not selected, the destination is left as it is.
    step.before = [&screen] {
        if (app().comm().ethernetSelected())
            screen.setDestination(values().CurrentRemoteIP);
    };
    // The two box texts are read when the frame is built, not when the step is made.
    step.frame = [addr1, addr2](const StepInput& in) {
        return ModeReadFrame(in.address, addr1->text(), addr2->text());
    };
    return step;
}

// A command button with its caption label below it.
QWidget* buttonOverLabel(QWidget* parent, QPushButton* button, QLabel* label, QLabel* above = nullptr) {
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    // The optional label goes above the button; in this file only Erase Lettering passes one, and
    // that label is the send status.
    if (above)
        column->addWidget(above, 0, Qt::AlignHCenter);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    return cell;
}

} // namespace

UtilityScreen::UtilityScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmCommands"), QStringLiteral("Utility Commands"),
                   ScreenPolicy{.closingSave = ScreenPolicy::ClosingSave::None,
                                .portClosing = ScreenPolicy::PortClosing::Always},
                   parent) {
    auto* outer = new QVBoxLayout(this);
    auto* heading = makeLabel(this, QStringLiteral("Label12"),
                              QStringLiteral("KWZ Digital Clock/Counter/Timer Utility Commands"), {13.5});
    outer->addWidget(heading, 0, Qt::AlignHCenter);

    // First row: PC time, reset, zone numbers.
    auto* first = new QHBoxLayout;
    auto* timeCell = new QWidget(this);
    auto* timeGrid = new QGridLayout(timeCell);
    timeGrid->setContentsMargins(0, 0, 0, 0);
    auto* sendTimeButton = makeButton(timeCell, QStringLiteral("Command2"), QStringLiteral("Send Time"));
    m_utc = new QRadioButton(QStringLiteral("UTC"), timeCell);
    m_utc->setObjectName(QStringLiteral("Option1(0)"));
    m_local = new QRadioButton(QStringLiteral("Local"), timeCell);
    m_local->setObjectName(QStringLiteral("Option1(1)"));
    m_clock = makeLabel(timeCell, QStringLiteral("Label18"), QString(), {12});
    timeGrid->addWidget(sendTimeButton, 0, 0, 2, 1);
    timeGrid->addWidget(m_utc, 0, 1);
    timeGrid->addWidget(m_local, 1, 1);
    timeGrid->addWidget(m_clock, 2, 0, 1, 2, Qt::AlignHCenter);
    first->addWidget(timeCell);
    auto* reset = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    first->addWidget(buttonOverLabel(
        this, reset, makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Reset Clock"))));
    auto* zones = makeButton(this, QStringLiteral("Command3"), QStringLiteral("Zone Numbers"));
    first->addWidget(buttonOverLabel(
        this, zones, makeLabel(this, QStringLiteral("Label2"), QStringLiteral(" Zone Location Numbers"))));
    outer->addLayout(first);

    // Second row: all on, erase lettering, idle.
    auto* second = new QHBoxLayout;
    auto* allOn = makeButton(this, QStringLiteral("Command7"), QStringLiteral("All On"));
    second->addWidget(buttonOverLabel(
        this, allOn, makeLabel(this, QStringLiteral("Label9"), QStringLiteral("Turn On All Segments"))));
    // showSendStatus writes into this label, which sits above the Erase Lettering button.
    m_sendStatus =
        makeLabel(this, QStringLiteral("SendStatus"), QString(), {9.75, true, QStringLiteral("Arial")});
    auto* erase = makeButton(this, QStringLiteral("Command10"), QStringLiteral("Erase Lettering"));
    second->addWidget(buttonOverLabel(
        this, erase, makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Erase All Digital Lettering")),
        m_sendStatus));
    auto* idle = makeButton(this, QStringLiteral("Command9"), QStringLiteral("Idle Display"));
    second->addWidget(buttonOverLabel(
        this, idle, makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Temporary Display Idle"))));
    outer->addLayout(second);

    auto* saveGroup = new QGroupBox(QStringLiteral("Configuration Save and Restore"), this);
    auto* saveRow = new QHBoxLayout(saveGroup);
    auto* factory = makeButton(saveGroup, QStringLiteral("Command8"), QStringLiteral("Restore"));
    saveRow->addWidget(buttonOverLabel(
        saveGroup, factory,
        makeLabel(saveGroup, QStringLiteral("Label11"), QStringLiteral("Restore Factory Defaults"))));
    auto* save = makeButton(saveGroup, QStringLiteral("Command4"), QStringLiteral("Save"));
    saveRow->addWidget(buttonOverLabel(
        saveGroup, save,
        makeLabel(saveGroup, QStringLiteral("Label19"), QStringLiteral("Save Current Configuration"))));
    auto* restoreUser = makeButton(saveGroup, QStringLiteral("Command6"), QStringLiteral("Restore User"));
    saveRow->addWidget(buttonOverLabel(
        saveGroup, restoreUser,
        makeLabel(saveGroup, QStringLiteral("Label14"), QStringLiteral("Restore User Defaults"))));
    outer->addWidget(saveGroup);

    auto* modeGroup = new QGroupBox(QStringLiteral("Mode Commands"), this);
    auto* modeGrid = new QGridLayout(modeGroup);
    const char* boxLabels[4] = {"Addr 1", "Addr 2", "First Value", "Second Value"};
    // Typing limits: two characters for each mode address and nine for each value.
    const int limits[4] = {2, 2, 9, 9};
    for (int i = 0; i < 4; ++i) {
        m_text[i] = new QLineEdit(modeGroup);
        m_text[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        limitTypedLength(m_text[i], limits[i]);
        setTextFont(m_text[i], {12});
        modeGrid->addWidget(makeLabel(modeGroup, {}, QString::fromLatin1(boxLabels[i])), 0, i);
        modeGrid->addWidget(m_text[i], 1, i);
    }
    auto* write = makeButton(modeGroup, QStringLiteral("Command5"), QStringLiteral("Write"));
    auto* read = makeButton(modeGroup, QStringLiteral("Command11"), QStringLiteral("Read"));
    auto* modeSave = makeButton(modeGroup, QStringLiteral("Command12"), QStringLiteral("Save"));
    modeGrid->addWidget(read, 0, 4);
    modeGrid->addWidget(write, 1, 4);
    modeGrid->addWidget(modeSave, 2, 4);
    auto* help =
        makeLabel(modeGroup, QStringLiteral("Label16"),
                  QStringLiteral("Addr1 and Addr2 corresponds to the Mode address in the user manual.  For "
                                 "example, to set zone 4 to 24 hour format, Addr1=23, Addr2=4 and First "
                                 "Value=24."));
    help->setWordWrap(true);
    auto* saveHint = makeLabel(modeGroup, QStringLiteral("Label17"),
                               QStringLiteral("Click on the \"Save\" button after each batch of changes. "),
                               {8.25, true, QStringLiteral("Arial")});
    auto* versions =
        makeLabel(modeGroup, QStringLiteral("Label8"),
                  QStringLiteral("Read requires Kelvo 4.59, Wireless W4.78, Ethernet 3.30 or later."));
    modeGrid->addWidget(help, 2, 0, 1, 4);
    modeGrid->addWidget(saveHint, 3, 0, 1, 4);
    modeGrid->addWidget(versions, 4, 0, 1, 5);
    outer->addWidget(modeGroup);

    setTextFont(addressBox(), {12});
    addressBox()->setStyleSheet(QStringLiteral("background: white"));
    outer->addLayout(addressAndExitRow(addressRow(), exitButton()));

    auto* status = new QHBoxLayout;
    m_ethernetActive = makeLabel(this, QStringLiteral("Label20"), QString());
    m_serialActive = makeLabel(this, QStringLiteral("Label21"), QString());
    status->addWidget(ipAndNameLabel());
    status->addStretch();
    status->addWidget(m_ethernetActive);
    status->addWidget(m_serialActive);
    outer->addLayout(status);
    makeFixedDialog(this);

    // Runs only between afterOpening and afterClosing, updating the time label once a second.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &UtilityScreen::refreshClock);

    storeAddressOnChange(&ZeroPaddedAddress);
    // Each fixed command is a frame function of the address alone; the Save button here and the
    // Save button in the mode group send the same frame.
    connect(reset, &QPushButton::clicked, this, [this] { sendFixed(&ResetClockFrame); });
    connect(zones, &QPushButton::clicked, this, [this] { sendFixed(&ZoneNumbersFrame); });
    connect(save, &QPushButton::clicked, this, [this] { sendFixed(&SaveConfigFrame); });
    connect(modeSave, &QPushButton::clicked, this, [this] { sendFixed(&SaveConfigFrame); });
    connect(restoreUser, &QPushButton::clicked, this, [this] { sendFixed(&RestoreUserFrame); });
    connect(allOn, &QPushButton::clicked, this, [this] { sendFixed(&AllOnFrame); });
    connect(factory, &QPushButton::clicked, this, [this] { sendFixed(&RestoreFactoryFrame); });
    connect(idle, &QPushButton::clicked, this, [this] { sendFixed(&IdleDisplayFrame); });
    connect(erase, &QPushButton::clicked, this, &UtilityScreen::eraseLettering);
    connect(sendTimeButton, &QPushButton::clicked, this, &UtilityScreen::sendTime);
    // Only the button being turned on writes m_utcMode, so the other button's toggled-off signal
    // cannot flip the mode back.
    connect(m_utc, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_utcMode = true;
    });
    connect(m_local, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_utcMode = false;
    });
    connect(write, &QPushButton::clicked, this, &UtilityScreen::modeWrite);
    connect(read, &QPushButton::clicked, this, &UtilityScreen::modeRead);
}

UtilityScreen::~UtilityScreen() = default;

// Each opening starts in UTC mode, whatever was chosen last time.
void UtilityScreen::beforeOpening() {
    m_utcMode = true;
    m_utc->setChecked(true);
}

// The labels show which links the comm settings select; both, one or neither may be shown.
void UtilityScreen::prepareControls() {
    CommSettings& comm = app().comm();
    m_ethernetActive->setText(comm.ethernetSelected() ? QStringLiteral("Ethernet Active") : QString());
    m_serialActive->setText(comm.serialSelected() ? QStringLiteral("Serial Active") : QString());
}

void UtilityScreen::afterOpening() {
    m_clockTimer->start();
    // Mode read replies over the serial line.
    SerialReadPlan plan;
    // Ticks every 10 ms with a 40 ms pause and stray bytes handled by DropToLead; replies of
    // ModeReplyLength are parsed by parseModeReplySerial and reach showModeValues, the same place
    // UDP answers end.
    plan.tickMs = 10;
    plan.pauseMs = 40;
    plan.stray = SerialReadPlan::Stray::DropToLead;
    plan.replyLength = ModeReplyLength;
    plan.parseWith(&parseModeReplySerial,
                   [this](const ModeValues& reply) { showModeValues(reply.first, reply.second); });
    // The poll's timer is named Timer2, beside Timer1 for the clock.
    startReadBack(plan)->setObjectName(QStringLiteral("Timer2"));
}

void UtilityScreen::afterClosing() {
    m_clockTimer->stop();
}

// Wraps a frame function that needs only the address into a one-step plan; toAddress adapts it to
// the step's input.
void UtilityScreen::sendFixed(QByteArray (*frame)(const QByteArray&)) {
    SendStep step;
    step.storeRule = &TrimmedSpacePaddedAddress;
    step.frame = toAddress(frame);
    runPlan({step});
}

void UtilityScreen::eraseLettering() {
    runPlan(eraseLetteringPlan());
}

// Overrides the base hook so that send status text lands in the label above Erase Lettering.
void UtilityScreen::showSendStatus(const QString& text) {
    m_sendStatus->setText(text);
}

// The time base is read when the button is clicked, from the current radio choice.
void UtilityScreen::sendTime() {
    runPlan({pcTimeStep(timeBase())});
}

// Shows the current time in the chosen base, so a radio change appears at the next one-second
// tick.
void UtilityScreen::refreshClock() {
    m_clock->setText(clockLabelText(timeBase(), QDateTime::currentDateTime()));
}

// All four box texts are read when the frame is built and passed as typed, within the 2/2/9/9
// typing limits.
void UtilityScreen::modeWrite() {
    SendStep step;
    step.storeRule = &TrimmedSpacePaddedAddress;
    step.frame = [this](const StepInput& in) {
        return ModeWriteFrame(in.address, m_text[0]->text(), m_text[1]->text(), m_text[2]->text(),
                              m_text[3]->text());
    };
    runPlan({step});
}

void UtilityScreen::modeRead() {
    // The value boxes are cleared first, so boxes still empty after a read mean no answer has
    // come.
    m_text[2]->clear();
    m_text[3]->clear();
    runPlan({modeReadStep(*this, m_text[0], m_text[1])});
}

// Only datagrams from the clock at CurrentRemoteIP count; any that parseModeReplyDatagram rejects
// are ignored.
void UtilityScreen::datagramArrived(const QByteArray& datagram, const QHostAddress& sender) {
    if (!m_replySource.fromAskedClock(sender, values().CurrentRemoteIP))
        return;
    if (const auto reply = parseModeReplyDatagram(datagram))
        showModeValues(reply->first, reply->second);
}

// The UDP and serial paths both end here; a reply that arrives after the screen has closed is
// dropped.
void UtilityScreen::showModeValues(const QByteArray& first, const QByteArray& second) {
    if (isClosed())
        return;
    m_text[2]->setText(fromBytes(first));
    m_text[3]->setText(fromBytes(second));
}
