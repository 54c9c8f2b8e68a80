#pragma once
#include "counters/counter_screen.h"

class QLabel;
class QPushButton;

// frmLongTimer: a target time and date sent by the paced "Start" sequence, the timer's own clock
// set from the PC by "Set Real Time", and "Idle Display".
class LongTimerScreen : public CounterScreen {
    Q_OBJECT
  public:
    explicit LongTimerScreen(QWidget* parent = nullptr);

    // The two paced sequences. Each disables only its own button while it runs; the screen stays
    // live in their waits, so the other sequence, "Idle Display" or the closing can run inside them.
    // A sequence whose screen closed during a wait stops there and touches nothing more.
    void runStart();
    void runSetRealTime();

  protected:
    void prepareControls() override;
    void showSendStatus(const QString& text) override;

  private:
    void idleDisplay();

    DateTimePicker* m_targetTime = nullptr; // DTPicker11(1)
    DateTimePicker* m_targetDate = nullptr; // DTPicker12(2)
    QPushButton* m_start = nullptr;         // Command1
    QPushButton* m_setRealTime = nullptr;   // Command2
    QLabel* m_status = nullptr;             // Label9
};
