/*
 * Times one log line written through TLogFile, with AutoFlush on and off, beside a bare write of a
 * ready-made line to a file opened for appending. The gap between them is what the log class costs
 * per line.
 */
#include "diagnostics/LogFile.h"
#include "diagnostics/TraceLines.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kMessage = QStringLiteral("EIP=0001A2B3：TDisComfs.GetURL");

void WriteLine(benchmark::State& state) {
    QTemporaryDir dir;
    TLogFile log;
    log.FileName = dir.filePath(QStringLiteral("bench.log"));
    // Arg(1) gives the run with flushing on, Arg(0) the one with it off.
    log.AutoFlush = state.range(0) != 0;
    log.Open();
    for (auto _ : state)
        log.WriteLine(kMessage, llProcStart);
}
BENCHMARK(WriteLine)->Arg(1)->Arg(0)->ArgName("AutoFlush");

// Baseline: the finished line bytes, one plain write each.
void PlainWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("bench.log")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Built once, outside the timed loop, so the baseline pays for no time stamp or UTF-8
    // conversion.
    const QByteArray line =
        QByteArray("26/12/16 00:41:00\t") + LogLevelTexts[llProcStart].toUtf8() + '\t' + kMessage.toUtf8() + "\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(::write(fd, line.constData(), size_t(line.size())));
    ::close(fd);
}
BENCHMARK(PlainWrite);

} // namespace
