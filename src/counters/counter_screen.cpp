/*
 * Holds the shared machinery of the counter and timer screens. Buttons, value boxes, options and
 * time pickers are built already wired to send counter frames when they change. Kept controls are
 * listed with their settings key, then restored from and saved to the settings in that order. An
 * optional serial read-back box stands in for a placeholder once the opening has readied the line.
 * Sends and restores first check isClosed, because a send can show a box that closes the screen.
 */
#include "counters/counter_screen.h"

#include "counters/readback_reply.h"
#include "shell/app_context.h"
#include "shell/comm_settings.h"
#include "shell/command_frame.h"
#include "shell/controls/widget_kit.h"
#include "shell/truth_value.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Sets up the periodic read: each ReadbackTickMs, stray bytes are dropped and replies of
// replyLength are parsed into `shown`. The box stays hidden until afterOpening starts the read.
void CounterScreen::setReadback(int replyLength, ReplyParser parse, int (*pauseFor)(const QString&),
                                QLineEdit* shown, QWidget* placeholder) {
    m_readPlan.tickMs = ReadbackTickMs;
    m_readPlan.stray = SerialReadPlan::Stray::DiscardAll;
    m_readPlan.replyLength = replyLength;
    m_readPlan.parseWith(parse, [shown](const QString& text) { shown->setText(text); });
    m_pauseFor = pauseFor;
    m_readShown = shown;
    m_readPlaceholder = placeholder;
    m_readShown->hide();
    m_readPlaceholder->show();
}

void CounterScreen::afterOpening() {
    // Only a port that this opening (re)opened is read: without it the screen works without the read-back.
    if (!m_readShown || isClosed() || !serialLineReady())
        return;
    // The box takes the placeholder's place only after the read has started; every early return
    // leaves the placeholder showing.
    startReadBack(m_readPlan, m_pauseFor);
    m_readShown->show();
    m_readPlaceholder->hide();
}

// A non-empty fixedAddress goes out as given. Otherwise sendAddressed pads the address by the
// space rule and builds the frame from it. `copy` is passed through either way.
void CounterScreen::sendCounterFrame(CounterFrameKind kind, const QByteArray& field, SerialCopy copy,
                                     const QByteArray& fixedAddress) {
    if (isClosed())
        return;
    if (!fixedAddress.isEmpty()) {
        sendFrame(counterFrame(kind, fixedAddress, field), copy);
        return;
    }
    sendAddressed(
        &SpacePaddedAddress,
        [kind, field](const QByteArray& address) { return counterFrame(kind, address, field); }, copy);
}

QPushButton* CounterScreen::makeCommandButton(const QString& name, const QString& caption,
                                              CounterFrameKind kind, const QByteArray& fixedAddress) {
    QPushButton* button = makeButton(this, name, caption);
    connect(button, &QPushButton::clicked, this,
            [this, kind, fixedAddress] { sendCounterFrame(kind, {}, SerialCopy::Always, fixedAddress); });
    return button;
}

QLineEdit* CounterScreen::makeValueBox(const QString& name, CounterFrameKind kind, SerialCopy copy,
                                       const QByteArray& fixedAddress, FieldOfText field) {
    // textChanged fires on each keystroke and on setText, so a restored value sends its frame too.
    auto* box = new QLineEdit(QStringLiteral("0"), this);
    box->setObjectName(name);
    connect(box, &QLineEdit::textChanged, this, [this, kind, copy, fixedAddress, field](const QString& text) {
        sendCounterFrame(kind, field(text), copy, fixedAddress);
    });
    return box;
}

QRadioButton* CounterScreen::makeOption(const QString& name, const QString& caption, CounterFrameKind kind) {
    auto* option = new QRadioButton(caption, this);
    option->setObjectName(name);
    // toggled fires for the option turned off as well; only the one turned on sends.
    connect(option, &QRadioButton::toggled, this, [this, kind](bool selected) {
        if (selected)
            sendCounterFrame(kind, {}, SerialCopy::OnlyWhenOpen);
    });
    return option;
}

DateTimePicker* CounterScreen::makeTimePicker(const QString& name, DateTimePicker::Shows shows,
                                              PickerStoredForm form, const QDateTime& initial,
                                              CounterFrameKind kind) {
    auto* picker = new DateTimePicker(name, shows, form, initial, this);
    // Every change sends only the picker's time, whatever its date part holds.
    connect(picker, &DateTimePicker::Change, this, [this, picker, kind] {
        sendCounterFrame(kind, TimeField(picker->value().time()), SerialCopy::Always);
    });
    return picker;
}

