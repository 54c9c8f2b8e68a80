// How late the PC time frame leaves after the second it carries has begun.
#include "shell/pc_time.h"
#include "shell/send_plan.h"

#include <QCoreApplication>
#include <QUdpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <time.h>
#include <vector>

namespace {

double msIntoSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_nsec / 1e6;
}

// Each iteration waits for the next second and sends the frame as a datagram to a socket of
// our own on loopback; the lateness is taken right after the datagram has gone.
void PcTimeLateness(benchmark::State& state) {
    QUdpSocket receiver;
    receiver.bind(QHostAddress::LocalHost, 0);
    QUdpSocket sender;
    std::vector<double> lateness;
    for (auto _ : state) {
        const SendStep step = pcTimeStep(TimeBase::Utc);
        const QByteArray frame = step.frame(StepInput{{}, waitForNextSecond()});
        sender.writeDatagram(frame, QHostAddress::LocalHost, receiver.localPort());
        lateness.push_back(msIntoSecond());
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["median_late_ms"] = lateness[lateness.size() / 2];
    state.counters["worst_late_ms"] = lateness.back();
}
BENCHMARK(PcTimeLateness)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
