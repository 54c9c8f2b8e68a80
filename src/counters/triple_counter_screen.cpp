/*
 * Builds the triple counter screen: daily, weekly and monthly counters plus an auto-incrementing
 * goal, each reached through a fixed address instead of an address box. Every box and button
 * passes its counter's address to the CounterScreen helpers, so no ClockAddress is stored from a
 * box before its frame goes out. Boxes send a starting or ending count on each change and reach
 * the serial line only when the port is open. Buttons send increment, decrement, reset or
 * start/pause. The six boxes are kept as settings under "Counter".
 */
#include "counters/triple_counter_screen.h"
#include "shell/controls/widget_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Fixed address of each counter; the goal's " 4" is used by its box and its two top buttons.
const QByteArray daily = QByteArrayLiteral(" 1");
const QByteArray weekly = QByteArrayLiteral(" 2");
const QByteArray monthly = QByteArrayLiteral(" 3");
const QByteArray goal = QByteArrayLiteral(" 4");
} // namespace

// There is no address box; the policy saves the fixed all-clocks address and closes the port
// before the save datagram.
TripleCounterScreen::TripleCounterScreen(QWidget* parent)
    : CounterScreen(QStringLiteral("frmCounter3"), QStringLiteral("Triple Counter"),
                    ScreenPolicy{.hasAddressBox = false,
                                 .portOpening = ScreenPolicy::PortOpening::CloseAndReopen,
                                 .portStep = ScreenPolicy::PortStep::Last,
                                 .saveAddress = ScreenPolicy::SaveAddress::FixedAllClocks,
                                 .portClosing = ScreenPolicy::PortClosing::BeforeSaveDatagram},
                    parent) {
    using K = CounterFrameKind;
    // Every counter box sends with SerialCopy::OnlyWhenOpen and shows 12 point text.
    const auto box = [this](const QString& name, K kind, const QByteArray& address) {
        QLineEdit* b = makeValueBox(name, kind, SerialCopy::OnlyWhenOpen, address);
        setTextFont(b, {12});
        return b;
    };
    // The buttons in rows 7 to 9 share a 9.75 point caption font.
    const auto button = [this](const QString& name, const QString& caption, K kind,
                               const QByteArray& address) {
        QPushButton* b = makeCommandButton(name, caption, kind, address);
        setTextFont(b, {9.75});
        return b;
    };
    const QString increment = QStringLiteral("Increment");
    const QString decrement = QStringLiteral("Decrement");
    const QString reset = QStringLiteral("Reset");
    const QString actualReset = QStringLiteral("Actual Reset");

    // The goal box, named "Preset", sends a starting count to the goal address, while the weekly
    // and monthly goal boxes send EndingCount.
    QLineEdit* goalBox = box(QStringLiteral("Preset"), K::StartingCount, goal);
    QLineEdit* dailyReset = box(QStringLiteral("Reset"), K::StartingCount, daily);
    QLineEdit* weeklyGoal = box(QStringLiteral("Preset2"), K::EndingCount, weekly);
    QLineEdit* weeklyReset = box(QStringLiteral("Reset2"), K::StartingCount, weekly);
    QLineEdit* monthlyGoal = box(QStringLiteral("Preset3"), K::EndingCount, monthly);
    QLineEdit* monthlyReset = box(QStringLiteral("Reset3"), K::StartingCount, monthly);

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Triple Counter Controller"), {13.5}), 0, 0,
        1, 3, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label9"), QStringLiteral("Daily"), {9.75, true}), 1, 0,
                    Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label10"), QStringLiteral("Weekly"), {9.75, true}), 1, 1,
                    Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label11"), QStringLiteral("Monthly"), {9.75, true}), 1, 2,
                    Qt::AlignHCenter);

    grid->addWidget(goalBox, 2, 0);
    grid->addWidget(weeklyGoal, 2, 1);
    grid->addWidget(monthlyGoal, 2, 2);
    grid->addWidget(makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Auto-Incrementing Goal")), 3, 0,
                    Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Goal")), 3, 1,
                    Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Goal")), 3, 2,
                    Qt::AlignHCenter);

    // These two are made with makeCommandButton directly, so they keep the default font;
    // Start/Pause sends the Increment kind to the goal.
    auto* goalButtons = new QHBoxLayout;
    goalButtons->addWidget(
        makeCommandButton(QStringLiteral("Command11"), QStringLiteral("Start/Pause"), K::Increment, goal));
    goalButtons->addWidget(makeCommandButton(QStringLiteral("Command10"), reset, K::ResetCount, goal));
    grid->addLayout(goalButtons, 4, 0);

    grid->addWidget(dailyReset, 5, 0);
    grid->addWidget(weeklyReset, 5, 1);
    grid->addWidget(monthlyReset, 5, 2);
    // Three labels with one caption, one under each counter's reset box.
    grid->addWidget(makeLabel(this, QStringLiteral("Label7"), actualReset), 6, 0, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label8"), actualReset), 6, 1, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, QStringLiteral("Label2"), actualReset), 6, 2, Qt::AlignHCenter);

    // Each column sends to its own counter: increment in row 7, decrement in row 8, reset in row
    // 9.
    grid->addWidget(button(QStringLiteral("Command1"), increment, K::Increment, daily), 7, 0);
    grid->addWidget(button(QStringLiteral("Command4"), increment, K::Increment, weekly), 7, 1);
    grid->addWidget(button(QStringLiteral("Command5"), increment, K::Increment, monthly), 7, 2);
    grid->addWidget(button(QStringLiteral("Command2"), decrement, K::Decrement, daily), 8, 0);
    grid->addWidget(button(QStringLiteral("Command6"), decrement, K::Decrement, weekly), 8, 1);
    grid->addWidget(button(QStringLiteral("Command7"), decrement, K::Decrement, monthly), 8, 2);
    grid->addWidget(button(QStringLiteral("Command3"), reset, K::ResetCount, daily), 9, 0);
    grid->addWidget(button(QStringLiteral("Command8"), reset, K::ResetCount, weekly), 9, 1);
    grid->addWidget(button(QStringLiteral("Command9"), reset, K::ResetCount, monthly), 9, 2);

    auto* notes = new QVBoxLayout;
    notes->addWidget(makeLabel(this, QStringLiteral("Label6"),
                               QStringLiteral("Set Modes: 32-42=1,2,3,4 ; 37-21=52 ; 13=0 ; 14=4 ; ")));
    // The ipandname line may be null; then the notes column holds only the mode hint.
    if (ipAndNameLabel())
        notes->addWidget(ipAndNameLabel());
    grid->addLayout(notes, 10, 0, 1, 2);
    // Exit sits in column 2 beside the notes, which span columns 0 and 1.
    grid->addWidget(exitButton(), 10, 2, Qt::AlignRight | Qt::AlignVCenter);

    // The screen can be resized; nothing moves its controls.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    // Restored in this order as the screen opens: the daily reset, then the goal box, then for
    // weekly and for monthly the reset before the goal.
    const QString section = QStringLiteral("Counter");
    keepText(section, QStringLiteral("Reset"), dailyReset);
    keepText(section, QStringLiteral("Preset"), goalBox);
    keepText(section, QStringLiteral("Reset2"), weeklyReset);
    keepText(section, QStringLiteral("Preset2"), weeklyGoal);
    keepText(section, QStringLiteral("Reset3"), monthlyReset);
    keepText(section, QStringLiteral("Preset3"), monthlyGoal);
}
