/*
 * Builds one dialog, shaped by a StoredMessageRow, around eight message boxes chosen by radio
 * buttons. Toggling a button on makes its box the only visible and enabled one through
 * showMessageBox. selectedMessage reads the text of the enabled box. sendSelectedMessage decodes
 * that text, rejects a fault or an over-long result, and runs the send plan with the button
 * disabled. Settings move all eight texts to and from section TZF of the data ini, under the keys
 * Message1 to Message8.
 */
#include "messages/stored_message_screen.h"

#include "messages/message_send.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/user_store.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/message_box_edit.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("TZF");
// This limit is given to each box when it is built and again in prepareControls at every opening.
constexpr int MessageLimit = 512;

// clang-format off
constexpr StoredMessageRow Rows[] = {
//   screen                 caption                      title                           width ip left ip width pause
    {"frmStandardMarquee", "Standard Message Marquee", "Standard Message Marquee",      3855, 1680,   5955,    3000},
    {"frmTZFlex",          "Flexible Zone Lettering",  "Flexible Time Zone Lettering",  3975, 2220,   5835,    0},
};
// clang-format on

QString messageKey(int number) {
    return QStringLiteral("Message%1").arg(number);
}

int pixels(int twips) {
    return twips / UserStore::TwipsPerPixel;
}

} // namespace

std::span<const StoredMessageRow> storedMessageRows() {
    return Rows;
}

StoredMessageScreen::StoredMessageScreen(const StoredMessageRow& row, QWidget* parent)
    : DeviceScreen(QString::fromLatin1(row.screenName), QString::fromLatin1(row.caption),
                   ScreenPolicy{.addressesDisplays = true}, parent),
      m_row(row) {
    auto* outer = new QVBoxLayout(this);
    auto* title = makeLabel(this, QStringLiteral("Label12"), QString::fromLatin1(row.title),
                            {13.5, false, QStringLiteral("MS Sans Serif")});
    title->setMinimumWidth(pixels(row.titleWidthTwips));
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title, 0, Qt::AlignHCenter);
    outer->addWidget(makeLabel(this, QStringLiteral("Label7"),
                               QStringLiteral("Select message number, type message,  then send message.")),
                     0, Qt::AlignHCenter);

    auto* numbers = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    numbers->addStretch();
    for (int k = 1; k <= 8; ++k) {
        auto* option = new QRadioButton(QString::number(k), this);
        option->setObjectName(QStringLiteral("Option%1").arg(k));
        group->addButton(option, k);
        numbers->addWidget(option);
        m_option[k - 1] = option;
        // toggled fires for the button turning off as well as the one turning on; acting only on
        // the one turning on gives one showMessageBox call per switch.
        connect(option, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                showMessageBox(k);
        });
    }
    numbers->addStretch();
    outer->addLayout(numbers);

    // The eight boxes share one place; the chosen one shows.
    auto* messages = new QGridLayout;
    for (int k = 1; k <= 8; ++k) {
        auto* box = new MessageBoxEdit(QStringLiteral("Text%1").arg(k), MessageLimit, this);
        box->cutProgramText(true);
        // The minimum size is the width of 64 'M' characters by five lines, so the box's size
        // follows its font.
        box->setMinimumSize(box->fontMetrics().horizontalAdvance(QString(64, QLatin1Char('M'))),
                            box->fontMetrics().lineSpacing() * 5);
        // All eight boxes share cell 0,0, so they stack in one place and showMessageBox decides
        // which one is seen.
        messages->addWidget(box, 0, 0);
        m_text[k - 1] = box;
    }
    outer->addLayout(messages);

    setTextFont(addressBox(), {12, false, QStringLiteral("MS Sans Serif")});
    m_send = makeButton(this, QStringLiteral("SendMessage"), QStringLiteral("Send Selected Message"));
    outer->addLayout(addressAndExitRow(addressRow(), exitButton(), {m_send}));
    auto* ipRow = new QHBoxLayout;
    ipRow->addSpacing(pixels(row.ipLeftTwips));
    ipAndNameLabel()->setMinimumWidth(pixels(row.ipWidthTwips));
    ipRow->addWidget(ipAndNameLabel());
    ipRow->addStretch();
    outer->addLayout(ipRow);
    makeFixedDialog(this);

    storeAddressOnChange(&SpacePaddedAddress);
    connect(m_send, &QPushButton::clicked, this, &StoredMessageScreen::sendSelectedMessage);
}

StoredMessageScreen::~StoredMessageScreen() = default;

void StoredMessageScreen::showMessageBox(int number) {
    for (int k = 1; k <= 8; ++k) {
        // Visible and enabled are always set together, because selectedMessage finds the chosen
        // box by its enabled state alone.
        m_text[k - 1]->setVisible(k == number);
        m_text[k - 1]->setEnabled(k == number);
    }
}

void StoredMessageScreen::prepareControls() {
    // Every opening starts on message 1, with the boxes' limit in place before any text goes in.
    m_option[0]->setChecked(true);
    // If Option1 was already checked, setChecked emits no toggle, so this call is needed to show
    // box 1 in that case too.
    showMessageBox(1);
    for (MessageBoxEdit* box : m_text)
        box->setLimit(MessageLimit);
}

void StoredMessageScreen::restoreSettings() {
    for (int k = 1; k <= 8; ++k)
        m_text[k - 1]->setText(readIniText(Section, messageKey(k), app().dataIni()));
}

void StoredMessageScreen::saveSettings() {
    for (int k = 1; k <= 8; ++k)
        writeIniText(Section, messageKey(k), m_text[k - 1]->text(), app().dataIni());
}

QString StoredMessageScreen::selectedMessage() const {
    QString message;
    for (MessageBoxEdit* box : m_text)
        if (box->isEnabled())
            message = box->text();
    return message;
}

void StoredMessageScreen::sendSelectedMessage() {
    const DecodedMessage decoded = decodeMessage(selectedMessage());
    if (decoded.fault) {
        showMessage(MessageIcon::Exclamation, applicationTitle(), escapeFaultText(*decoded.fault));
        return;
    }
    // The length test is on the decoded bytes, not on the typed text, so escapes count by what
    // they produce.
    if (decoded.bytes.size() > LongestMessage) {
        showMessage(MessageIcon::Exclamation, applicationTitle(),
                    messageTooLongText(int(decoded.bytes.size())));
        return;
    }
    // No second send can start inside this one's waits.
    m_send->setEnabled(false);
    // The program's LetteringDelay and this row's pause before the reset frame shape the plan;
    // runMessageSend carries it out over the screen's link.
    const MessageSend send = messageSendPlan(decoded.bytes, values().LetteringDelay, m_row.pauseBeforeReset);
    runMessageSend(send, link());
    // The screen may have closed during the send's waits; the button is enabled again only while
    // it is still open.
    if (!isClosed())
        m_send->setEnabled(true);
}
