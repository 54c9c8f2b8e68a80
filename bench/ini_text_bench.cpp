// Reading and writing a stored message of many lines: each should cost one pass over the file,
// however many continuation keys the message has.
#include "platform/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <utility>

namespace {

const QString Section = QStringLiteral("MM");
const QString Key = QStringLiteral("Message1");

// A message of `lines` lines; every tenth has blanks at its edges, so it is stored quoted.
QString messageOf(int lines) {
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << (i % 10 == 0 ? QStringLiteral("  line %1  ") : QStringLiteral("line %1 of the message"))
                    .arg(i);
    return text.join(QStringLiteral("\r\n"));
}

// A settings file with the usual sections around the message, which is already stored.
struct StoredMessage {
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/data.ini");
    QString text;

    explicit StoredMessage(int lines) : StoredMessage(messageOf(lines)) {}
    explicit StoredMessage(QString message) : text(std::move(message)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write("[CommMethod]\r\nREMOTEIP=127.0.0.2\r\n[Main]\r\nCLOCKADDR=4\r\n[MM]\r\nOPTION1=True\r\n"
                "MESSAGE2=other\r\n[TZF]\r\nMESSAGE1=kept\r\n");
        f.close();
        if (!writeIniText(Section, Key, text, path))
            std::abort();
    }
};

void BM_ReadIniText(benchmark::State& state) {
    StoredMessage stored(int(state.range(0)));
    for (auto _ : state) {
        const QString text = readIniText(Section, Key, stored.path);
        if (text.size() != stored.text.size())
            state.SkipWithError("the message did not read back whole");
        benchmark::DoNotOptimize(text);
    }
}

// One value of a megabyte or more, one unbroken word: the text whole, and ReadIni's first 749
// characters of it, should each cost one pass over the file.
void BM_ReadLongValue(benchmark::State& state) {
    StoredMessage stored(QString(state.range(0), QLatin1Char('W')));
    for (auto _ : state) {
        const QString text = readIniText(Section, Key, stored.path);
        const QString start = ReadIni(Section, Key, stored.path);
        if (text.size() != stored.text.size() || start.size() != 749)
            state.SkipWithError("the value did not read back");
        benchmark::DoNotOptimize(text);
    }
}

// Replaces the stored message by one of the same number of lines (what closing a screen does).
void BM_WriteIniText(benchmark::State& state) {
    StoredMessage stored(int(state.range(0)));
    const QString other = stored.text + QStringLiteral("!");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!writeIniText(Section, Key, flip ? other : stored.text, stored.path))
            state.SkipWithError("the write failed");
    }
}

BENCHMARK(BM_ReadIniText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadLongValue)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteIniText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
