/*
 * Finds clocks on a UDP discovery port and makes one of them the program's remote address.
 * restoreSettings reads the two octet ranges and the port from section Discovery and binds the
 * socket. An edit of the port closes the socket, and datagramAllowed binds it again on m_localPort
 * before the next send. scan walks the range and runs one query step per address, while replies
 * reach datagramArrived and fill the list until it is full. Choosing a line writes its address to
 * the address box, values().CurrentRemoteIP, the CommMethod RemoteIP setting and the comm
 * settings; on the new-firmware port it also writes the line's name to ClockName.
 */
#include "network/discovery_screen.h"

#include "network/discovery.h"
#include "network/discovery_list.h"
#include "network/telnet.h"
#include "platform/code_page_1252.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"
#include "shell/reply_check.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ranges and the port are kept under this section, while the remote address is kept under
// CommMethod, RemoteIP.
const QString Section = QStringLiteral("Discovery");
const QString StartKeys[4] = {QStringLiteral("start1"), QStringLiteral("start2"), QStringLiteral("start3"),
                              QStringLiteral("start4")};
const QString EndKeys[4] = {QStringLiteral("end1"), QStringLiteral("end2"), QStringLiteral("end3"),
                            QStringLiteral("end4")};
const QString PortKey = QStringLiteral("Port");
// Both the "Set all to 255" button and the defaults of all eight range keys use this text.
const QString AllOctets = QStringLiteral("255");

// A range box of at most three characters, wide enough for five zeros plus 12 pixels. The number
// names it: 3..6 for the start range and 7..10 for the end range.
QLineEdit* octetBox(QWidget* parent, int number) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("Text%1").arg(number));
    box->setMaxLength(3);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return box;
}

} // namespace

DiscoveryScreen::DiscoveryScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmDiscoverIP"), QStringLiteral("Clock IP Discovery"),
                   ScreenPolicy{.udpPort = DefaultDiscoveryPort,
                                .bindsAtOpening = false, // the port comes from the settings
                                .hasAddressBox = false,
                                .hasIpAndName = false,
                                .portOpening = ScreenPolicy::PortOpening::None,
                                .closingSave = ScreenPolicy::ClosingSave::None,
                                .portClosing = ScreenPolicy::PortClosing::Never},
                   parent) {
    auto* outer = new QVBoxLayout(this);
    auto* title = makeLabel(this, QStringLiteral("Label12"),
                            QStringLiteral("KWZ Digital Clock IP Address Discovery and Control"));
    setTextFont(title, {12, true});
    outer->addWidget(title, 0, Qt::AlignHCenter);

    auto* range = new QGridLayout;
    range->addWidget(makeLabel(this, QStringLiteral("Label9"), QStringLiteral("Starting IP Address Range")),
                     0, 0, 1, 7);
    range->addWidget(makeLabel(this, QStringLiteral("Label10"), QStringLiteral("Ending IP Address Range")), 0,
                     8, 1, 7);
    // The dot labels are numbered from 3 on, two per pass. The start range's dots are Label3,
    // Label5 and Label7, and the end range's are Label4, Label6 and Label8.
    int dot = 3;
    // Start octets sit in grid columns 0, 2, 4 and 6, and end octets in 8, 10, 12 and 14, with the
    // dots in the odd columns between them. Column 7 stays empty as the gap between the two
    // ranges.
    for (int o = 0; o < 4; ++o) {
        m_start[o] = octetBox(this, 3 + o);
        m_end[o] = octetBox(this, 7 + o);
        range->addWidget(m_start[o], 1, 2 * o);
        range->addWidget(m_end[o], 1, 8 + 2 * o);
    }
    for (int o = 0; o < 3; ++o) {
        range->addWidget(makeLabel(this, QStringLiteral("Label%1").arg(dot++), QStringLiteral(".")), 1,
                         2 * o + 1);
        range->addWidget(makeLabel(this, QStringLiteral("Label%1").arg(dot++), QStringLiteral(".")), 1,
                         9 + 2 * o);
    }
    range->setColumnMinimumWidth(7, 24);
    outer->addLayout(range);

    auto* actions = new QHBoxLayout;
    auto* all255 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Set all to 255"));
    auto* locate = makeButton(this, QStringLiteral("Command5"),
                              QStringLiteral("Locate All Clocks in the above Address Range"));
    actions->addWidget(all255);
    actions->addWidget(locate);
    actions->addStretch();
    outer->addLayout(actions);

    auto* searching = new QHBoxLayout;
    m_searching = makeLabel(this, QStringLiteral("Label11"), QStringLiteral("Searching:"));
    m_scanned = makeLabel(this, QStringLiteral("Label13"), QString());
    searching->addWidget(m_searching);
    searching->addWidget(m_scanned);
    searching->addStretch();
    outer->addLayout(searching);

    m_list = new DiscoveryList(this);
    m_list->setObjectName(QStringLiteral("List1"));
    // Only a click or a key move on a line calls this, so filling or clearing the list never
    // changes the chosen address.
    m_list->chosen = [this](int row) { choose(row); };
    outer->addWidget(m_list);
    // %L1 writes the bound with the locale's digit grouping. The label stays hidden until a reply
    // comes in while the list is full.
    m_listFull = makeLabel(
        this, QStringLiteral("ListFull"),
        QStringLiteral("The list holds %L1 lines: further replies are not listed.").arg(DiscoveryListBound));
    m_listFull->hide();
    outer->addWidget(m_listFull);
    outer->addWidget(
        makeLabel(this, QStringLiteral("Label1"),
                  QStringLiteral("Click on  the above items to set the control program to clock's "
                                 "Ethernet address.")));
    m_hostname = makeLabel(this, QStringLiteral("hostname"), QString());
    outer->addWidget(m_hostname);

    auto* telnetRow = new QHBoxLayout;
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("Text1"));
    auto* telnet = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Telnet Clock "));
    telnetRow->addWidget(m_address);
    telnetRow->addWidget(telnet);
    outer->addLayout(telnetRow);
    auto* telnetHint =
        makeLabel(this, QStringLiteral("Label2"),
                  QStringLiteral("To access a clock when the IP address is known, enter the dotted quad "
                                 "IP address and click on the Telnet Clock button.  If Hyper terminal "
                                 "is used, change the Hyperterminal  port to 17000."));
    telnetHint->setWordWrap(true);
    outer->addWidget(telnetHint);

    auto* portRow = new QGridLayout;
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("DiscoveryPort"));
    m_port->setMaxLength(5);
    m_port->setFixedWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    portRow->addWidget(makeLabel(this, QStringLiteral("Label14"), QStringLiteral("Discovery Port Address")),
                       0, 0);
    portRow->addWidget(m_port, 1, 0);
    portRow->addWidget(makeLabel(this, QStringLiteral("Label15"),
                                 QStringLiteral("16000=old, 16001=Ethernet Firmware Version 5.5 or Later")),
                       1, 1);
    portRow->setColumnStretch(2, 1);
    portRow->addWidget(exitButton(), 1, 3);
    outer->addLayout(portRow);

    // Every keystroke in the port box closes the socket, and every keystroke in the address box
    // writes the remote address setting.
    connect(m_port, &QLineEdit::textChanged, this, &DiscoveryScreen::portChanged);
    connect(m_address, &QLineEdit::textChanged, this, &DiscoveryScreen::addressChanged);
    connect(locate, &QPushButton::clicked, this, &DiscoveryScreen::scan);
    connect(all255, &QPushButton::clicked, this, [this] {
        for (int o = 0; o < 4; ++o) {
            m_start[o]->setText(AllOctets);
            m_end[o]->setText(AllOctets);
        }
    });
    // The box text is passed as typed; startTelnet does nothing unless it is a strict dotted quad.
    connect(telnet, &QPushButton::clicked, this, [this] { startTelnet(m_address->text()); });
}

