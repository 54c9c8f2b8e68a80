#pragma once
#include "counters/counter_screen.h"

// frmMediumTimer: the starting point as days, as a time of day, or as hours and minutes; start,
// stop/resume, reset, up or down. Nothing is read back.
class MediumTimerScreen : public CounterScreen {
    Q_OBJECT
  public:
    explicit MediumTimerScreen(QWidget* parent = nullptr);
};
