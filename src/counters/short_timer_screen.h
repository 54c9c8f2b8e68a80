#pragma once
#include "counters/counter_screen.h"

class QLabel;
class QLineEdit;

// frmShortTimer: starting, ending and warning times, start, stop/resume, reset, up or down; the
// elapsed time is read back over the serial line.
class ShortTimerScreen : public CounterScreen {
    Q_OBJECT
  public:
    explicit ShortTimerScreen(QWidget* parent = nullptr);

  private:
    QLineEdit* m_elapsed = nullptr; // Text1
    QLabel* m_serialOnly = nullptr; // Label8
};
