/*
 * Runs the main window in a real event loop on made-up readings and tells from the exit code
 * whether the hook or a fallback timer ended it. Each case pairs what the hook waits for with what
 * the model already holds when the window is shown, and says whether the hook should quit. The
 * model goes from loading to hours to hours with heat stress, as far as the case asks.
 */
#include "QuitAfterFilledPaint.h"

#include "core/WindowModel.h"
#include "mainwindow/MainWindow.h"
#include "observation/DayHours.h"
#include "observation/DayReadings.h"
#include "platform/JstClock.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QDate kDay(2026, 7, 20);

// Only the temperature is left out after lastHour; the humidity stays at 70 throughout. Hours(14)
// has both values at 14 and humidity alone at 15, while Hours(24) is a whole day.
std::shared_ptr<const TDayHours> Hours(int lastHour) {
    auto hours = std::make_shared<TDayHours>();
    for (int hour = 1; hour <= 24; ++hour)
        hours->AddReading(hour, hour <= lastHour ? std::optional(28.0f) : std::nullopt, 70.0f);
    return hours;
}

TWbgtReadings Wbgt() {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = kDay;
    // Hour 1 sits in slot 0, so hour 14 goes to slot 13 and agrees with latest below.
    for (int hour = 1; hour <= 14; ++hour)
        wbgt.today[size_t(hour - 1)] = 26.0f;
    wbgt.latest = TWbgtValue{kDay, 14, 26.0f};
    return wbgt;
}

enum class Shown { Loading, TodaysHours, TodaysHoursAndWbgt };

struct Case {
    const char* name;
    FilledPaint wanted;
    Shown shown;
    bool quits;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class QuitAfterFilledPaintTest : public ::testing::TestWithParam<Case> {};

// The hook quits at the first paint of what it waits for, and not at an
// earlier paint of an empty or half-filled grid: a start-up figure that
// stopped at an empty grid measured nothing.
TEST_P(QuitAfterFilledPaintTest, QuitsOnlyOnceTheGridShowsWhatItWaitsFor) {
    const Case& c = GetParam();
    TWindowModel model;
    model.RefreshStarting(QStringLiteral("高松"));
    if (c.shown != Shown::Loading) {
        TDayReadings readings;
        readings.day = kDay;
        readings.today = Hours(14);
        readings.yesterday = Hours(24);
        readings.observedAt = JstDateTime(kDay, QTime(14, 50));
        model.Answered(readings, true, readings.observedAt);
        if (c.shown == Shown::TodaysHoursAndWbgt)
            model.WbgtAnswered(Wbgt(), readings.observedAt);
    }
    // Declared before the form, so that it is there for the first paint and outlives the window.
    const std::unique_ptr<QObject> hook(InstallQuitAfterFilledPaint(c.wanted));
    TFormMain form;
    form.Show(model, true);
    form.show();
    // Must differ from 0, the code expected of the hook's own quit, or the two endings could not
    // be told apart.
    const int notQuit = 7;
    QTimer::singleShot(1500, qApp, [] { QCoreApplication::exit(notQuit); });
    testing::internal::CaptureStderr();
    const int code = QApplication::exec();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.quits ? 0 : notQuit);
    EXPECT_EQ(said.find("filled paint at") != std::string::npos, c.quits) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuitAfterFilledPaintTest,
    ::testing::Values(Case{"LoadingGridDoesNotCount", FilledPaint::TodaysHours, Shown::Loading, false},
                      Case{"TodaysHours", FilledPaint::TodaysHours, Shown::TodaysHours, true},
                      Case{"HoursWithoutWbgtDoNotCountForSummer", FilledPaint::TodaysHoursAndWbgt, Shown::TodaysHours,
                           false},
                      Case{"HoursWithWbgt", FilledPaint::TodaysHoursAndWbgt, Shown::TodaysHoursAndWbgt, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
