#include "shell/device_screen.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/udp_socket.h"
#include "platform/user_store.h"
#include "platform/wait_ms.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/program_values.h"
#include "shell/send_step.h"
#include "shell/typed_limit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
const QString AllClocksIP = QStringLiteral("255.255.255.255");
}

void restoreFormPosition(QWidget* window) {
    const UserStore store(app().programFolder());
    const int left = store.readInt(QStringLiteral("MainLeft")).value_or(1000);
    const int top = store.readInt(QStringLiteral("MainTop")).value_or(1000);
    window->move(left / UserStore::TwipsPerPixel, top / UserStore::TwipsPerPixel);
}

QString loadRemoteIP() {
    QString remote = app().read(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"));
    if (remote.isEmpty()) {
        remote = AllClocksIP;
        app().write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), remote);
    }
    values().CurrentRemoteIP = remote;
    return remote;
}

DeviceScreen::DeviceScreen(const QString& objectName, const QString& caption, ScreenPolicy policy, QWidget* parent)
    : QDialog(parent), m_policy(policy) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);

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
        auto* label = new QLabel(QStringLiteral("Clock Address"), m_addressRow);
        auto* hint = new QLabel(QStringLiteral("0=All Clocks"), m_addressRow);
        row->addWidget(label);
        row->addWidget(m_address);
        row->addWidget(hint);
        row->addStretch();
    }
    if (m_policy.hasIpAndName) {
        m_ipAndName = new QLabel(this);
        m_ipAndName->setObjectName(QStringLiteral("ipandname"));
        m_ipAndName->setTextFormat(Qt::PlainText);
    }
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("cmdOK"));
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &DeviceScreen::closeScreen);
}

DeviceScreen::~DeviceScreen() = default;

void DeviceScreen::storeAddressOnChange(QString (*rule)(const QString&)) {
    if (m_address)
        connect(m_address, &QLineEdit::textChanged, this, [rule](const QString& text) { storeClockAddress(rule(text)); });
}

QString DeviceScreen::addressText() const { return m_address ? m_address->text() : QString(); }

void DeviceScreen::openSerialPort() {
    SerialPort& serial = app().serial();
    using PO = ScreenPolicy::PortOpening;
    if (m_policy.portOpening == PO::None)
        return;
    if (app().comm().check2() != 1)
        return;
    // Some screens start their read-back on a freshly opened port, whoever left it open.
    if (m_policy.portOpening == PO::CloseAndReopen && serial.PortOpen())
        serial.close();
    if (serial.PortOpen())
        return;
    if (!serial.open().ok() && m_policy.portOpening != PO::OpenSilently)
        showMessage(MessageIcon::Exclamation, QStringLiteral("ERROR"), QStringLiteral("Please check your comm settings"));
}

void DeviceScreen::openScreen() {
    beforeOpening();
    const QString remote =
        m_policy.remoteHost == ScreenPolicy::RemoteHost::FromRemoteIP ? loadRemoteIP() : AllClocksIP;

    if (m_policy.reportsSocketErrors) {
        connect(m_socket, &UdpSocket::socketError, this, [](const QString& description, const QString& source) {
            reportSocketError(description, source);
        });
    }
    connect(m_socket, &UdpSocket::dataArrived, this, &DeviceScreen::datagramArrived);
    m_socket->setRemoteHost(remote);
    m_socket->setRemotePort(m_policy.udpPort);
    m_socket->bind(m_policy.udpPort);

    if (m_policy.centred) {
        // On the screen, not over the main window where a dialog would otherwise go.
        if (QScreen* where = screen()) {
            adjustSize();
            move(where->availableGeometry().center() - rect().center());
        }
    } else {
        restoreFormPosition(this);
    }
    afterPosition();

    if (m_ipAndName) {
        m_ipAndName->setText(app().comm().check1() == 1
                                 ? values().CurrentRemoteIP + QStringLiteral(" - ") + values().ClockName
                                 : QString());
    }
    afterIpAndName();

    if (m_policy.portStep == ScreenPolicy::PortStep::BeforeRestore)
        openSerialPort();
    // A port that cannot open still lets the address be restored: closing would otherwise store "0".
    if (m_address)
        m_address->setText(app().read(QStringLiteral("Main"), QStringLiteral("ClockAddr")));
    restoreSettings();
    if (m_policy.portStep == ScreenPolicy::PortStep::Last)
        openSerialPort();
    afterOpening();
}

