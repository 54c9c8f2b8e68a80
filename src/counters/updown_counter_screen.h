#pragma once
#include "counters/counter_screen.h"

class QLineEdit;
class QLabel;

// frmCounter: one counter display stepped, preset and switched between counting up and down;
// its count is read back over the serial line.
class UpDownCounterScreen : public CounterScreen {
    Q_OBJECT
  public:
    explicit UpDownCounterScreen(QWidget* parent = nullptr);

  private:
    QLineEdit* m_count = nullptr;   // Text1
    QLabel* m_serialOnly = nullptr; // Label8
};
