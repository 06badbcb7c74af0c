// Opening the week view of a place whose past days are kept on disk: the
// seven days' 57 blocks read back from the kept files, the week built with
// today's live hours, and the chart and table filled and painted, offscreen.
#include "SampleAmedas.h"
#include "core/WeekModel.h"
#include "observation/AmedasSource.h"
#include "observation/WeekSource.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "platform/KeptFiles.h"
#include "widgets/WeekDialog.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kBase = QStringLiteral("http://127.0.0.1:1/bosai/amedas/");
const QString kStation = QStringLiteral("72086");
const QDate kToday(2026, 7, 20);

void OpenTheWeekFromKeptFiles(benchmark::State& state) {
    QTemporaryDir dir;
    TKeptFiles kept(dir.path() + u'/');
    const QDateTime latest = JstDateTime(kToday, QTime(14, 50));
    for (QDate day = kToday.addDays(-7); day <= kToday; day = day.addDays(1))
        for (int hour = 0; hour < (day == kToday ? 3 : 24); hour += 3)
            kept.Keep(kBase, kStation, TAmedasBlock::FileName(day, hour),
                      *SampleAmedasBlock(kStation, day, hour, latest, false));
    // Today as the live read gives it.
    TDayReadings days;
    days.day = kToday;
    days.observedAt = latest;
    HttpClient http;
    TWeekDialog dialog;
    dialog.SetPlaces({{kStation, QStringLiteral("高松")}}, kStation);
    dialog.show();
    for (auto _ : state) {
        TWeekSource week(http);
        week.Kept = &kept;
        QEventLoop loop;
        QObject::connect(&week, &TWeekSource::Finished, &loop, &QEventLoop::quit);
        week.Start(kBase, QString(), kStation, kToday);
        loop.exec();
        dialog.ShowWeek(BuildWeekModel(kStation, QStringLiteral("高松"), &week.Result(), false, days, {}, latest));
        dialog.repaint();
        if (!week.Result().daysNotHad.isEmpty())
            state.SkipWithError("a kept day was not read");
    }
}
BENCHMARK(OpenTheWeekFromKeptFiles)->Unit(benchmark::kMillisecond);

} // namespace
