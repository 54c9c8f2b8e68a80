/*
 * Shows ten NTP server rows of four octet boxes, kept under keys NTPServer1..NTPServer40 of
 * section IP. It sends them to the clocks as one list plan, or asks the clocks for their defaults.
 * The plan reads each row through row when it reaches that row, and progress text comes back
 * through showSendStatus into m_progress. The address box is stored space-padded on each change,
 * while both sends store it zero-padded before their frames.
 */
#include "network/time_server_screen.h"

#include "network/ntp_frames.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("IP");

// Box k, counted from 0, uses key NTPServer(k+1); for example, row 2's first box, k = 4, is
// NTPServer5.
QString serverKey(int box) {
    return QStringLiteral("NTPServer%1").arg(box + 1);
}

// The button at each row's right end: "Copy to All" beside row 1, "Copy Above" beside the others.
const char* const RowButtons[NtpRowCount] = {"Command11", "Command1", "Command3", "Command4", "Command5",
                                             "Command6",  "Command7", "Command8", "Command9", "Command10"};

} // namespace

TimeServerScreen::TimeServerScreen(QWidget* parent)
    : DeviceScreen(
          QStringLiteral("frmTimeServerIP"), QStringLiteral("NTP Time Servers"),
          ScreenPolicy{.addressLabels = {}, .portClosing = ScreenPolicy::PortClosing::WhenBothTicked},
          parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    auto* heading = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("NTP Time Servers"));
    setTextFont(heading, {13.5, true});
    outer->addWidget(heading, 0, Qt::AlignHCenter);
    outer->addWidget(makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Dotted Quad IP Addresses")), 0,
                     Qt::AlignHCenter);

    auto* grid = new QGridLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Each row has its number in column 0, its octets in columns 1, 3, 5 and 7, dots in 2, 4 and
    // 6, and its copy button in 8.
    for (int r = 0; r < NtpRowCount; ++r) {
        grid->addWidget(makeLabel(this, QStringLiteral("Label%1").arg(10 + r), QString::number(r + 1)), r, 0);
        for (int o = 0; o < 4; ++o) {
            const int k = 4 * r + o;
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("Text%1").arg(k + 1));
            // The limit of a text box: it also cuts a longer stored value.
            box->setMaxLength(3);
            box->setAlignment(Qt::AlignCenter);
            box->setFont(fixed);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
            m_octet[k] = box;
            grid->addWidget(box, r, 1 + 2 * o);
            if (o < 3)
                grid->addWidget(new QLabel(QStringLiteral("."), this), r, 2 + 2 * o);
        }
        auto* copy = makeButton(this, QString::fromLatin1(RowButtons[r]),
                                r == 0 ? QStringLiteral("Copy to All") : QStringLiteral("Copy Above"));
        grid->addWidget(copy, r, 8);
        // Row 1's button copies that row into rows 2..10. Row r+1's button copies row r into
        // itself, so the button on row 4 (r = 3) takes row 3.
        if (r == 0) {
            connect(copy, &QPushButton::clicked, this, [this] {
                for (int to = 2; to <= NtpRowCount; ++to)
                    copyRow(1, to);
            });
        } else {
            connect(copy, &QPushButton::clicked, this, [this, r] { copyRow(r, r + 1); });
        }
    }
    outer->addLayout(grid);

    auto* instruction =
        makeLabel(this, QStringLiteral("Label3"),
                  QStringLiteral("Enter up to ten NTP time server IP addresses.  Then select the Send "
                                 "IP Addresses button below to load the addresses into the clocks."));
    instruction->setWordWrap(true);
    outer->addWidget(instruction);

    auto* buttons = new QHBoxLayout;
    m_send = makeButton(this, QStringLiteral("SendMessage"), QStringLiteral("Send IP Addresses"));
    m_progress = makeLabel(this, QStringLiteral("Label5"), QString());
    setTextFont(m_progress, {13.5, true});
    auto* defaults = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Load Defaults"));
    buttons->addWidget(m_send);
    buttons->addWidget(m_progress);
    buttons->addStretch();
    buttons->addWidget(defaults);
    outer->addLayout(buttons);

    outer->addLayout(addressAndExitRow(addressRow(), exitButton()));
    outer->addWidget(ipAndNameLabel());

    storeAddressOnChange(&SpacePaddedAddress);
    connect(m_send, &QPushButton::clicked, this, &TimeServerScreen::sendList);
    connect(defaults, &QPushButton::clicked, this, &TimeServerScreen::sendDefaults);
}

// Rows count from 1, so row 3 reads boxes 8..11.
QStringList TimeServerScreen::row(int row) const {
    QStringList boxes;
    for (int o = 0; o < 4; ++o)
        boxes << m_octet[4 * (row - 1) + o]->text();
    return boxes;
}

void TimeServerScreen::restoreSettings() {
    m_progress->clear();
    for (int k = 0; k < 40; ++k)
        m_octet[k]->setText(app().read(Section, serverKey(k)));
}

void TimeServerScreen::saveSettings() {
    for (int k = 0; k < 40; ++k)
        app().write(Section, serverKey(k), m_octet[k]->text());
}

void TimeServerScreen::showSendStatus(const QString& text) {
    m_progress->setText(text);
}

void TimeServerScreen::copyRow(int from, int to) {
    for (int o = 0; o < 4; ++o)
        m_octet[4 * (to - 1) + o]->setText(m_octet[4 * (from - 1) + o]->text());
}

void TimeServerScreen::sendList() {
    // Send and Exit stay disabled while the plan runs, so the button cannot start a second list or
    // close the screen during its pauses.
    m_send->setEnabled(false);
    exitButton()->setEnabled(false);
    const RunResult result =
        runPlan(ntpListPlan([this](int r) { return row(r); }, values().NtpIpDelay), NtpListRun);
    if (isClosed())
        return; // closed during a pause or a message: nothing of the screen is touched
    // A list without its list end must not look finished, even when the datagram could only not
    // be taken for the moment.
    if (result.error.number == ErrorNumber::TransientDatagram) {
        // The error number becomes the message box's title and its description the text.
        showMessage(MessageIcon::Critical, QString::number(result.error.number), result.error.description);
        // The screen can close while the message is open, so it is checked again.
        if (isClosed())
            return;
    }
    // The buttons come back and the progress text is cleared however the plan ended, unless the
    // screen closed.
    m_send->setEnabled(true);
    exitButton()->setEnabled(true);
    m_progress->clear();
}

void TimeServerScreen::sendDefaults() {
    // Stores ClockAddress zero-padded from the address box, then sends one defaults frame.
    sendAddressed(&ZeroPaddedAddress, &NtpDefaultsFrame);
}
