#pragma once

#include "core/TrayModel.h"
#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"
#include "observation/WeekSource.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What a place's heat means beyond the hour: a body not yet used to it (the
// evening before and on the day), tonight staying hot, and last night's
// tropical night. Decided anew at each answer from what the place holds;
// each notification carries a key of its place and day, so that it is
// announced once whatever refreshes and restarts come between.
struct THeatNews {
    QList<TNotification> notifications;
    // Short, for the window's heat-stress line; and the whole sentences.
    QStringList lines;
    QStringList details;
};

struct THeatNewsChoices {
    TActivity activity;
    TAcclimatisationRule rule;
    bool notifyAcclimatisation = true;
    bool notifyNight = true;
};

// From 17時 the evening before a day is told of it; a day is told of itself from 5時.
constexpr int kEveningHour = 17;
constexpr int kMorningHour = 5;

// week: the place's seven days before today, estimates at least (null before
// they are read: nothing is judged of acclimatisation then).
THeatNews JudgeHeatNews(const QString& station, const QString& name, const TWbgtReadings& wbgt,
                        const TWeekReadings* week, const TDayReadings& days, const THeatNewsChoices& choices,
                        const QDateTime& now);

// The seven days before today, and before tomorrow, are known: in this
// month's estimates, or from the 1st to the 7th with the month before's in the week.
constexpr int kDaysBack = 7;
bool WeekHeld(const TWbgtReadings& wbgt, const TWeekReadings* week);

// The day a key of JudgeHeatNews is of, to forget the keys of days gone.
QDate HeatNewsKeyDay(const QString& key);
