#include "shell/device_screen.h"
#include "platform/code_page_1252.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "platform/user_store.h"
#include "platform/wait_ms.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/controls/typing_limit.h"
#include "shell/controls/widget_kit.h"
#include "shell/pc_time.h"
#include "shell/program_values.h"
#include "shell/send_error.h"
#include "shell/window_fit.h"
#include "shell/window_place.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString AllClocksIP = QStringLiteral("255.255.255.255");
} // namespace

void restoreFormPosition(QWidget* window) {
    const UserStore store(app().programFolder());
    const int left = store.readInt(QStringLiteral("MainLeft")).value_or(DefaultPlaceTwips);
    const int top = store.readInt(QStringLiteral("MainTop")).value_or(DefaultPlaceTwips);
    fitWindowAt(window, QPoint(left / UserStore::TwipsPerPixel, top / UserStore::TwipsPerPixel));
}

QString loadRemoteIP(bool blanksAreEmpty) {
    QString remote = app().read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"));
    if (remote.isEmpty() || (blanksAreEmpty && trimBlanks(remote).isEmpty())) {
        remote = AllClocksIP;
        app().write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), remote);
    }
    values().CurrentRemoteIP = remote;
    return remote;
}

DeviceScreen::DeviceScreen(const QString& objectName, const QString& caption, ScreenPolicy policy,
                           QWidget* parent)
    : QDialog(parent), m_policy(policy) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);

    m_pauseStop = new WaitStop(this);
    m_link = std::make_unique<Link>(*this);
    m_socket = new UdpSocket(this);
    m_socket->setObjectName(QStringLiteral("udpBroadcast"));

    if (m_policy.hasAddressBox) {
        m_addressRow = new QWidget(this);
        auto* row = new QHBoxLayout(m_addressRow);
        row->setContentsMargins(0, 0, 0, 0);
        m_address = new QLineEdit(QStringLiteral("0"), m_addressRow);
        m_address->setObjectName(QStringLiteral("Address1"));
        limitTypedLength(m_address, 2);
        m_address->setFixedWidth(m_address->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        const bool displays = m_policy.addressesDisplays;
        auto* label =
            makeLabel(m_addressRow, QString::fromLatin1(m_policy.addressLabels.caption),
                      displays ? QStringLiteral("Display Address") : QStringLiteral("Clock Address"));
        auto* hint = makeLabel(m_addressRow, QString::fromLatin1(m_policy.addressLabels.hint),
                               displays ? QStringLiteral("0=All Displays") : QStringLiteral("0=All Clocks"));
        row->addWidget(label);
        row->addWidget(m_address);
        row->addWidget(hint);
        row->addStretch();
    }
    if (m_policy.hasIpAndName) {
        m_ipAndName = makeLabel(this, QStringLiteral("ipandname"), QString());
    }
    m_exit = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("E&xit"));
    connect(m_exit, &QPushButton::clicked, this, &DeviceScreen::closeScreen);
}

DeviceScreen::~DeviceScreen() = default;

void DeviceScreen::storeAddressOnChange(QString (*rule)(const QString&)) {
    if (m_address)
        connect(m_address, &QLineEdit::textChanged, this,
                [rule](const QString& text) { storeClockAddress(rule(text)); });
}

QString DeviceScreen::addressText() const {
    return m_address ? m_address->text() : QString();
}

void DeviceScreen::openSerialPort() {
    SerialPort& serial = app().serial();
    using PO = ScreenPolicy::PortOpening;
    if (m_policy.portOpening == PO::None)
        return;
    if (!app().comm().serialSelected())
        return;
    // Some screens start their read-back on a freshly opened port, whoever left it open.
    if (m_policy.portOpening == PO::CloseAndReopen && serial.PortOpen())
        serial.close();
    if (serial.PortOpen())
        return;
    if (!serial.open().ok() && m_policy.portOpening != PO::OpenSilently)
        showMessage(MessageIcon::Exclamation, QStringLiteral("ERROR"),
                    QStringLiteral("Please check your comm settings"));
}

