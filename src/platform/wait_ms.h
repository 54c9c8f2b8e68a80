#pragma once
#include <QObject>
#include <QtGlobal>

// Ends waits early: a screen raises it as it closes, so a pause of minutes in the middle of a send
// ends at once and the program can exit whatever the delays. Once raised, every wait on it returns
// at once until it is cleared.
class WaitStop : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    void raise();
    void clear() { m_raised = false; }
    bool raised() const { return m_raised; }
  signals:
    void raisedNow();

  private:
    bool m_raised = false;
};

// Waits at least `ms` milliseconds while the event loop keeps running, so handlers of the open
// screen run inside the wait. 0 dispatches what is pending; -1 waits without limit; any other
// negative time returns at once. The wait ends early when `stop` (if any) is raised, before or
// during it, or when the application is quitting. True when the whole time passed.
bool WaitMs(int ms, const WaitStop* stop);

// What a wait does next with `remainingNs` of its time left: nothing (the time is up), sleep the
// last stretch precisely (the event loop's timers are only millisecond-exact), or run the event
// loop under a timer of `timerMs` (never below 1: a refused timer would leave the loop with
// nothing to end it).
struct WaitStep {
    enum class Kind { Done, FinalStretch, Timer };
    Kind kind;
    int timerMs = 0;
};
constexpr qint64 WaitFinalStretchNs = 2'000'000;
WaitStep nextWaitStep(qint64 remainingNs);
