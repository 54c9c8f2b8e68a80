// What a screen's serial read-back poll costs the processor while nothing arrives: the event loop
// runs for a while with the poll started on an open pseudo-terminal port, against the same loop
// with no poll at all.
#include "platform/serial_port.h"
#include "platform/wait_ms.h"
#include "shell/serial_poll.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The device end of the line: a pseudo-terminal whose other end the program opens as COM1.
class Line {
  public:
    Line() {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios raw{};
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        setenv("PELLIX_COM1", name, 1);
        m_ok = true;
    }
    ~Line() {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    bool ok() const { return m_ok; }

  private:
    int m_master = -1;
    int m_slave = -1;
    bool m_ok = false;
};

// range(0): the poll's tick in ms (0: no poll). Each iteration runs the event loop for 2 s.
// Counter: processor time per second of the loop, as a fraction of one core.
void BM_IdleEventLoop(benchmark::State& state) {
    const int tickMs = int(state.range(0));
    Line line;
    SerialPort port;
    if (!line.ok() || !port.setCommPort(1) || !port.open().ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::unique_ptr<SerialReplyPoll> poll;
    if (tickMs > 0) {
        SerialReadPlan plan;
        plan.tickMs = tickMs;
        plan.pauseMs = 40;
        plan.replyLength = 35;
        poll = std::make_unique<SerialReplyPoll>(port, plan);
        poll->start();
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        timespec w0{}, w1{};
        clock_gettime(CLOCK_MONOTONIC, &w0);
        WaitMs(2000, nullptr);
        clock_gettime(CLOCK_MONOTONIC, &w1);
        cpu += cpuSeconds() - c0;
        wall += double(w1.tv_sec - w0.tv_sec) + double(w1.tv_nsec - w0.tv_nsec) / 1e9;
    }
    if (poll)
        poll->stop();
    state.counters["cpu_per_second"] = wall > 0 ? cpu / wall : 0;
    state.counters["cpu_ms_per_second"] = wall > 0 ? 1000.0 * cpu / wall : 0;
}

BENCHMARK(BM_IdleEventLoop)
    ->ArgName("tick_ms")
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
