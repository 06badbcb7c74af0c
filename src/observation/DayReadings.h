#pragma once

#include "observation/DayHours.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// What one refresh read: today's and yesterday's hours as values, or what failed.
struct TDayReadings {
    enum class Failed {
        Nothing,
        // Nothing is shown: the refresh has no today.
        Today,
        // Today was read; yesterday could not be (yesterday stays null).
        Yesterday,
    };
    Failed failed = Failed::Nothing;
    // The technical reason, for the log and the tooltip.
    QString message;
    // What the status strip says of the failure, when not the usual words.
    QString summary;
    // The service's time disagrees with this machine's clock: the clock, not
    // the connection, is what to check.
    bool clockDoubted = false;

    // The day the hours are of (JST).
    QDate day;
    std::shared_ptr<const TDayHours> today;
    std::shared_ptr<const TDayHours> yesterday;
    // The service's latest time had not moved: the hours are those shown already.
    bool unchanged = false;
    // The service's newest observation time (JST); invalid for pages.
    QDateTime observedAt;
    // A file the service did not have (404): its hours are empty.
    struct TMissingBlock {
        // The day whose hours the block holds.
        QDate day;
        QString address;
    };
    std::vector<TMissingBlock> missing;
    // The service could not be reached (message says why) and the hours are
    // those kept on disk from earlier runs, up to keptUntil: never current.
    bool keptOnly = false;
    QDateTime keptUntil;
};
