/*
 * Builds and runs the moving-message dialog. Eight options choose one of eight message boxes
 * stacked in a single cell, six editable lists choose the sign attributes, and four command
 * buttons plus "Send Selected Message" send frames. prepareControls reads the marquee type, shows
 * or hides the controls for it and fills the lists. restoreSettings checks stored indexes against
 * those filled lists, so it relies on that fill having happened first. Every send goes through
 * sendSign, which reads the type again, builds the frame and runs a send plan while all send
 * buttons are disabled.
 */
#include "marquee/mm_display_screen.h"

#include "marquee/sign_send.h"
#include "platform/code_page_1252.h"
#include "platform/ini_file.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/controls/editable_list.h"
#include "shell/controls/message_box_edit.h"
#include "shell/controls/widget_kit.h"
#include "shell/program_values.h"
#include "shell/settings_restore.h"
#include "shell/truth_value.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Every option, message and list index is stored under this section.
const QString Section = QStringLiteral("MM");
// Each message box is limited to 1024 characters: once when it is built and again in
// prepareControls.
constexpr int MessageLimit = 1024;

// A row gives a list's enum value, its object name, its label's name and caption, the text it
// shows before it is filled, and the key its index is stored under.
struct ListRow {
    SignList list;
    const char* name;
    const char* labelName;
    const char* caption;
    const char* designText;
    const char* key;
};
// In the order their keys are stored.
constexpr ListRow Lists[SignListCount] = {
    {SignList::DisplayFormat, "DisplayFormat", "Label1", "Display Method", "2", "DisplayFormatIndex"},
    {SignList::Color, "Color", "DisplayColor", "Display Color", "2", "ColorIndex"},
    {SignList::TypeFont, "TypeFont", "Label4", "Type Font", "2", "TypeFontIndex"},
    {SignList::DisplaySpeed, "DisplaySpeed", "Label2", "Transistion Speed", "2", "SpeedIndex"},
    {SignList::DisplayDelay, "DisplayDelay", "Label8", "Display Delay", "2", "DelayIndex"},
    {SignList::Justification, "Justification", "Label9", "Text Justification", "None", "JustificationIndex"},
};

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

// The keys run from Option1 to Option8 and from Message1 to Message8, matching the object names of
// the options and the boxes.
QString optionKey(int number) {
    return QStringLiteral("Option%1").arg(number);
}
QString messageKey(int number) {
    return QStringLiteral("Message%1").arg(number);
}

// A whole number from -1 to count - 1.
bool isUsableIndex(const QString& value, int count) {
    // The pattern rejects text that toInt would otherwise misread, such as " 3", "3.0" or an empty
    // value. With count 5, "-1" and "+2" pass and "5" fails.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(value).hasMatch())
        return false;
    bool ok = false;
    const int index = value.toInt(&ok);
    // A long digit run such as "99999999999" matches the pattern, but ok comes back false because
    // it does not fit in an int.
    return ok && index >= -1 && index < count;
}

// A label above its list.
QWidget* labelled(QWidget* parent, QLabel* label, QWidget* list) {
    // With zero margins, the label sits directly over its list.
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label);
    column->addWidget(list);
    return cell;
}

} // namespace