// Each time this runs, the search labels are hidden and the list is emptied. Filling the address
// box from CurrentRemoteIP goes through addressChanged, which writes the setting again.
void DiscoveryScreen::afterPosition() {
    m_searching->hide();
    m_scanned->hide();
    storeClockAddress(QStringLiteral(" 0"));
    m_address->setText(values().CurrentRemoteIP);
    clearList();
}

// readAll fills the eight octet boxes and the port box from the settings. Setting the port box
// also runs portChanged, which closes the socket and sets m_localPort, so m_localPort is set again
// below before the bind.
void DiscoveryScreen::restoreSettings() {
    auto readAll = [this] {
        for (int o = 0; o < 4; ++o)
            m_start[o]->setText(app().read(Section, StartKeys[o]));
        for (int o = 0; o < 4; ++o)
            m_end[o]->setText(app().read(Section, EndKeys[o]));
        m_port->setText(app().read(Section, PortKey));
    };
    readAll();
    // Only a missing first start octet brings the defaults back, all nine of them.
    if (m_start[0]->text().isEmpty()) {
        for (const QString& key : StartKeys)
            app().write(Section, key, AllOctets);
        for (const QString& key : EndKeys)
            app().write(Section, key, AllOctets);
        app().write(Section, PortKey, newFirmwarePortText());
        readAll();
    }
    // When openingPort cannot read the port text, the text is replaced in the box and in the
    // settings by the new-firmware port text, and DefaultDiscoveryPort is used.
    std::optional<int> port = openingPort(m_port->text());
    if (!port) {
        m_port->setText(newFirmwarePortText());
        app().write(Section, PortKey, newFirmwarePortText());
        port = DefaultDiscoveryPort;
    }
    m_localPort = *port;
    // An unusable port binds nothing here; the first query then stops in datagramAllowed with its
    // message.
    if (usablePort(m_localPort))
        bindSocket(quint16(m_localPort));
}

