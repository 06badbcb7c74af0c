/*
 * Builds the week view's table rows and chart points for one place. BuildWeekModel lays out a slot
 * for each day from seven days back to two ahead, fills the slots from the week's past days, then
 * lays the live days and the heat-stress readings over them. Only after that does it walk the
 * slots in date order, so the Fill functions append their points oldest first. Each Fill function
 * writes its own cells of the row, and the first two also add to the model's shared point lists. A
 * night crosses midnight, so a row's night cell needs the following slot too.
 */
#include "core/WeekModel.h"

#include "observation/DayHours.h"
#include "observation/HourIndex.h"
#include "observation/WbgtFiles.h"
#include "platform/JstClock.h"
#include "platform/Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(WeekModel)
};

// Also the place of today among the slots: with 7 past days and 2 ahead there are ten, and today
// has index 7.
constexpr int kPastDays = 7;
constexpr int kDaysAhead = 2;

using Hours = std::array<std::optional<float>, 24>;

// The hours are borrowed from the readings given to BuildWeekModel and must not outlive them. Both
// arrays hold hour 1 at index 0 and hour 24 at index 23.
struct DayData {
    QDate day;
    const TDayHours* hours = nullptr;
    Hours wbgt{};
    Hours forecast{};
};

// Adding seconds to midnight lets hour 24 through, which QTime cannot hold: 24時 of 7/20 becomes
// 0:00 of 7/21.
QDateTime HourTime(const QDate& day, int hour) {
    return JstDateTime(day, QTime(0, 0)).addSecs(qint64(hour) * 3600);
}

QString Number(double value) {
    return QLocale().toString(value, 'f', 1);
}

// A day without hours, or with none valid, shows a dash, adds no points and keeps the row's
// default colour.
void FillDiscomfort(TWeekRow& row, TWeekModel& model, const DayData& day) {
    std::optional<float> highest;
    if (day.hours) {
        for (int i = 0; i < day.hours->Count(); ++i) {
            const TDisComf* item = day.hours->Items(i);
            if (!item->Valid())
                continue;
            const float index = item->GetDiscomfortIndex();
            model.discomfort.push_back({HourTime(day.day, item->Hour()), index, item->GetColor()});
            highest = highest ? std::max(*highest, index) : index;
        }
    }
    if (!highest) {
        row.discomfort = Text::tr("—");
        return;
    }
    const int band = TDisComf::Band(*highest);
    row.discomfort = Text::tr("%1 %2").arg(Number(*highest), TDisComf::FeelingWord(band));
    row.discomfortColor = TDisComf::BandColors[size_t(band)];
}

// An estimate goes before a forecast of the same hour, so an hour adds a point to one of the two
// lists at most.
void FillWbgt(TWeekRow& row, TWeekModel& model, const DayData& day) {
    std::optional<float> highest;
    bool forecast = false;
    for (int hour = 1; hour <= 24; ++hour) {
        const std::optional<float>& estimate = day.wbgt[size_t(hour - 1)];
        const std::optional<float>& ahead = day.forecast[size_t(hour - 1)];
        if (estimate)
            model.wbgt.push_back({HourTime(day.day, hour), *estimate, WbgtLevelColor(WbgtLevel(*estimate))});
        else if (ahead)
            model.wbgtForecast.push_back({HourTime(day.day, hour), *ahead, WbgtLevelColor(WbgtLevel(*ahead))});
        const std::optional<float>& value = estimate ? estimate : ahead;
        // Only a strictly higher value replaces the highest, so a tie keeps the earlier hour. An
        // estimate of 31.0 at 14時 and a forecast of 31.0 at 17時 leave the cell unmarked as a
        // forecast.
        if (value && (!highest || *value > *highest)) {
            highest = value;
            forecast = !estimate;
        }
    }
    if (!highest) {
        row.wbgt = Text::tr("—");
        return;
    }
    const int level = WbgtLevel(*highest);
    row.wbgt = (forecast ? Text::tr("%1（予報）%2") : Text::tr("%1 %2")).arg(Number(*highest), WbgtLevelName(level));
    row.wbgtColor = WbgtLevelColor(level);
    row.wbgtForecast = forecast;
}

// The checks go from no value at all, to a night still running, to too few hours. Only a night
// that passes them all may be called tropical; the others leave the flag false.
void FillNight(TWeekRow& row, const DayData& day, const DayData* next, const QDateTime& observedUntil) {
    const TNightLow night = NightLow(day.hours, next ? next->hours : nullptr);
    const std::optional<double>& lowest = night.lowest;
    if (!lowest) {
        row.night = Text::tr("—");
        return;
    }
    const QString degrees = Text::tr("%1 ℃").arg(Number(*lowest));
    // The night of 7/20 ends at 6:00 on 7/21. With the newest observation at 5:50 its lowest may
    // still fall, so it is shown as partial.
    if (observedUntil < HourTime(day.day.addDays(1), TNightLow::ToHour)) {
        row.night = Text::tr("%1（夜の途中まで）").arg(degrees);
        return;
    }
    if (!night.Judged()) {
        row.night = Text::tr("%1（欠測あり）").arg(degrees);
        return;
    }
    row.tropicalNight = *lowest >= kTropicalNightCelsius;
    row.night = row.tropicalNight ? Text::tr("%1 熱帯夜").arg(degrees) : degrees;
}

QString DateText(const QDate& day, const QDate& today) {
    // The weekday in the program's language, whatever the desktop's locale.
    const QLocale locale(CurrentLanguage() == TLanguage::Japanese ? QLocale::Japanese : QLocale::English);
    QString date = locale.toString(day, Text::tr("M/d（ddd）"));
    if (day == today)
        return Text::tr("今日 %1").arg(date);
    if (day == today.addDays(1))
        return Text::tr("明日 %1").arg(date);
    if (day == today.addDays(2))
        return Text::tr("明後日 %1").arg(date);
    return date;
}

} // namespace

