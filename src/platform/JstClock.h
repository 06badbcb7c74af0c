#pragma once

#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Japan's time (UTC+9, no daylight saving): the observations' days and every
// time the window shows, whatever the machine's zone.
constexpr int kJstOffsetSeconds = 9 * 3600;

inline QDateTime ToJst(const QDateTime& time) {
    return time.toOffsetFromUtc(kJstOffsetSeconds);
}

// A JST date and time of day as one moment.
inline QDateTime JstDateTime(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::OffsetFromUTC, kJstOffsetSeconds);
}

inline QDateTime JstNow() {
    return ToJst(TClock::NowUtc());
}