void DeviceScreen::openScreen() {
    // Every box the subclass built takes typed, pasted and dropped text alike.
    guardLineBoxes(this);
    // Every key of the opening read from one reading of data.ini, its writes in one replacement.
    const IniBatch settings(app().dataIni());
    beforeOpening();
    const QString remote = m_policy.remoteHost == ScreenPolicy::RemoteHost::FromRemoteIP
                               ? loadRemoteIP(m_policy.blankRemoteIPIsEmpty)
                               : AllClocksIP;

    if (m_policy.reportsSocketErrors) {
        connect(m_socket, &UdpSocket::socketError, this,
                [](const QString& description, const QString& source) {
                    reportSocketError(description, source);
                });
    }
    connect(m_socket, &UdpSocket::dataArrived, this, &DeviceScreen::datagramArrived);
    m_socket->setRemoteHost(remote);
    m_socket->setRemotePort(m_policy.udpPort);
    if (m_policy.bindsAtOpening)
        m_socket->bind(m_policy.udpPort);

    // The place is taken at the end of the opening, once the controls hold what they show.
    afterPosition();

    if (m_ipAndName) {
        m_ipAndName->setText(
            app().comm().ethernetSelected()
                ? shownText(values().CurrentRemoteIP + QStringLiteral(" - ") + values().ClockName)
                : QString());
    }
    prepareControls();

    // The port's message box lets the main window's shut-down close this screen mid-opening; a
    // closed screen's opening goes no further.
    if (m_policy.portStep == ScreenPolicy::PortStep::BeforeRestore)
        openSerialPort();
    if (m_closing)
        return;
    // A port that cannot open still lets the address be restored: closing would otherwise store "0".
    if (m_address)
        m_address->setText(app().read(QStringLiteral("Main"), QStringLiteral("ClockAddr")));
    restoreSettings();
    if (m_closing)
        return;
    m_restored = true;
    if (m_policy.portStep == ScreenPolicy::PortStep::Last)
        openSerialPort();
    if (m_closing)
        return;
    afterOpening();
    // Wholly on the screen, at the size the controls need: the main window's place, or centred.
    if (m_policy.centred)
        fitWindowCentred(this);
    else
        restoreFormPosition(this);
}

void DeviceScreen::datagramArrived(const QByteArray&, const QHostAddress&) {}

bool DeviceScreen::datagramAllowed(PlatformError&) {
    return true;
}

bool DeviceScreen::bindSocket(quint16 port) {
    m_socket->setRemotePort(port);
    return m_socket->bind(port);
}

void DeviceScreen::closeSocket() {
    m_socket->Close();
}

bool DeviceScreen::socketBound() const {
    return m_socket->LocalPort() != 0;
}

// The screen as the runner sees it: switches read when needed, writes with the send-error rule,
// pauses that end once the screen has closed.
class DeviceScreen::Link final : public SendLink {
  public:
    // `closingSteps`: the link of the closing save, which goes out once the screen is closing; to
    // every other send the screen is closed by then.
    explicit Link(DeviceScreen& screen, bool closingSteps = false)
        : m_screen(screen), m_closingSteps(closingSteps) {}
    bool ethernetSelected() override { return app().comm().ethernetSelected(); }
    bool serialSelected() override { return app().comm().serialSelected(); }
    bool serialPortOpen() override { return app().serial().PortOpen(); }
    QString addressText() override { return m_screen.addressText(); }
    void storeAddress(const QString& address) override { storeClockAddress(address); }
    QString storedAddress() override { return values().ClockAddress; }
    PlatformError writeSerial(const QByteArray& frame) override {
        // A device that stops reading holds the write only until the screen closes; the closing's
        // own frames, written once it has, go out only if the line takes them at once.
        const PlatformError error = app().serial().Output(frame, m_screen.m_pauseStop);
        written(Transport::Serial, frame);
        reportSendError(error);
        return error;
    }
    PlatformError writeDatagram(const QByteArray& frame) override {
        PlatformError refused;
        if (!m_screen.datagramAllowed(refused)) {
            reportSendError(refused);
            return refused.ok() ? PlatformError{ErrorNumber::DatagramNotSent, QString()} : refused;
        }
        const PlatformError error = m_screen.m_socket->SendData(frame);
        written(Transport::Datagram, frame);
        reportSendError(error); // 126 silently; the runner decides whether it stops a plan
        return error;
    }
    bool pause(int ms) override { return m_screen.pause(ms); }
    bool isClosed() override { return !m_closingSteps && m_screen.isClosed(); }
    void showStatus(const QString& text) override { m_screen.showSendStatus(text); }
    void closeSerialPort() override { app().serial().close(); }
    QDateTime waitForNextSecond() override { return ::waitForNextSecond(); }
    void planStarts() override { app().serial().beginSend(); }
    void planEnds() override { app().serial().endSend(); }

  private:
    // A write made counts as carried even when it failed: its failure was reported, and a live
    // send is not retried.
    void written(Transport transport, const QByteArray& frame) {
        if (m_screen.m_liveSends)
            m_screen.m_liveSends->frameWritten(transport, frame);
    }
    DeviceScreen& m_screen;
    bool m_closingSteps;
};

