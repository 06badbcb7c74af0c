#pragma once

#include <QDateTime>

// Japan's time (UTC+9, no daylight saving): the observations' days and every
// time the window shows, whatever the machine's zone.
constexpr int kJstOffsetSeconds = 9 * 3600;

inline QDateTime ToJst(const QDateTime& time) {
    return time.toOffsetFromUtc(kJstOffsetSeconds);
}

inline QDateTime JstNow() {
    return ToJst(QDateTime::currentDateTimeUtc());
}
