#pragma once

#include <QDateTime>

// Japan's time (UTC+9, no daylight saving): the observations' days and every
// time the window shows, whatever the machine's zone.
inline QDateTime JstNow() {
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(9 * 3600);
}
