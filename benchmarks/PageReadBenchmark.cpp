#include "observation/UnitDisComfort.h"
#include "platform/TextLines.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QByteArray PageBytes() {
    QFile file(QStringLiteral(SULTRIX_FIXTURES_DIR "/today.html"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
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
        TDisComfs comfs;
        comfs.SetLines(DecodeUtf8Lines(bytes));
        comfs.GetValue();
        benchmark::DoNotOptimize(comfs.Count());
    }
}
BENCHMARK(ReadPage);

} // namespace
