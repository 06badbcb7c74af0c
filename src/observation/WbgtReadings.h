#pragma once

#include "observation/WbgtFiles.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

// What the heat-stress index service says of one station for the day shown.
struct TWbgtReadings {
    enum class State {
        // The days were not read, or the settings name no station number.
        NotAsked,
        // Nothing was asked: the day is out of the service's season.
        OutOfSeason,
        // The station is not one of the service's points (its forecast is 404).
        NotAPoint,
        Read,
    };
    State state = State::NotAsked;
    // A plain sentence for the status strip when nothing is shown.
    QString note;
    // The files that failed when last asked for, each named with its reason.
    QStringList errors;

    QDate day;
    // Hours 1 to 24 of the day and the day before: the estimates.
    std::array<std::optional<float>, 24> today{};
    std::array<std::optional<float>, 24> yesterday{};
    // Each day's highest estimate in the files read (the month's days so far,
    // and on the 1st the month before's), for the rules that look back a week.
    std::map<QDate, float> dayHighs;
    // The forecast at the day's hours after its last estimate.
    std::array<std::optional<float>, 24> forecast{};
    QDateTime forecastMadeAt;
    // The forecast for the next days (tomorrow and the day after), every three hours.
    std::vector<TWbgtValue> laterDays;
    // The day's highest, estimated or forecast, and the next day's highest forecast.
    std::optional<TWbgtValue> highestToday;
    std::optional<TWbgtValue> highestTomorrow;
    // The newest estimate of the day (before the day's first, the day
    // before's 24時), and the highest forecast for the three hours after it.
    std::optional<TWbgtValue> latest;
    std::optional<TWbgtValue> comingHours;
    // The area alert flags for the day and the next (TWbgtAlertArea::Flag).
    int alertToday = TWbgtAlertArea::None;
    int alertTomorrow = TWbgtAlertArea::None;
    // The issues the two flags come from.
    QDateTime alertTodayIssuedAt;
    QDateTime alertTomorrowIssuedAt;
    // The alert area as the issue names it (東京都, 奄美地方).
    QString areaName;
    // What the issue of each day's flag advises for that kind of alert (its
    // BriefComment and KeyMessage lines).
    QString alertTodayAdvice;
    QString alertTomorrowAdvice;
    // Files held but too old to show as current, each said in a sentence.
    QStringList staleNotes;

    // The advice of the first day (today, then tomorrow) under this kind of alert.
    QString AlertAdvice(int flag) const {
        if (alertToday == flag)
            return alertTodayAdvice;
        return alertTomorrow == flag ? alertTomorrowAdvice : QString();
    }
};
