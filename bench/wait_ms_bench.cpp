// How late WaitMs returns, and what it costs the processor while it waits.
#include "platform/wait_ms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// One iteration: one wait of `range(0)` ms. Counters: median and 99th percentile of the
// overshoot in ms, and processor time per second of waiting (a fraction of a core).
void BM_WaitMsOvershoot(benchmark::State& state) {
    const int ms = int(state.range(0));
    std::vector<double> overshoot;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        const double c0 = cpuSeconds();
        t.start();
        WaitMs(ms, nullptr);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        cpu += cpuSeconds() - c0;
        wall += elapsed / 1000.0;
        overshoot.push_back(elapsed - ms);
    }
    std::sort(overshoot.begin(), overshoot.end());
    state.counters["median_overshoot_ms"] = overshoot[overshoot.size() / 2];
    state.counters["p99_overshoot_ms"] =
        overshoot[std::min(overshoot.size() - 1, overshoot.size() * 99 / 100)];
    state.counters["min_overshoot_ms"] = overshoot.front();
    state.counters["cpu_per_wait_second"] = wall > 0 ? cpu / wall : 0;
}

BENCHMARK(BM_WaitMsOvershoot)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitMsOvershoot)->Arg(10)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitMsOvershoot)->Arg(100)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitMsOvershoot)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
