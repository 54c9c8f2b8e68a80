/*
 * Builds the Communications Configuration dialog as a view over CommSettings. The Switches, Lists
 * and Delays tables pair each control with the CommSettings members it reads and sets, and loops
 * over them create, connect and refresh the controls, so row i of a table belongs to control i of
 * the matching array. Operator actions call the settings' setters, and each setter emits changed,
 * which runs refresh to redraw the controls from the settings with their signals blocked. Closing
 * by Exit or by the window frame unloads the settings once.
 */
#include "shell/comm_screen.h"
#include "shell/comm_settings.h"
#include "shell/controls/typing_limit.h"
#include "shell/controls/widget_kit.h"
#include "shell/device_screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <functional>

namespace {

// A greyed value comes only from the file: a click toggles between clear and ticked.
class SwitchBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    // A tristate box would step through the greyed state on a click. Here the next state is
    // Unchecked only from Checked, so a greyed box becomes ticked when clicked.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

// Each control by its name, and the settings' members it shows and sets.
struct SwitchControl {
    const char* name;
    // Read through the settings' getters, which load the file on first use; refresh shows 1 as
    // ticked, 2 as greyed and any other value as clear.
    int (CommSettings::*value)();
    void (CommSettings::*set)(int);
};
const SwitchControl Switches[3] = {
    {"Check1", &CommSettings::ethernet, &CommSettings::setEthernet},
    {"Check2", &CommSettings::serial, &CommSettings::setSerial},
    {"Check3", &CommSettings::directToMarquee, &CommSettings::setDirectToMarquee},
};

struct ListControl {
    const char* name;
    const QStringList& (*items)();
    QString (CommSettings::*text)() const;
    void (CommSettings::*pick)(int);            // an item clicked
    void (CommSettings::*type)(const QString&); // typed into the edit box
};
// Row order matches m_combo: Combo1 is the port list, Combo2 the baud list and Combo3 the marquee
// type.
const ListControl Lists[3] = {
    {"Combo1", &CommSettings::portItems, &CommSettings::portText, &CommSettings::pickPort,
     &CommSettings::setPortText},
    {"Combo2", &CommSettings::baudItems, &CommSettings::baudText, &CommSettings::pickBaud,
     &CommSettings::setBaudText},
    {"Combo3", &CommSettings::marqueeItems, &CommSettings::marqueeType, &CommSettings::pickMarqueeType,
     &CommSettings::setMarqueeType},
};

struct DelayControl {
    const char* name;
    const char* label;
    QString (CommSettings::*text)() const;
    void (CommSettings::*set)(const QString&);
};
// The label texts are shown as written, inner blanks included, and the defaults they name match
// the fallbacks that CommSettings::DelayKeys writes for an empty key.
const DelayControl Delays[4] = {
    {"Text2", "Alarm Schedule Delay   (default=1000)", &CommSettings::alarmDelayText,
     &CommSettings::setAlarmDelayText},
    {"Text3", "Moving Message Delay  (default=1000)", &CommSettings::marqueeDelayText,
     &CommSettings::setMarqueeDelayText},
    {"Text4", "NTP IP address delay    (default=1500)", &CommSettings::ntpIpDelayText,
     &CommSettings::setNtpIpDelayText},
    {"Text5", "Digital Lettering Delay   (default=1000)", &CommSettings::letteringDelayText,
     &CommSettings::setLetteringDelayText},
};

// Editable with NoInsert and no completer, so typed text is neither added as an item nor completed
// to one. The list starts with no item chosen and an empty edit text, which refresh then fills.
QComboBox* makeList(QWidget* parent, const ListControl& list) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(list.name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItems(list.items());
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

} // namespace

CommScreen::CommScreen(CommSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("frmCommunications"));
    setWindowTitle(QStringLiteral("Configuration"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* heading = makeLabel(this, {}, QStringLiteral("Communications Configuration"));
    outer->addWidget(heading);

    auto* commBox = new QGroupBox(QStringLiteral("Communication Settings"), this);
    auto* commGrid = new QGridLayout(commBox);
    m_check[0] = new SwitchBox(QStringLiteral("Ethernet UDP"), commBox);
    m_check[1] = new SwitchBox(QStringLiteral("Serial Communications"), commBox);
    commGrid->addWidget(m_check[0], 0, 0);
    commGrid->addWidget(m_check[1], 1, 0);
    commGrid->addWidget(makeLabel(commBox, {}, QStringLiteral("Com Port")), 0, 1);
    commGrid->addWidget(makeLabel(commBox, {}, QStringLiteral("Baud Rate")), 0, 2);
    m_combo[0] = makeList(commBox, Lists[0]);
    m_combo[1] = makeList(commBox, Lists[1]);
    commGrid->addWidget(m_combo[0], 1, 1);
    commGrid->addWidget(m_combo[1], 1, 2);
    outer->addWidget(commBox);

    auto* ipBox = new QGroupBox(QStringLiteral("UDP Clock IP Address"), this);
    auto* ipGrid = new QGridLayout(ipBox);
    m_ip = new QLineEdit(ipBox);
    m_ip->setObjectName(QStringLiteral("Text1"));
    limitTypedLength(m_ip, 15);
    auto* allClocks =
        makeButton(ipBox, QStringLiteral("Command1"), QStringLiteral("Set IP to 255.255.255.255"));
    ipGrid->addWidget(m_ip, 0, 0);
    ipGrid->addWidget(allClocks, 0, 1);
    ipGrid->addWidget(makeLabel(ipBox, {}, QStringLiteral("255.255.255.255 = all clocks on the subnet")), 1,
                      0, 1, 2);
    outer->addWidget(ipBox);

    auto* mmBox = new QGroupBox(QStringLiteral("Message Marquee"), this);
    auto* mmGrid = new QGridLayout(mmBox);
    m_check[2] = new SwitchBox(
        QStringLiteral(
            "Send data directly to the message marquee.  Do not use when data passes through clock"),
        mmBox);
    mmGrid->addWidget(m_check[2], 0, 0, 1, 2);
    m_combo[2] = makeList(mmBox, Lists[2]);
    mmGrid->addWidget(m_combo[2], 1, 0);
    mmGrid->addWidget(
        makeLabel(mmBox, {}, QStringLiteral("Message Marquee Type - Change baud rate as required")), 1, 1);
    outer->addWidget(mmBox);

    auto* delayBox = new QGroupBox(QStringLiteral("Packet Send Delay in Milliseconds"), this);
    auto* delayGrid = new QGridLayout(delayBox);
    for (int i = 0; i < 4; ++i) {
        m_delay[i] = new QLineEdit(delayBox);
        m_delay[i]->setObjectName(QString::fromLatin1(Delays[i].name));
        auto* caption = makeLabel(delayBox, {}, QString::fromLatin1(Delays[i].label));
        caption->setBuddy(m_delay[i]);
        delayGrid->addWidget(m_delay[i], i, 0);
        delayGrid->addWidget(caption, i, 1);
    }
    outer->addWidget(delayBox);

    auto* exit = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("E&xit"));
    outer->addWidget(exit, 0, Qt::AlignRight);

    for (int i = 0; i < 3; ++i)
        m_check[i]->setObjectName(QString::fromLatin1(Switches[i].name));

    guardLineBoxes(this);
    // The screen shows what the settings hold; operator steps go to the settings.
    m_settings.ensureLoaded();
    refresh();
    connect(&m_settings, &CommSettings::changed, this, &CommScreen::refresh);
    for (int i = 0; i < 3; ++i) {
        // clicked fires only on an operator click, not on refresh's setCheckState, and it fires
        // after nextCheckState has run, so the setter gets 1 or 0 and never 2.
        connect(m_check[i], &QCheckBox::clicked, this, [this, i, row = &Switches[i]] {
            std::invoke(row->set, m_settings, m_check[i]->checkState() == Qt::Checked ? 1 : 0);
        });
    }
    for (int i = 0; i < 3; ++i) {
        connect(m_combo[i], &QComboBox::activated, this,
                [this, row = &Lists[i]](int index) { std::invoke(row->pick, m_settings, index); });
        // textEdited fires only for typing, not for refresh's setEditText, so typed text goes to
        // the settings without looping back.
        connect(m_combo[i]->lineEdit(), &QLineEdit::textEdited, this,
                [this, row = &Lists[i]](const QString& text) { std::invoke(row->type, m_settings, text); });
    }
    // textChanged also fires on programmatic changes; the comparison keeps a text the settings
    // already hold from being set again and emitting another changed.
    connect(m_ip, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != m_settings.ipText())
            m_settings.setIpText(text);
    });
    connect(allClocks, &QPushButton::clicked, this, [this] { m_settings.setAllClocks(); });
    for (int i = 0; i < 4; ++i) {
        // The setter may store a different text. With an AMS marquee type, typing 1500 into Text3
        // stores 1000, and the changed it emits makes refresh put 1000 back into the box.
        connect(m_delay[i], &QLineEdit::textChanged, this, [this, row = &Delays[i]](const QString& text) {
            if (text != std::invoke(row->text, m_settings))
                std::invoke(row->set, m_settings, text);
        });
    }
    connect(exit, &QPushButton::clicked, this, &CommScreen::closeScreen);

    makeFixedDialog(this, sizeHint());
    restoreFormPosition(this);
}