// The socket is closed before the settings are written, and the boxes are saved as typed,
// unchecked.
void DiscoveryScreen::saveSettings() {
    closeSocket();
    app().write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), values().CurrentRemoteIP);
    for (int o = 0; o < 4; ++o)
        app().write(Section, StartKeys[o], m_start[o]->text());
    for (int o = 0; o < 4; ++o)
        app().write(Section, EndKeys[o], m_end[o]->text());
    app().write(Section, PortKey, m_port->text());
}

void DiscoveryScreen::portChanged(const QString& text) {
    // The next query binds the socket again, on the new port.
    closeSocket();
    m_localPort = leadingPort(text);
}

// Runs before each send. A bound socket lets the send through; otherwise the port must be usable
// and the bind must succeed, or the query is dropped.
bool DiscoveryScreen::datagramAllowed(PlatformError& error) {
    if (socketBound())
        return true;
    if (!usablePort(m_localPort)) {
        // The error carries number 10049 and quotes the port box as typed.
        error = {
            10049,
            QStringLiteral("The discovery port \"%1\" is not a port from 1 to 65535: the query was not sent.")
                .arg(m_port->text())};
        return false;
    }
    // A socket that is not bound would send from a port of the system's choice and miss the
    // answers; a bind that fails is reported by the socket error rule.
    return bindSocket(quint16(m_localPort));
}

// Keeps the in-memory remote address and its setting equal to the box on each edit.
void DiscoveryScreen::addressChanged(const QString& text) {
    values().CurrentRemoteIP = text;
    app().write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), text);
}

// An exact comparison of the box text. A port written another way, with a leading zero or blank,
// is not taken as the new-firmware port: replies are then listed without names and no ClockName is
// taken.
bool DiscoveryScreen::newFirmwarePort() const {
    return m_port->text() == newFirmwarePortText();
}

// Each pass of walkScan sets the UDP destination to one address, shows it and runs a one-step
// plan. Whether that plan completed is kept in open and returned to walkScan.
void DiscoveryScreen::scan() {
    m_searching->show();
    m_scanned->show();
    // Replies from an earlier scan are dropped and the full label is hidden before the first query
    // goes out.
    clearList();
    QStringList starts, ends;
    for (int o = 0; o < 4; ++o) {
        starts << m_start[o]->text();
        ends << m_end[o]->text();
    }
    const ScanBounds bounds = scanBounds(starts, ends);
    bool open = true;
    walkScan(bounds, [&](const ScanAddress& address) {
        const QString text = scanAddressText(address);
        setDestination(text);
        m_scanned->setText(text);
        open = runPlan({scanStep(queryQualifies(address))}).completed;
        return open;
    });
    if (!open || isClosed())
        return; // the screen closed: nothing of it is touched
    m_searching->hide();
    m_scanned->hide();
    // Addresses beyond 0..255 were skipped during the walk. The warning comes once, after the
    // walk, with the range as boundsText writes it.
    if (boundsOutOfRange(bounds))
        showMessage(MessageIcon::Exclamation, applicationTitle(),
                    QStringLiteral("The address range %1 goes beyond 0 to 255: the addresses outside it were "
                                   "skipped.")
                        .arg(boundsText(bounds)));
}

// The full label describes the list's contents, so it is hidden along with them.
void DiscoveryScreen::clearList() {
    m_list->clear();
    m_listFull->hide();
}

// The sender's address is not used: the clock's address is read from the reply's own line when
// that line is chosen.
void DiscoveryScreen::datagramArrived(const QByteArray& datagram, const QHostAddress&) {
    if (isClosed() || !isIdentifyReply(datagram))
        return;
    // A full list takes no further reply, nor its name; the label says so once.
    if (m_list->full()) {
        m_listFull->show();
        return;
    }
    // On the new-firmware port each listed reply also overwrites ClockName, so ClockName holds the
    // latest reply's name until a line is chosen.
    const bool withName = newFirmwarePort();
    if (withName)
        values().ClockName = replyClockName(datagram);
    m_list->append(datagram, withName);
}

// An empty line changes nothing.
void DiscoveryScreen::choose(int row) {
    const QString line = m_list->line(row);
    if (line.isEmpty())
        return;
    const QString address = chosenLineAddress(line);
    m_address->setText(address); // its change writes CurrentRemoteIP and RemoteIP
    // Written again from the box, so both values hold the address whether or not the box's change
    // signal ran.
    values().CurrentRemoteIP = m_address->text();
    app().write(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), values().CurrentRemoteIP);
    // Loading the configuration hidden rereads RemoteIP, which already holds the new address.
    CommSettings& comm = app().comm();
    // ensureLoaded comes after the RemoteIP write, and setIpText after the load, so the loaded
    // settings cannot put the old address back.
    comm.ensureLoaded();
    comm.setIpText(values().CurrentRemoteIP);
    // Only on the new-firmware port does the chosen line carry a name. That name replaces whatever
    // the last reply left in ClockName and is shown under the list.
    if (newFirmwarePort()) {
        values().ClockName = chosenLineName(line);
        m_hostname->setText(shownText(values().ClockName));
    }
}