MMDisplayScreen::MMDisplayScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmMMDisplay"), QStringLiteral("Moving Message Display Configuration"),
                   ScreenPolicy{.addressesDisplays = true}, parent) {
    auto* outer = new QVBoxLayout(this);
    auto* title = makeLabel(this, QStringLiteral("Label12"), QStringLiteral("Moving Message Marquee"));
    setTextFont(title, {13.5, false, QStringLiteral("MS Sans Serif")});
    outer->addWidget(title, 0, Qt::AlignHCenter);
    outer->addWidget(makeLabel(
        this, QStringLiteral("Label7"),
        QStringLiteral("Select message number, type message, select attributes, then send message.")));

    auto* numbers = new QGroupBox(QStringLiteral("Message Number"), this);
    auto* numberRow = new QHBoxLayout(numbers);
    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (int k = 1; k <= 8; ++k) {
        auto* option = new QRadioButton(QString::number(k), numbers);
        option->setObjectName(optionKey(k));
        // The button id equals the message number, 1 to 8.
        m_options->addButton(option, k);
        numberRow->addWidget(option);
        m_option[k - 1] = option;
        // toggled fires for the option being unchecked as well, so only the newly checked one
        // switches boxes.
        connect(option, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                showMessageBox(k);
        });
    }
    outer->addWidget(numbers);

    auto* messages = new QGridLayout;
    for (int k = 1; k <= 8; ++k) {
        // All eight boxes sit in grid cell (0, 0); showMessageBox leaves just one visible. Each is
        // at least 60 'M' widths wide and six lines tall.
        m_text[k - 1] = new MessageBoxEdit(QStringLiteral("Text%1").arg(k), MessageLimit, this);
        m_text[k - 1]->setMinimumSize(
            m_text[k - 1]->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('M'))),
            m_text[k - 1]->fontMetrics().lineSpacing() * 6);
        messages->addWidget(m_text[k - 1], 0, 0);
    }
    outer->addLayout(messages);
    m_escapeHint = makeLabel(this, QStringLiteral("Label10"), QStringLiteral("(~7F = line feed)"));
    outer->addWidget(m_escapeHint);

    // Labels and lists are indexed by their SignList value, so the order of Lists does not need to
    // match the enum.
    std::array<QLabel*, SignListCount> labels{};
    for (const ListRow& row : Lists) {
        auto* box = new EditableList(latin(row.name), this);
        box->setText(latin(row.designText));
        m_lists[int(row.list)] = box;
        labels[int(row.list)] = makeLabel(this, latin(row.labelName), latin(row.caption));
    }
    // These two labels are kept so that setUpForType can hide them with their lists.
    m_delayLabel = labels[int(SignList::DisplayDelay)];
    m_justificationLabel = labels[int(SignList::Justification)];
    auto cell = [&](SignList which) { return labelled(this, labels[int(which)], list(which)); };
    list(SignList::DisplayFormat)->setMinimumContentsLength(60);
    outer->addWidget(cell(SignList::DisplayFormat));
    auto* middle = new QHBoxLayout;
    middle->addWidget(cell(SignList::DisplaySpeed));
    middle->addWidget(cell(SignList::TypeFont));
    middle->addWidget(cell(SignList::Color));
    outer->addLayout(middle);
    auto* lower = new QHBoxLayout;
    lower->addWidget(cell(SignList::DisplayDelay));
    lower->addWidget(cell(SignList::Justification));
    lower->addStretch();
    outer->addLayout(lower);

    auto* commands = new QHBoxLayout;
    // Creation order fixes the m_command indexes and the names Command1 to Command4: Blank, Reset,
    // Demo, Set Time/Date.
    const char* captions[4] = {"Blank Display", "Reset Display", "Demo Mode", "Set Time/Date"};
    for (int i = 0; i < 4; ++i)
        m_command[i] = makeButton(this, QStringLiteral("Command%1").arg(i + 1), latin(captions[i]));
    for (int i : {1, 0, 3, 2}) // Reset, Blank, Set Time/Date, Demo from left to right
        commands->addWidget(m_command[i]);
    outer->addLayout(commands);

    setTextFont(addressBox(), {12, false, QStringLiteral("MS Sans Serif")});
    m_send = makeButton(this, QStringLiteral("SendMessage"), QStringLiteral("Send Selected Message"));
    outer->addLayout(addressAndExitRow(addressRow(), exitButton(), {m_send}));
    outer->addWidget(ipAndNameLabel());
    makeFixedDialog(this);

    storeAddressOnChange(&SpacePaddedAddress);
    connect(m_send, &QPushButton::clicked, this, &MMDisplayScreen::sendMessage);
    // byButton follows the m_command indexes, so Command1 sends Blank and Command4 sends
    // SetTimeDate, whatever their places on screen.
    const SignCommand byButton[4] = {SignCommand::Blank, SignCommand::Reset, SignCommand::Demo,
                                     SignCommand::SetTimeDate};
    for (int i = 0; i < 4; ++i) {
        const SignCommand command = byButton[i];
        connect(m_command[i], &QPushButton::clicked, this, [this, command] { sendCommand(command); });
    }
}

MMDisplayScreen::~MMDisplayScreen() = default;

// Only the chosen box is enabled, and selectedMessage relies on that to find it.
void MMDisplayScreen::showMessageBox(int number) {
    for (int k = 1; k <= 8; ++k) {
        m_text[k - 1]->setVisible(k == number);
        m_text[k - 1]->setEnabled(k == number);
    }
}

void MMDisplayScreen::prepareControls() {
    // Checking option 1 shows box 1 through the toggled handler whenever the option changes state.
    m_option[0]->setChecked(true);
    for (MessageBoxEdit* box : m_text)
        box->setLimit(MessageLimit);
    // The type comes from the MMType key of the CommMethod section.
    m_type = marqueeTypeOf(app().read(QStringLiteral("CommMethod"), QStringLiteral("MMType")));
    setUpForType();
}

