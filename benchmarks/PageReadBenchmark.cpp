/*
 * Times a full read of the today.html fixture into TDisComfs beside decoding and splitting the
 * same bytes, so the difference is the cost of reading the values out.
 */
#include "observation/PageReader.h"
#include "platform/TextLines.h"
#include "support/TestSupport.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QByteArray PageBytes() {
    return ReadFixture(QStringLiteral("today.html"));
}

// Baseline: what any reader must do with the bytes.
void DecodeAndSplit(benchmark::State& state) {
    const QByteArray bytes = PageBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeUtf8Lines(bytes));
}
BENCHMARK(DecodeAndSplit);

void ReadPage(benchmark::State& state) {
    const QByteArray bytes = PageBytes();
    for (auto _ : state) {
        // A new object for each pass, so no pass starts from the previous one's readings.
        TDisComfs comfs;
        comfs.SetLines(DecodeUtf8Lines(bytes));
        comfs.GetValue();
        benchmark::DoNotOptimize(comfs.Count());
    }
}
BENCHMARK(ReadPage);

} // namespace
