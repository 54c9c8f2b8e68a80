#pragma once
#include "counters/counter_screen.h"

// frmCounter3: the daily, weekly and monthly counters and the goal counter, each at its fixed
// address; no address box.
class TripleCounterScreen : public CounterScreen {
    Q_OBJECT
  public:
    explicit TripleCounterScreen(QWidget* parent = nullptr);
};