void DeviceScreen::datagramArrived(const QByteArray&, const QHostAddress&) {}

void DeviceScreen::sendFrame(const QByteArray& frame, SerialCopy serialCopy) {
    if (m_closing)
        return;
    if (serialCopy == SerialCopy::Always || app().serial().PortOpen())
        sendSerialStep(frame);
    if (m_closing)
        return;
    sendDatagramStep(frame, *m_socket);
}

void DeviceScreen::sendSerial(const QByteArray& frame) {
    if (!m_closing)
        sendSerialStep(frame);
}

void DeviceScreen::sendDatagram(const QByteArray& frame) {
    if (!m_closing)
        sendDatagramStep(frame, *m_socket);
}

bool DeviceScreen::pause(int ms) {
    if (m_closing)
        return false;
    WaitMs(std::max(0, ms));
    return !m_closing;
}

bool DeviceScreen::sendSaveAndResetTail(const TailPlan& plan) {
    auto rule = plan.addressRule ? plan.addressRule : &TrimmedSpacePaddedAddress;
    if (!pause(plan.pauseBeforeSave))
        return false;
    storeClockAddress(rule(addressText()));
    sendFrame(SaveConfigFrame());
    const int after = plan.pauseAfterSave >= 0 ? plan.pauseAfterSave
                                               : 2000 + (app().comm().check1() == 1 ? 4000 : 0);
    if (!pause(after))
        return false;
    storeClockAddress(rule(addressText()));
    sendFrame(ResetClockFrame());
    if (m_closing)
        return false;
    if (plan.closePortWhenBoth && app().comm().check1() == 1 && app().comm().check2() == 1 &&
        app().serial().PortOpen())
        reportSendError(app().serial().close());
    return true;
}

void DeviceScreen::closeSerialPortByPolicy(bool serialTicked, bool ethernetTicked) {
    SerialPort& serial = app().serial();
    if (!serial.PortOpen())
        return;
    using PC = ScreenPolicy::PortClosing;
    bool close = true;
    switch (m_policy.portClosing) {
    case PC::Always:
    case PC::CounterOrder:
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
    }
    if (close)
        serial.close();
}

void DeviceScreen::closeScreen() {
    if (m_closing)
        return;
    m_closing = true; // from here on a running sequence sends nothing more

    if (m_address)
        app().write(QStringLiteral("Main"), QStringLiteral("ClockAddr"), m_address->text());
    saveSettings();

    QByteArray frame;
    const ScreenPolicy::ClosingSave closingSave =
        closingSaveWanted() ? m_policy.closingSave : ScreenPolicy::ClosingSave::None;
    if (closingSave != ScreenPolicy::ClosingSave::None) {
        if (m_policy.saveAddress == ScreenPolicy::SaveAddress::TrimmedBox) {
            storeClockAddress(TrimmedSpacePaddedAddress(addressText()));
            frame = SaveConfigFrame();
        } else {
            frame = CommandFrameTo(" 0", "11");
        }
    }
    const bool counterOrder = m_policy.portClosing == ScreenPolicy::PortClosing::CounterOrder;
    switch (closingSave) {
    case ScreenPolicy::ClosingSave::BothTransports:
        sendSerialStep(frame);
        if (counterOrder && app().serial().PortOpen())
            app().serial().close();
        sendDatagramStep(frame, *m_socket);
        break;
    case ScreenPolicy::ClosingSave::UdpOnly:
        writeDatagram(frame, *m_socket);
        break;
    case ScreenPolicy::ClosingSave::None:
        break;
    }
    CommSettings& comm = app().comm();
    closeSerialPortByPolicy(comm.check2() == 1, comm.check1() == 1);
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