// Each control is rewritten only when it differs from the settings, so a text the operator is
// typing, which already matches, is left alone and the caret does not jump.
void CommScreen::refresh() {
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(m_check[i]);
        const int v = std::invoke(Switches[i].value, m_settings);
        m_check[i]->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(m_combo[i]);
        const QString text = std::invoke(Lists[i].text, m_settings);
        if (m_combo[i]->currentText() != text) {
            // findText gives -1 for text not among the items, leaving no item chosen; setEditText
            // then still shows that text, as for a port typed by hand.
            m_combo[i]->setCurrentIndex(
                m_combo[i]->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            m_combo[i]->setEditText(text);
        }
    }
    // The port and baud lists follow the settings' listsEnabled, while the marquee list stays
    // enabled.
    m_combo[0]->setEnabled(m_settings.listsEnabled());
    m_combo[1]->setEnabled(m_settings.listsEnabled());
    if (m_ip->text() != m_settings.ipText()) {
        const QSignalBlocker block(m_ip);
        m_ip->setText(m_settings.ipText());
    }
    for (int i = 0; i < 4; ++i) {
        const QString text = std::invoke(Delays[i].text, m_settings);
        if (m_delay[i]->text() != text) {
            const QSignalBlocker block(m_delay[i]);
            m_delay[i]->setText(text);
        }
    }
}

// m_closed makes the unload run once even when both the Exit button and a close event reach here;
// done(Accepted) then ends the dialog.
void CommScreen::closeScreen() {
    if (m_closed)
        return;
    m_closed = true;
    m_settings.unload();
    QDialog::done(QDialog::Accepted);
}

void CommScreen::closeEvent(QCloseEvent* event) {
    closeScreen();
    event->accept();
}

// QDialog::reject is not called, so no done(Rejected) runs and the settings stay loaded.
void CommScreen::reject() {
    // No Cancel button: Esc leaves the screen open.
}
