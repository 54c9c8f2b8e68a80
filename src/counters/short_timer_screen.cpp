/*
 * Builds the short duration timer screen: three time pickers, each sending its own frame kind when
 * the operator changes it, and an elapsed-time box filled by the serial read-back. The elapsed box
 * and the "(Serial port control only)" label share one grid cell, and setReadback decides when the
 * box takes over. The three picker times and the Up and Down options are kept under "ShortTimer".
 */
#include "counters/short_timer_screen.h"

#include "counters/readback_reply.h"
#include "shell/command_frame.h"
#include "shell/controls/widget_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ShortTimerScreen::ShortTimerScreen(QWidget* parent)
    : CounterScreen(QStringLiteral("frmShortTimer"), QStringLiteral("Short Duration Timer"),
                    ScreenPolicy{.addressLabels = {},
                                 .portOpening = ScreenPolicy::PortOpening::CloseAndReopen,
                                 .portStep = ScreenPolicy::PortStep::Last,
                                 .portClosing = ScreenPolicy::PortClosing::KeepWhenEthernet},
                    parent) {
    using K = CounterFrameKind;
    // Shared start value of 23:59:59; stored form Time keeps only the clock time, so the date is
    // never written.
    const QDateTime initial(DateTimePicker::zeroDate(), QTime(23, 59, 59), Qt::UTC);
    const auto picker = [&](const QString& name, K kind) {
        return makeTimePicker(name, DateTimePicker::Shows::Time, PickerStoredForm::Time, initial, kind);
    };
    DateTimePicker* starting = picker(QStringLiteral("DTPicker11(1)"), K::StartingTime);
    DateTimePicker* ending = picker(QStringLiteral("DTPicker12(2)"), K::EndingTime);
    DateTimePicker* warning = picker(QStringLiteral("DTPicker13(0)"), K::WarningTime);
    m_elapsed = new QLineEdit(QStringLiteral("00:00:00"), this); // written by the read-back, never read
    m_elapsed->setObjectName(QStringLiteral("Text1"));
    m_serialOnly = makeLabel(this, QStringLiteral("Label8"), QStringLiteral("(Serial port control only)"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Short Duration Timer Controller"), {13.5}),
        0, 0, 1, 4, Qt::AlignHCenter);
    const QString fieldNames = QStringLiteral("  Hrs   Min   Sec");
    const QString headings[] = {QStringLiteral("Starting Time"), QStringLiteral("Ending Time"),
                                QStringLiteral("Warning Time"), QStringLiteral("Elapsed Time")};
    QWidget* values[] = {starting, ending, warning, m_elapsed};
    for (int column = 0; column < 4; ++column) {
        grid->addWidget(makeLabel(this, {}, headings[column]), 1, column, Qt::AlignHCenter);
        grid->addWidget(values[column], 2, column);
        grid->addWidget(makeLabel(this, {}, fieldNames), 3, column, Qt::AlignHCenter);
    }
    // Same cell as m_elapsed in column 3; the read-back puts the box in the label's place once
    // serial polling starts.
    grid->addWidget(m_serialOnly, 2, 3, Qt::AlignCenter);

    // The timer buttons, the hint and the bottom rows start at row 4 and span all four columns.
    const TimerOptions options = addTimerControls(grid, 4, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    const QString section = QStringLiteral("ShortTimer");
    keepPicker(section, QStringLiteral("StartingTime"), starting);
    keepPicker(section, QStringLiteral("EndingTime"), ending);
    keepPicker(section, QStringLiteral("WarningTime"), warning);
    keepOption(section, QStringLiteral("UpTimer"), options.up);
    keepOption(section, QStringLiteral("DownTimer"), options.down);

    storeAddressOnChange(&SpacePaddedAddress);

    // A captureless lambda converts to the pause function pointer. It ignores the line settings,
    // so the pause is ElapsedReplyPauseMs at every rate, and each reply is 7 characters read by
    // parseElapsedReply.
    setReadback(
        ElapsedReplyLength, &parseElapsedReply, [](const QString&) { return ElapsedReplyPauseMs; }, m_elapsed,
        m_serialOnly);
}
