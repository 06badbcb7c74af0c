// The yardstick a start-up is measured against: the program's own window
// painting the same content with fixed data (the header, the 24-row grid with
// its fills, texts and font, the status lines), without network, settings,
// log or tray. It quits right after the first paint of the filled grid, as
// the benchmark build's program does.
// With --summer the heat-stress column and its line are shown too, with the
// area's alert the sample server has on that day; without, the line that the
// index is not given in winter.
#include "QuitAfterFilledPaint.h"
#include "core/WindowModel.h"
#include "mainwindow/MainWindow.h"
#include "observation/DayHours.h"
#include "observation/DayReadings.h"
#include "platform/JstClock.h"

#include <QApplication>
#include <cstring>
#include <memory>

namespace {

// A day's hours, observed up to lastHour, warming towards the afternoon.
std::shared_ptr<const TDayHours> Hours(int lastHour, float warmer) {
    auto hours = std::make_shared<TDayHours>();
    for (int hour = 1; hour <= 24; ++hour) {
        const float temperature = 20.0f + warmer + 8.0f * float(std::min(hour, 14)) / 14.0f;
        hours->AddReading(hour, hour <= lastHour ? std::optional(temperature) : std::nullopt, 70.0f);
    }
    return hours;
}

TWbgtReadings SummerWbgt(const QDate& day) {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = day;
    for (int hour = 1; hour <= 24; ++hour)
        (hour <= 14 ? wbgt.today : wbgt.forecast)[size_t(hour - 1)] = 22.0f + float(std::min(hour, 15)) * 0.4f;
    wbgt.highestToday = TWbgtValue{day, 15, 28.0f};
    wbgt.highestTomorrow = TWbgtValue{day.addDays(1), 14, 27.5f};
    wbgt.latest = TWbgtValue{day, 14, 27.6f};
    // As the sample server's 高松 on that day: its area under an alert.
    wbgt.alertToday = TWbgtAlertArea::Issued;
    wbgt.alertTodayIssuedAt = JstDateTime(day, QTime(5, 0));
    wbgt.areaName = QStringLiteral("香川県");
    wbgt.alertTodayAdvice =
        QStringLiteral("熱中症の危険性が極めて高くなると予測されます。 こまめに水分・塩分を補給しましょう。");
    return wbgt;
}

TWbgtReadings OutOfSeason(const QDate& day) {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::OutOfSeason;
    wbgt.day = day;
    wbgt.note = QStringLiteral("暑さ指数は4月下旬から10月下旬まで提供されます");
    return wbgt;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool summer = argc > 1 && std::strcmp(argv[1], "--summer") == 0;
    const QDate day = summer ? QDate(2026, 7, 20) : QDate(2026, 12, 16);
    TDayReadings readings;
    readings.day = day;
    readings.today = Hours(14, summer ? 6.0f : -12.0f);
    readings.yesterday = Hours(24, summer ? 5.0f : -13.0f);
    readings.observedAt = JstDateTime(day, QTime(14, 50));
    TWindowModel model;
    model.RefreshStarting(QStringLiteral("高松"));
    model.Answered(readings, true, readings.observedAt);
    // December shows the program's line that the index is a summer one.
    model.WbgtAnswered(summer ? SummerWbgt(day) : OutOfSeason(day), readings.observedAt);

    InstallQuitAfterFilledPaint(summer ? FilledPaint::TodaysHoursAndWbgt : FilledPaint::TodaysHours);
    TFormMain form;
    form.Show(model, true);
    form.show();
    return app.exec();
}