void DeviceScreen::sendFrame(const QByteArray& frame, SerialCopy serialCopy) {
    SendStep step;
    step.frame = fixedFrame(frame);
    step.serialOnlyWhenOpen = serialCopy == SerialCopy::OnlyWhenOpen;
    runPlan({step});
}

void DeviceScreen::sendAddressed(AddressRule rule, const std::function<QByteArray(const QByteArray&)>& build,
                                 SerialCopy serialCopy) {
    SendStep step;
    step.storeRule = rule;
    step.frame = [build](const StepInput& in) { return build(in.address); };
    step.serialOnlyWhenOpen = serialCopy == SerialCopy::OnlyWhenOpen;
    runPlan({step});
}

SendLink& DeviceScreen::link() {
    return *m_link;
}

RunResult DeviceScreen::runPlan(const SendPlan& plan, RunOptions options) {
    return ::runPlan(*m_link, plan, options);
}

RunResult DeviceScreen::runPlanByPasses(const SendPlan& plan, PassRules serialRules, PassRules udpRules,
                                        RunOptions options) {
    return ::runPlanByPasses(*m_link, plan, serialRules, udpRules, options);
}

namespace {
DeviceScreen::PauseLength& pauseLength() {
    static DeviceScreen::PauseLength length;
    return length;
}
} // namespace

void DeviceScreen::setPauseLength(PauseLength length) {
    pauseLength() = std::move(length);
}

bool DeviceScreen::pause(int ms) {
    if (m_closing)
        return false;
    WaitMs(std::max(0, pauseLength() ? pauseLength()(ms) : ms), m_pauseStop);
    return !m_closing;
}

void DeviceScreen::setDestination(const QString& host) {
    m_socket->setRemoteHost(host);
}

SerialReplyPoll* DeviceScreen::startReadBack(SerialReadPlan plan, int (*pauseForLine)(const QString&)) {
    SerialPort& serial = app().serial();
    if (pauseForLine)
        plan.pauseMs = pauseForLine(serial.Settings());
    delete m_readBack;
    m_readBack = new SerialReplyPoll(serial, std::move(plan), this);
    m_readBack->start();
    return m_readBack;
}

bool DeviceScreen::serialLineReady() const {
    return app().comm().serialSelected() && app().serial().PortOpen();
}

void DeviceScreen::showSendStatus(const QString&) {}

void DeviceScreen::closeSerialPortByPolicy(bool serialTicked, bool ethernetTicked) {
    SerialPort& serial = app().serial();
    if (!serial.PortOpen())
        return;
    using PC = ScreenPolicy::PortClosing;
    bool close = true;
    switch (m_policy.portClosing) {
    case PC::Always:
    case PC::BeforeSaveDatagram:
        break;
    case PC::KeepWhenEthernet:
        close = !ethernetTicked;
        break;
    case PC::WhenBothTicked:
        close = serialTicked && ethernetTicked;
        break;
    case PC::WhenSerialSelected:
        close = serialTicked;
        break;
    case PC::Never:
        close = false;
        break;
    }
    if (close)
        serial.close();
}

void DeviceScreen::closeScreen() {
    if (m_closing)
        return;
    m_closing = true; // from here on a running sequence sends nothing more
    m_pauseStop->raise();
    if (m_readBack)
        m_readBack->stop(); // and no poll reads the port

    // Closed before its opening restored the boxes (the main window shut down while the opening's
    // message was up): their texts are not the stored values, so no key is written from them and
    // no save goes to an address the screen never showed.
    if (m_restored) {
        // The closing's keys in one replacement of data.ini, before anything goes out.
        const IniBatch settings(app().dataIni());
        if (m_address)
            app().write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), m_address->text());
        saveSettings();
    }

    if (m_restored) {
        Link closing(*this, true);
        // What a live send still owes the clocks goes before the save frame tells them to keep it.
        if (m_liveSends)
            m_liveSends->finishAtClosing(closing);
        if (closingSaveWanted())
            ::runPlan(closing, closingSavePlan(m_policy));
    }
    CommSettings& comm = app().comm();
    closeSerialPortByPolicy(comm.serialSelected(), comm.ethernetSelected());
    afterClosing();
    m_socket->Close();
    QDialog::done(QDialog::Accepted);
}

void DeviceScreen::closeEvent(QCloseEvent* event) {
    closeScreen();
    event->accept();
}

void DeviceScreen::reject() {
    // No Cancel on a device screen: Esc leaves it open; the close box and Exit run the closing.
}
