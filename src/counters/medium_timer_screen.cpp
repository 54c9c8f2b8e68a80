/*
 * Builds the medium duration timer screen out of the CounterScreen helpers, so each control sends
 * its own frame as it changes and nothing here handles a send directly. The starting point can go
 * out three ways: as days, as the picker's time of day, or as hours and minutes. The picker and
 * the minutes box both send the StartingTime kind. The grid has six columns; addTimerControls
 * fills rows 5 to 8 and the firmware note takes row 9. Five settings are kept under "MediumTimer",
 * and the minutes box is not among them.
 */
#include "counters/medium_timer_screen.h"

#include "shell/command_frame.h"
#include "shell/controls/typing_limit.h"
#include "shell/controls/widget_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

MediumTimerScreen::MediumTimerScreen(QWidget* parent)
    : CounterScreen(QStringLiteral("frmMediumTimer"), QStringLiteral("Medium Duration Timer"),
                    ScreenPolicy{.addressLabels = {},
                                 .portOpening = ScreenPolicy::PortOpening::OpenIfClosed,
                                 .portStep = ScreenPolicy::PortStep::Last,
                                 .portClosing = ScreenPolicy::PortClosing::KeepWhenEthernet},
                    parent) {
    using K = CounterFrameKind;
    // Days and hours reach the serial line only when the port is open; the minutes box below uses
    // SerialCopy::Always.
    QLineEdit* days = makeValueBox(QStringLiteral("Reset"), K::StartingDays, SerialCopy::OnlyWhenOpen);
    // Shows hours and minutes; its date and seconds are kept and its seconds sent.
    DateTimePicker* startingTime = makeTimePicker(
        QStringLiteral("DTPicker11(1)"), DateTimePicker::Shows::HoursMinutes, PickerStoredForm::DateTime,
        QDateTime(QDate(2004, 2, 17), QTime(13, 58, 12), Qt::UTC), K::StartingTime);
    QLineEdit* hours = makeValueBox(QStringLiteral("HourReset"), K::StartingHours, SerialCopy::OnlyWhenOpen);
    // Same frame kind as the picker, but its field is made from the typed text by MinutesTimeField
    // instead of ValueField.
    QLineEdit* minutes =
        makeValueBox(QStringLiteral("Min1"), K::StartingTime, SerialCopy::Always, {}, &MinutesTimeField);
    // Typing stops at 9 characters for days and hours and at 2 for minutes.
    limitTypedLength(days, 9);
    limitTypedLength(hours, 9);
    limitTypedLength(minutes, 2);

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Medium Duration Timer Controller"), {13.5}),
        0, 0, 1, 6, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("Starting Day")), 1, 0, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("Starting Time")), 1, 1, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("Starting Hours and Min")), 1, 3, 1, 3,
                    Qt::AlignHCenter);
    grid->addWidget(days, 2, 0);
    grid->addWidget(startingTime, 2, 1);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("OR")), 2, 2, Qt::AlignCenter);
    grid->addWidget(hours, 2, 3);
    grid->addWidget(makeLabel(this, {}, QStringLiteral(":")), 2, 4, Qt::AlignCenter);
    grid->addWidget(minutes, 2, 5);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("Days")), 3, 0, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("  Hrs   Min")), 3, 1, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("Hours")), 3, 3, Qt::AlignHCenter);
    grid->addWidget(makeLabel(this, {}, QStringLiteral("Min")), 3, 5, Qt::AlignHCenter);
    QLabel* daysHint =
        makeLabel(this, {},
                  QStringLiteral("Use display mode 21 for days and 2 or 3 for the hours and minutes.  "
                                 "See also display mode 50, 55 and 60.  Use a negative days for down "
                                 "timers."));
    QLabel* hoursHint = makeLabel(
        this, {},
        QStringLiteral("Use with display modes 22, 27, 65 and 66.  Use negative hours for down timers."));
    daysHint->setWordWrap(true);
    hoursHint->setWordWrap(true);
    grid->addWidget(daysHint, 4, 0, 1, 2);
    grid->addWidget(hoursHint, 4, 3, 1, 3);

    const TimerOptions options = addTimerControls(grid, 5, 6);
    grid->addWidget(
        makeLabel(this, {},
                  QStringLiteral("This control screen requires Kelvo firmware version 3.02 or later.")),
        9, 0, 1, 6);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Space-padded, as the short timer stores it; the long timer alone uses the untrimmed
    // zero-padded form.
    storeAddressOnChange(&SpacePaddedAddress);

    // Restores run in this order, so a restored Up or Down selection sends its mode frame before
    // the days and hours boxes send theirs; the picker restores without sending.
    const QString section = QStringLiteral("MediumTimer");
    keepPicker(section, QStringLiteral("StartingTime"), startingTime);
    keepOption(section, QStringLiteral("UpTimer"), options.up);
    keepOption(section, QStringLiteral("DownTimer"), options.down);
    keepText(section, QStringLiteral("Reset"), days);
    keepText(section, QStringLiteral("HourReset"), hours);
}