// Takes hours 18 to 24 from the evening's day and 1 to 6 from the morning's, 7 + 6 = 13 in all. A
// null day adds nothing to the count.
TNightLow NightLow(const TDayHours* evening, const TDayHours* morning) {
    TNightLow night;
    const auto take = [&](const TDayHours* of, int hour) {
        // The count is checked before the item is fetched, since a day may hold fewer hours than
        // the night asks for.
        if (!of || hour > of->Count() || !of->Items(hour - 1)->Valid())
            return;
        ++night.hours;
        const double temperature = of->Items(hour - 1)->Temperature();
        night.lowest = night.lowest ? std::min(*night.lowest, temperature) : temperature;
    };
    for (int hour = TNightLow::FromHour; hour <= 24; ++hour)
        take(evening, hour);
    for (int hour = 1; hour <= TNightLow::ToHour; ++hour)
        take(morning, hour);
    return night;
}

QString TWeekRow::Spoken() const {
    return Text::tr("%1。不快指数の最高 %2。暑さ指数の最高 %3。夜の最低気温 %4。").arg(date, discomfort, wbgt, night);
}

TWeekModel BuildWeekModel(const QString& station, const QString& name, const TWeekReadings* week, bool weekReading,
                          const TDayReadings& days, const TWbgtReadings& wbgt, const QDateTime& now) {
    TWeekModel model;
    model.station = station;
    model.title = Text::tr("%1 の一週間の推移").arg(name);
    model.now = ToJst(now);
    // The live readings decide which day is today; the clock's date serves only when they have
    // none.
    const QDate today = days.day.isValid() ? days.day : model.now.date();
    // With readings of 7/20 and a clock at 0:05 on 7/21, the present moment moves back to the
    // newest observation, so it fits the day called today.
    if (model.now.date() != today && days.observedAt.isValid())
        model.now = ToJst(days.observedAt);
    model.today = today;
    std::vector<DayData> data;
    for (QDate day = today.addDays(-kPastDays); day <= today.addDays(kDaysAhead); day = day.addDays(1))
        data.push_back({day});
    // With today 7/20 the first slot is 7/13, so 7/18 gives index 5. A day outside the span gives
    // null, which callers must check. The pointers hold because the vector does not grow after
    // this.
    const auto dataOf = [&](const QDate& day) -> DayData* {
        const qint64 at = today.addDays(-kPastDays).daysTo(day);
        return at >= 0 && at < qint64(data.size()) ? &data[size_t(at)] : nullptr;
    };
    if (week) {
        for (const TWeekDay& past : week->days) {
            if (DayData* of = dataOf(past.day)) {
                of->hours = past.hours.get();
                of->wbgt = past.wbgt;
            }
        }
    }
    // The live days are the newest: they stand over the week's own.
    if (days.today && dataOf(days.day))
        dataOf(days.day)->hours = days.today.get();
    if (days.yesterday && dataOf(days.day.addDays(-1)))
        dataOf(days.day.addDays(-1))->hours = days.yesterday.get();
    // These readings carry their own day, which need not be the week's today, so their slot is
    // found by that day.
    if (wbgt.state == TWbgtReadings::State::Read && wbgt.day.isValid()) {
        if (DayData* of = dataOf(wbgt.day)) {
            of->wbgt = wbgt.today;
            of->forecast = wbgt.forecast;
        }
        // Yesterday is merged hour by hour: an hour these readings lack keeps the estimate from
        // the week's past days.
        if (DayData* before = dataOf(wbgt.day.addDays(-1)))
            for (size_t i = 0; i < 24; ++i)
                if (wbgt.yesterday[i])
                    before->wbgt[i] = wbgt.yesterday[i];
        // Values of the readings' own day or before are passed over, so they cannot overwrite the
        // forecast set above. The hour must be 1 to 24, as it indexes the array.
        for (const TWbgtValue& value : wbgt.laterDays)
            if (DayData* of = dataOf(value.day); of && of->day > wbgt.day)
                of->forecast[size_t(value.hour - 1)] = value.wbgt;
    }
    const QDateTime observedUntil = days.observedAt.isValid() ? ToJst(days.observedAt) : model.now;
    for (size_t i = 0; i < data.size(); ++i) {
        TWeekRow row;
        row.day = data[i].day;
        row.date = DateText(row.day, today);
        FillDiscomfort(row, model, data[i]);
        FillWbgt(row, model, data[i]);
        // The last slot has no following day, so its night gets a null morning.
        FillNight(row, data[i], i + 1 < data.size() ? &data[i + 1] : nullptr, observedUntil);
        model.rows.push_back(std::move(row));
    }
    model.start = HourTime(data.front().day, 0);
    model.end = HourTime(data.back().day, 24);
    // One note at a time: a read under way goes before a week not read yet, and that before the
    // days that could not be had.
    if (weekReading) {
        model.note = Text::tr("過去の日を読み込んでいます");
    } else if (!week) {
        model.note = Text::tr("過去の日はまだ読み込んでいません");
    } else if (!week->daysNotHad.isEmpty()) {
        QStringList dates;
        for (const QDate& day : week->daysNotHad)
            dates.append(QLocale().toString(day, Text::tr("M/d")));
        model.note = Text::tr("取得できなかった日：%1").arg(dates.join(Text::tr("、")));
    }
    if (week)
        model.noteDetail = week->errors.join(u'\n');
    return model;
}