void MMDisplayScreen::setUpForType() {
    // The Ams type hides the delay and justification lists, their labels, the "~7F" hint and Set
    // Time/Date; the Kwz type hides Blank Display.
    const bool ams = m_type == MarqueeType::Ams;
    for (QWidget* w :
         {static_cast<QWidget*>(list(SignList::DisplayDelay)), static_cast<QWidget*>(m_delayLabel),
          static_cast<QWidget*>(list(SignList::Justification)), static_cast<QWidget*>(m_justificationLabel),
          static_cast<QWidget*>(m_escapeHint)})
        w->setHidden(ams);
    m_command[0]->setHidden(m_type == MarqueeType::Kwz); // Blank Display
    m_command[3]->setHidden(ams);                        // Set Time/Date
    if (ams) {
        // What the lists show until the stored indexes apply.
        list(SignList::DisplayFormat)->setText(QStringLiteral("ROTATE - Message Travels to the left"));
        list(SignList::DisplaySpeed)->setText(QStringLiteral("Fast"));
        list(SignList::Color)->setText(QStringLiteral("High Red"));
        list(SignList::TypeFont)->setText(QStringLiteral("Seven High Standard"));
    }
    // Each list is filled with its texts for the current type.
    for (const ListRow& row : Lists)
        list(row.list)->fill(signTexts(m_type, row.list));
}

void MMDisplayScreen::restoreSettings() {
    for (int k = 1; k <= 8; ++k) {
        QRadioButton* option = m_option[k - 1];
        // The current checked state is the default, and the check accepts only a value that
        // readTruthValue can read.
        const QString value = restoreSetting(Section, optionKey(k), truthText(option->isChecked()),
                                             [](const QString& v) { return readTruthValue(v).has_value(); });
        // Because the group is exclusive, when several stored options are true the last of them
        // stays checked. For example, stored Option1 and Option3 both true leaves option 3
        // checked.
        if (readTruthValue(value).value_or(option->isChecked())) {
            option->setChecked(true);
        } else if (option->isChecked()) {
            // An exclusive group never clears its checked button by itself.
            m_options->setExclusive(false);
            option->setChecked(false);
            m_options->setExclusive(true);
        }
    }
    for (int k = 1; k <= 8; ++k)
        m_text[k - 1]->setText(readIniText(Section, messageKey(k), app().dataIni()));
    for (const ListRow& row : Lists) {
        EditableList* box = list(row.list);
        const int count = box->count();
        // The check accepts only an index from -1 to one less than the list's current item count,
        // so an index stored for a longer list of another type fails it.
        const QString value = restoreSetting(Section, latin(row.key), QStringLiteral("0"),
                                             [count](const QString& v) { return isUsableIndex(v, count); });
        box->setSelectedIndex(value.toInt());
    }
}

void MMDisplayScreen::saveSettings() {
    for (int k = 1; k <= 8; ++k)
        app().write(Section, optionKey(k), truthText(m_option[k - 1]->isChecked()));
    for (int k = 1; k <= 8; ++k)
        writeIniText(Section, messageKey(k), m_text[k - 1]->text(), app().dataIni());
    // Each list's selected index is saved under its key from Lists.
    for (const ListRow& row : Lists)
        app().write(Section, latin(row.key), QString::number(list(row.list)->selectedIndex()));
    // On closing, the address is stored trimmed and padded, while each change stores it with
    // SpacePaddedAddress.
    storeClockAddress(TrimmedSpacePaddedAddress(addressText()));
}

// Any value other than 0, including 1, skips the save on closing.
bool MMDisplayScreen::closingSaveWanted() const {
    // Straight to a sign there is no clock to save; a greyed switch counts as not clear.
    return app().comm().directToMarquee() == 0;
}

// This returns the text of the last enabled box, or an empty string if no box is enabled.
QString MMDisplayScreen::selectedMessage() const {
    QString message;
    for (MessageBoxEdit* box : m_text)
        if (box->isEnabled())
            message = box->text();
    return message;
}

void MMDisplayScreen::sendMessage() {
    sendSign([this](MarqueeType type) {
        SignSelections selections;
        for (const ListRow& row : Lists)
            selections[row.list] = list(row.list)->selectedIndex();
        return messageSignFrame(type, toBytes(selectedMessage()), selections);
    });
}

void MMDisplayScreen::sendCommand(SignCommand command) {
    sendSign([command](MarqueeType type) {
        // Each command frame receives the current date and time when it is built.
        return signCommandFrame(type, command, QDateTime::currentDateTime());
    });
}

void MMDisplayScreen::sendSign(const std::function<QByteArray(MarqueeType)>& build) {
    // The type as stored now: a change made outside this screen counts from the next click.
    const MarqueeType type =
        marqueeTypeOf(app().read(QStringLiteral("CommMethod"), QStringLiteral("MMType")));
    const SendPlan plan = signSendPlan(
        build(type), [] { return app().comm().directToMarquee() == 1; }, values().MMDelay);
    // All send buttons stay disabled for the whole run and are enabled again only if the screen is
    // still open.
    setSendButtonsEnabled(false);
    runPlan(plan);
    if (!isClosed())
        setSendButtonsEnabled(true);
}

void MMDisplayScreen::setSendButtonsEnabled(bool enabled) {
    m_send->setEnabled(enabled);
    for (QPushButton* button : m_command)
        button->setEnabled(enabled);
}
