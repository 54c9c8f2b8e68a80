/*
 * Builds the long duration timer screen and runs its two paced sequences. The target pickers are
 * made directly rather than through makeTimePicker, so their changes send nothing. runStart hands
 * the plan two lambdas that read the pickers, so the plan gets their values whenever it asks for
 * them. runStart and runSetRealTime share m_status: showSendStatus shows it with the plan's text,
 * and each sequence hides it again only after its plan completes. Only the two pickers are kept as
 * settings, under "LongTimer".
 */
#include "counters/long_timer_screen.h"

#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/controls/widget_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LongTimerScreen::LongTimerScreen(QWidget* parent)
    : CounterScreen(QStringLiteral("frmLongTimer"), QStringLiteral("Long Duration Timer"),
                    ScreenPolicy{.addressLabels = {"Label2", "Label6"},
                                 .portOpening = ScreenPolicy::PortOpening::OpenIfClosed,
                                 .portStep = ScreenPolicy::PortStep::Last,
                                 .portClosing = ScreenPolicy::PortClosing::KeepWhenEthernet},
                    parent) {
    // The pickers send nothing on change: the start sequence sends them, the closing stores them.
    m_targetTime = new DateTimePicker(
        QStringLiteral("DTPicker11(1)"), DateTimePicker::Shows::Time, PickerStoredForm::Time,
        QDateTime(DateTimePicker::zeroDate(), QTime(23, 59, 59), Qt::UTC), this);
    // Stored form Date keeps only the date part; the time of day of its value is not written.
    m_targetDate =
        new DateTimePicker(QStringLiteral("DTPicker12(2)"), DateTimePicker::Shows::Date,
                           PickerStoredForm::Date, QDateTime(QDate(2002, 1, 1), QTime(0, 0), Qt::UTC), this);
    m_start = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Start"));
    setTextFont(m_start, {9.75});
    m_setRealTime = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Set Real Time"));
    auto* idle = makeButton(this, QStringLiteral("Command3"), QStringLiteral("Idle Display"));
    // Bold 12 point, empty and hidden until showSendStatus fills it during a sequence.
    m_status = makeLabel(this, QStringLiteral("Label9"), QString(), {12, true});
    m_status->setAlignment(Qt::AlignCenter);
    m_status->hide();

    connect(m_start, &QPushButton::clicked, this, &LongTimerScreen::runStart);
    connect(m_setRealTime, &QPushButton::clicked, this, &LongTimerScreen::runSetRealTime);
    connect(idle, &QPushButton::clicked, this, &LongTimerScreen::idleDisplay);

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Long Duration Timer Controller"), {13.5}),
        0, 0, 1, 3, Qt::AlignHCenter);
    auto* pickers = new QGridLayout;
    pickers->addWidget(makeLabel(this, QStringLiteral("Label4(4)"), QStringLiteral("Target Time"), {9.75}), 0,
                       0, Qt::AlignHCenter);
    pickers->addWidget(m_targetTime, 1, 0);
    pickers->addWidget(makeLabel(this, QStringLiteral("Label0(0)"), QStringLiteral("  Hrs   Min   Sec")), 2,
                       0);
    pickers->addWidget(makeLabel(this, QStringLiteral("Label5(5)"), QStringLiteral("Target Date"), {9.75}), 0,
                       1, Qt::AlignHCenter);
    pickers->addWidget(m_targetDate, 1, 1);
    pickers->addWidget(makeLabel(this, QStringLiteral("Label3(3)"), QStringLiteral(" Mon  Day    Year")), 2,
                       1);
    grid->addLayout(pickers, 1, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(m_start, 2, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(m_status, 3, 0, 1, 3);

    auto* idleColumn = new QVBoxLayout;
    idleColumn->addWidget(idle);
    idleColumn->addWidget(
        makeLabel(this, QStringLiteral("Label7"), QStringLiteral("Temporary Display Idle")));
    auto* realTimeColumn = new QVBoxLayout;
    realTimeColumn->addWidget(m_setRealTime, 0, Qt::AlignHCenter);
    QLabel* realTimeHint =
        makeLabel(this, QStringLiteral("Label8"),
                  QStringLiteral("Send the PC's time to update the timer's internal real time clock."));
    realTimeHint->setWordWrap(true);
    realTimeColumn->addWidget(realTimeHint);
    grid->addLayout(idleColumn, 4, 0);
    grid->addLayout(realTimeColumn, 4, 1);
    grid->addWidget(exitButton(), 4, 2, Qt::AlignRight | Qt::AlignTop);
    // addressRow and ipAndNameLabel may be null; when they are, their row 5 cells stay empty.
    if (addressRow())
        grid->addWidget(addressRow(), 5, 0);
    if (ipAndNameLabel())
        grid->addWidget(ipAndNameLabel(), 5, 1, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // This screen alone stores the untrimmed, zero-padded address on a change of its box.
    storeAddressOnChange(&UntrimmedZeroPaddedAddress);

    // Restored in this order as the screen opens and written in this order as it closes; the
    // pickers restore without sending.
    const QString section = QStringLiteral("LongTimer");
    keepPicker(section, QStringLiteral("TargetTime"), m_targetTime);
    keepPicker(section, QStringLiteral("TargetDate"), m_targetDate);
}

void LongTimerScreen::prepareControls() {
    storeClockAddress(QStringLiteral(" 0")); // all clocks, until the address box says otherwise
}

// A one-step plan: the step stores ClockAddress by the trimmed, space-padded rule, unlike the
// untrimmed zero-padded store on each change of the box, then sends the idle-display frame built
// for that address.
void LongTimerScreen::idleDisplay() {
    SendStep step;
    step.storeRule = &TrimmedSpacePaddedAddress;
    step.frame = toAddress(&IdleDisplayFrame);
    runPlan({step});
}

void LongTimerScreen::showSendStatus(const QString& text) {
    m_status->setText(text);
    m_status->show();
}

// Returns at once on a closed screen; otherwise disabling m_start keeps a second click from
// starting another Start run inside this one's waits.
void LongTimerScreen::runStart() {
    if (isClosed())
        return;
    m_start->setEnabled(false);
    const bool done = runPlan(longTimerStartPlan([this] { return m_targetTime->value().time(); },
                                                 [this] { return m_targetDate->value().date(); }))
                          .completed;
    // An incomplete run returns leaving m_start disabled and m_status as it was, since the screen
    // may already be closed.
    if (!done)
        return;
    m_status->hide();
    m_start->setEnabled(true);
}

// Same shape as runStart, but with the real-time plan, which takes no picker values; only
// m_setRealTime is disabled, so Start and Idle Display still work during its waits.
void LongTimerScreen::runSetRealTime() {
    if (isClosed())
        return;
    m_setRealTime->setEnabled(false);
    if (!runPlan(longTimerRealTimePlan()).completed)
        return;
    m_status->hide();
    m_setRealTime->setEnabled(true);
}
