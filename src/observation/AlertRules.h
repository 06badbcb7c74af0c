#pragma once

#include "settings/Settings.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

// A value's rise into alert, counted in observed hours, not in the clock's
// seconds: after a fall, two hourly values below are needed before a rise is
// news again, so that neither a value wavering at the edge hour by hour nor
// the refresh timer's jitter repeats it.
class THourlyRise {
public:
    static constexpr int QuietHours = 2;
    // Whether the value of an observed hour (any number that changes with the
    // hour) is in alert; true when it is a rise to announce. announceAtStart:
    // whether a value already in alert at the first update is news.
    bool Update(bool inAlert, qint64 observedHour, bool announceAtStart);

private:
    bool primed_ = false;
    bool inAlert_ = false;
    // Observed hours below since the last alert; -1 while never in alert.
    int hoursBelow_ = -1;
    qint64 lastHour_ = 0;
};

// When to speak up: once each time the latest hour's band rises to or above
// the alert band (0: never). The first refresh only sets the state, so hours
// already past at start are not announced; a failed refresh changes nothing.
class TAlertRule {
public:
    int AlertBand = TIniFileData::DefaultAlertBand;
    // The band of a refresh's latest hour and that hour (1-24); true when it is a rise to announce.
    bool Update(int band, qint64 observedHour);

private:
    THourlyRise rise_;
};

// When the heat-stress index is news: once each time the latest estimate, or
// the forecast for the next three hours, reaches the alert value (0: never),
// and also when it is there at the first refresh, since a danger present at
// start is news; and once per issue of a heat-stroke alert for the station's
// area for today or tomorrow.
class TWbgtAlertRule {
public:
    float AlertValue = TIniFileData::DefaultWbgtAlert;
    // The higher of the latest estimate and the coming hours' forecast, and
    // the hour of the latest estimate; true when it is a rise to announce.
    bool Update(std::optional<float> wbgt, qint64 observedHour);
    // An area's flag for a day from an issue; true the first time an issued
    // alert of that area, issue and day is seen.
    bool AreaAlert(int flag, const QString& area, const QDate& day, const QDateTime& issuedAt);

private:
    THourlyRise rise_;
    QSet<QString> announced_;
};
