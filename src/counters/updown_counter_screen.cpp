/*
 * Builds the up/down counter dialog: starting and ending count boxes, a read-back count box, three
 * command buttons and two mode options, each tied to a CounterFrameKind through the CounterScreen
 * helpers. The two options and both value boxes are kept under the "Counter" settings section. The
 * address is stored space-padded on each change, and the count box is filled by the read-back set
 * up as the last step.
 */
#include "counters/updown_counter_screen.h"

#include "counters/readback_reply.h"
#include "shell/command_frame.h"
#include "shell/controls/widget_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The policy gives CounterScreen the names of the two address labels and its port opening, step
// and closing choices; how those choices act is decided in CounterScreen.
UpDownCounterScreen::UpDownCounterScreen(QWidget* parent)
    : CounterScreen(QStringLiteral("frmCounter"), QStringLiteral("Up/Down Counter"),
                    ScreenPolicy{.addressLabels = {"Label2", "Label6"},
                                 .portOpening = ScreenPolicy::PortOpening::CloseAndReopen,
                                 .portStep = ScreenPolicy::PortStep::Last,
                                 .portClosing = ScreenPolicy::PortClosing::BeforeSaveDatagram},
                    parent) {
    using K = CounterFrameKind;
    const QString section = QStringLiteral("Counter");

    // Reset carries a StartingCount frame and Preset an EndingCount frame; both copy to the serial
    // line only when it is open.
    QLineEdit* reset = makeValueBox(QStringLiteral("Reset"), K::StartingCount, SerialCopy::OnlyWhenOpen);
    QLineEdit* preset = makeValueBox(QStringLiteral("Preset"), K::EndingCount, SerialCopy::OnlyWhenOpen);
    m_count = new QLineEdit(QStringLiteral("0"), this); // shows the count read back; nothing reads it
    m_count->setObjectName(QStringLiteral("Text1"));
    // The two value boxes and the count box share a 12-point font.
    for (QLineEdit* box : {reset, preset, m_count})
        setTextFont(box, {12});
    m_serialOnly = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("(Serial port control only)"));

    // Each button sends its own frame kind: Increment, Decrement or ResetCount.
    QPushButton* increment =
        makeCommandButton(QStringLiteral("Command1"), QStringLiteral("Increment"), K::Increment);
    QPushButton* decrement =
        makeCommandButton(QStringLiteral("Command2"), QStringLiteral("Decrement"), K::Decrement);
    QPushButton* resetCount =
        makeCommandButton(QStringLiteral("Command3"), QStringLiteral("Reset"), K::ResetCount);
    for (QPushButton* b : {increment, decrement, resetCount})
        setTextFont(b, {9.75});
    // Each option is tied to the frame kind of its counting mode.
    QRadioButton* up = makeOption(QStringLiteral("Option1"), QStringLiteral("Up Counter"), K::UpCounterMode);
    QRadioButton* down =
        makeOption(QStringLiteral("Option2"), QStringLiteral("Down Counter"), K::DownCounterMode);

    // Grid rows: 0 is the heading across three columns, 1 the boxes, 2 their captions, 3 the
    // buttons, and 4 onward come from addBottomRows.
    auto* grid = new QGridLayout(this);
    grid->addWidget(makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Counter Controller"), {13.5}),
                    0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(reset, 1, 0);
    grid->addWidget(preset, 1, 1);
    grid->addWidget(m_count, 1, 2);
    // The serial-only note shares cell (1, 2) with the count box; setReadback receives both of
    // them.
    grid->addWidget(m_serialOnly, 1, 2, Qt::AlignCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Starting Count")), 2, 0,
                    Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Ending Count")), 2, 1,
                    Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label0(1)"), QStringLiteral("Current Count")), 2, 2,
                    Qt::AlignHCenter);
    grid->addWidget(increment, 3, 0);
    grid->addWidget(decrement, 3, 1);
    grid->addWidget(resetCount, 3, 2);
    // The bottom rows start at row 4, span three columns and take the two mode options.
    addBottomRows(grid, 4, 3, up, down);
    // SetFixedSize holds the dialog at exactly the size its layout asks for.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The setting keys for the two boxes match their object names, Reset and Preset.
    keepOption(section, QStringLiteral("UpCounter"), up);
    keepOption(section, QStringLiteral("DownCounter"), down);
    keepText(section, QStringLiteral("Reset"), reset);
    keepText(section, QStringLiteral("Preset"), preset);

    storeAddressOnChange(&SpacePaddedAddress);

    // Read-back takes a reply of CountReplyLength, parses it with parseCountReply and waits as
    // countReplyPauseMs gives, with the count box and the serial-only note as its targets.
    setReadback(CountReplyLength, &parseCountReply, &countReplyPauseMs, m_count, m_serialOnly);
}
