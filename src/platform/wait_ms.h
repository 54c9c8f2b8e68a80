#pragma once

// Waits at least `ms` milliseconds while the event loop keeps running, so handlers of the open
// screen run inside the wait. 0 dispatches what is pending; -1 waits without limit; any other
// negative time returns at once. Returns 258 (the time passed), which no caller uses.
int WaitMs(int ms);
constexpr int WaitTimedOut = 258;
