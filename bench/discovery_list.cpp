// The discovery screen's list of found clocks, shown, as replies come: the time a line takes
// (added, then one turn of the event loop, which lays the list out and paints it) near the start
// and near the end of a list of the given length, and the process's peak memory. Usage:
//   bench_discovery_list [lines] [runs]
// e.g. bench_discovery_list 100000 3; lines defaults to the list's bound. The time per line must
// not grow with the list: the ratio printed stays near 1.
#include "network/discovery_list.h"
#include "network/discovery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int Sample = 1000;

QByteArray replyOf(int n) {
    return "*$ 0012AB34CD56 010.001.000.200 " + QByteArray::number(n).leftJustified(20);
}

long peakMegabytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Microseconds a line takes over the next `Sample` lines, each added in a turn of its own.
double microsecondsPerLine(DiscoveryList& list) {
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < Sample; ++n) {
        list.append(replyOf(list.count()), true);
        QApplication::processEvents();
    }
    return double(clock.nsecsElapsed()) / 1000.0 / Sample;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    const int lines =
        std::clamp(args.size() > 1 ? args[1].toInt() : DiscoveryListBound, 2 * Sample, DiscoveryListBound);
    const int runs = std::max(1, args.value(2).toInt());
    for (int run = 1; run <= runs; ++run) {
        DiscoveryList list;
        list.resize(700, 300);
        list.show();
        QApplication::processEvents();
        const double first = microsecondsPerLine(list);
        // The middle as a burst would bring it: many lines to a turn.
        while (list.count() < lines - Sample) {
            for (int n = 0; n < Sample && list.count() < lines - Sample; ++n)
                list.append(replyOf(list.count()), true);
            QApplication::processEvents();
        }
        const double last = microsecondsPerLine(list);
        std::printf("%d lines, run %d: first %d %.1f us a line, last %d %.1f us a line, ratio %.2f; "
                    "peak %ld MB\n",
                    list.count(), run, Sample, first, Sample, last, last / first, peakMegabytes());
    }
    return 0;
}