// The control is stored without its type. Restore and save cast it back by the kind, so the kind
// must match the control.
void CounterScreen::keepText(const QString& section, const QString& key, QLineEdit* box) {
    m_kept.push_back({section, key, KeptKind::Text, box});
}

void CounterScreen::keepOption(const QString& section, const QString& key, QRadioButton* option) {
    m_kept.push_back({section, key, KeptKind::Option, option});
}

void CounterScreen::keepPicker(const QString& section, const QString& key, DateTimePicker* picker) {
    m_kept.push_back({section, key, KeptKind::Picker, picker});
}

void CounterScreen::restoreSettings() {
    for (const Kept& kept : m_kept) {
        // A restore can send, and a send can show a box: the screen may close in between.
        if (isClosed())
            return;
        switch (kept.kind) {
        case KeptKind::Text:
            static_cast<QLineEdit*>(kept.control)->setText(app().read(kept.section, kept.key));
            break;
        case KeptKind::Option: {
            // An unreadable value is written back as false and leaves the option as it was. False
            // also leaves it alone, and only true checks it.
            const auto value = readTruthValue(app().read(kept.section, kept.key));
            if (!value)
                app().write(kept.section, kept.key, truthText(false));
            else if (*value)
                static_cast<QRadioButton*>(kept.control)->setChecked(true);
            break;
        }
        case KeptKind::Picker:
            static_cast<DateTimePicker*>(kept.control)->restoreSetting(kept.section, kept.key);
            break;
        }
    }
}

void CounterScreen::saveSettings() {
    for (const Kept& kept : m_kept) {
        switch (kept.kind) {
        case KeptKind::Text:
            app().write(kept.section, kept.key, static_cast<QLineEdit*>(kept.control)->text());
            break;
        case KeptKind::Option:
            app().write(kept.section, kept.key,
                        truthText(static_cast<QRadioButton*>(kept.control)->isChecked()));
            break;
        case KeptKind::Picker:
            static_cast<DateTimePicker*>(kept.control)->saveSetting(kept.section, kept.key);
            break;
        }
    }
}

// With columns 4: the options go in column 0, the address row spans columns 1 and 2, centred, and
// Exit goes in column 3. The label then spans the next row. A null address row or label is left
// out.
void CounterScreen::addBottomRows(QGridLayout* grid, int row, int columns, QRadioButton* up,
                                  QRadioButton* down) {
    auto* options = new QVBoxLayout;
    options->addWidget(up);
    options->addWidget(down);
    grid->addLayout(options, row, 0);
    if (addressRow())
        grid->addWidget(addressRow(), row, 1, 1, columns - 2, Qt::AlignHCenter);
    grid->addWidget(exitButton(), row, columns - 1, Qt::AlignRight | Qt::AlignVCenter);
    if (ipAndNameLabel())
        grid->addWidget(ipAndNameLabel(), row + 1, 0, 1, columns);
}

// Fills three rows: the command buttons, the hint, then the bottom rows. It returns the two timer
// options so the caller can keep them.
CounterScreen::TimerOptions CounterScreen::addTimerControls(QGridLayout* grid, int row, int columns) {
    using K = CounterFrameKind;
    // "Start" and "Stop/Resume" send the codes the counters send for "Decrement" and "Increment".
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeCommandButton(QStringLiteral("Command1"), QStringLiteral("Start"), K::Decrement));
    buttons->addWidget(
        makeCommandButton(QStringLiteral("Command2"), QStringLiteral("Stop/Resume"), K::Increment));
    buttons->addWidget(makeCommandButton(QStringLiteral("Command3"), QStringLiteral("Reset"), K::ResetCount));
    grid->addLayout(buttons, row, 0, 1, columns);
    grid->addWidget(makeLabel(this, {},
                              QStringLiteral("Set clock mode 32-4=2 to activate timer.  "
                                             "Set mode 13 and others as needed.")),
                    row + 1, 0, 1, columns, Qt::AlignHCenter);
    const TimerOptions options{
        makeOption(QStringLiteral("Option1"), QStringLiteral("Up Timer"), K::UpTimerMode),
        makeOption(QStringLiteral("Option2"), QStringLiteral("Down Timer"), K::DownTimerMode)};
    addBottomRows(grid, row + 2, columns, options.up, options.down);
    return options;
}
