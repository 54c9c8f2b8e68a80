// What the serial line costs the processor. Idle: the event loop runs for a while with a screen's
// read-back poll started on an open pseudo-terminal port, against the same loop with no poll at
// all. Babbling: a device floods the port with noise that nothing reads; the cost per byte taken
// in stays the same whatever the size of the device's writes, and the memory does not grow.
#include "platform/serial_port.h"
#include "platform/wait_ms.h"
#include "shell/serial_poll.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <stdlib.h>
#include <sys/resource.h>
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
    int master() const { return m_master; }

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

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// range(0): the size of each of the device's writes. Each iteration sends 65,536 of them (16 MB
// at most) of noise, the event loop taking it in as it comes (the port keeps a bounded part of
// it). Counters: processor time per KB received, and the growth of the peak resident memory over
// the whole run.
void BM_BabblingDevice(benchmark::State& state) {
    const auto chunk = size_t(state.range(0));
    Line line;
    SerialPort port;
    if (!line.ok() || !port.setCommPort(1) || !port.open().ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::fcntl(line.master(), F_SETFL, ::fcntl(line.master(), F_GETFL) | O_NONBLOCK);
    QByteArray noise(qsizetype(chunk), '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(0x80 + i % 0x80);
    const qint64 PerIteration = std::min<qint64>(qint64(chunk) << 16, 16 << 20);
    const long peakBefore = peakResidentKb();
    double cpu = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        for (qint64 sent = 0; sent < PerIteration;) {
            const ssize_t n = ::write(line.master(), noise.constData(), chunk);
            if (n > 0)
                sent += n;
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5); // the line is full
        }
        WaitMs(50, nullptr); // what is still on its way
        cpu += cpuSeconds() - c0;
        bytes += PerIteration;
        if (port.InBufferCount() > SerialPort::KeptInputBytes)
            state.SkipWithError("the port kept more than its bound");
    }
    state.counters["cpu_us_per_kb"] = bytes > 0 ? 1e6 * cpu / (double(bytes) / 1024) : 0;
    state.counters["peak_rss_growth_kb"] = double(peakResidentKb() - peakBefore);
}

BENCHMARK(BM_BabblingDevice)
    ->ArgName("write_bytes")
    ->Arg(1)
    ->Arg(64)
    ->Arg(4096)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
