#pragma once
#include "platform/wait_ms.h"

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>

// Processor time this process has used, in milliseconds (the utime and stime of /proc/self/stat,
// to the nanosecond): a spinning loop uses all of the time that passes, a quiet one next to none.
inline double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The share of the processor used while the event loop runs for `ms`.
inline double busyShareOver(int ms) {
    const double before = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    WaitMs(ms, nullptr);
    return (processCpuMs() - before) / double(std::max<qint64>(1, wall.elapsed()));
}
