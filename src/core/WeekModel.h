#pragma once

#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"
#include "observation/WeekSource.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One hour's value in the week's chart, with its band's or level's colour.
struct TWeekPoint {
    QDateTime time;
    float value = 0;
    quint32 color = 0;
};

// One day of the week as its table shows it, each cell a whole text.
struct TWeekRow {
    QDate day;
    // 「7/20（月）」; today and the days ahead say so.
    QString date;
    // The day's highest discomfort index with its band's word; 「—」 when none.
    QString discomfort;
    quint32 discomfortColor = 0;
    // The day's highest heat-stress index with its level; a forecast says so.
    QString wbgt;
    quint32 wbgtColor = 0;
    bool wbgtForecast = false;
    // The lowest hourly temperature from 18時 to 6時 the next morning.
    QString night;
    bool tropicalNight = false;
    // The row as one sentence, for a screen reader.
    QString Spoken() const;
};

// What the week view shows of one place: its past seven days, today and the
// two forecast days, as a table and as the chart's points, all of that place
// and of one moment.
struct TWeekModel {
    QString station;
    QString title;
    std::vector<TWeekRow> rows;
    // Observed (the heat-stress estimates among them) and forecast points, oldest first.
    std::vector<TWeekPoint> discomfort;
    std::vector<TWeekPoint> wbgt;
    std::vector<TWeekPoint> wbgtForecast;
    // The day the week is around, the chart's span, and the present moment:
    // the clock's, or the newest observation's when the clock is of another day.
    QDate today;
    QDateTime start;
    QDateTime end;
    QDateTime now;
    // What is still being read or could not be had; empty when all is there.
    QString note;
    QString noteDetail;
};

// The week of a place from its past days (null before they were first read),
// whether they are being read, its live days and its heat-stress readings.
TWeekModel BuildWeekModel(const QString& station, const QString& name, const TWeekReadings* week, bool weekReading,
                          const TDayReadings& days, const TWbgtReadings& wbgt, const QDateTime& now);

// A temperature of 25.0 ℃ or more through the night makes it a tropical night (熱帯夜).
constexpr double kTropicalNightCelsius = 25.0;
// The night from 18時 of a day to 6時 of the next: its lowest hourly
// temperature and how many of its 13 hours have one. Judged (tropical or
// not) only with NightHoursNeeded of them: one missing block leaves it judged.
struct TNightLow {
    std::optional<double> lowest;
    int hours = 0;
    static constexpr int FromHour = 18;
    static constexpr int ToHour = 6;
    static constexpr int HoursNeeded = 10;
    bool Judged() const { return lowest && hours >= HoursNeeded; }
};
class TDayHours;
// evening: the day's hours; morning: the next day's (either may be null).
TNightLow NightLow(const TDayHours* evening, const TDayHours* morning);
