#pragma once

// A summer afternoon's readings at 14:50 of the sample's day (2026-07-20),
// shared by the tray's and the watch's tests.
#include "observation/DayHours.h"
#include "observation/WatchModel.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <memory>

inline QDateTime JstAt(const QDate& day, int hour, int minute) {
    return QDateTime(day, QTime(hour, minute), Qt::OffsetFromUTC, 9 * 3600);
}

inline TWbgtReadings SummerAfternoon() {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = QDate(2026, 7, 20);
    wbgt.latest = TWbgtValue{wbgt.day, 14, 27.5f};
    wbgt.comingHours = TWbgtValue{wbgt.day, 15, 28.4f};
    wbgt.areaName = QStringLiteral("香川県");
    wbgt.alertAdvice = QStringLiteral("外出はなるべく避け、室内をエアコン等で涼しい環境にして過ごしましょう。");
    return wbgt;
}

// A watched place read at 14:50 of the sample's summer day.
inline TWatchedPlace Place(const char* station, const char* name, float temperature, float wbgtLatest) {
    TWatchedPlace place;
    place.station = QString::fromLatin1(station);
    place.name = QString::fromUtf8(name);
    auto today = std::make_shared<TDayHours>();
    today->AddReading(13, temperature - 1, 70.0f);
    today->AddReading(14, temperature, 70.0f);
    place.today = today;
    place.wbgt = SummerAfternoon();
    place.wbgt.latest->wbgt = wbgtLatest;
    place.wbgt.comingHours.reset();
    return place;
}
