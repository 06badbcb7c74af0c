#pragma once

// A summer afternoon's readings at 14:50 of the sample's day (2026-07-20),
// shared by the tray's and the watch's tests.
#include "core/WatchModel.h"
#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <algorithm>
#include <map>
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
    // Whichever day a case puts under an alert has the advice.
    wbgt.alertTodayAdvice = QStringLiteral("外出はなるべく避け、室内をエアコン等で涼しい環境にして過ごしましょう。");
    wbgt.alertTomorrowAdvice = wbgt.alertTodayAdvice;
    return wbgt;
}

// A watched place as its reads left it at 14:50 of the sample's summer day.
struct TWatchedPlace {
    QString station;
    QString name;
    std::shared_ptr<const TDayHours> today;
    TWbgtReadings wbgt;
    QString error;
};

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

// The watch model over each place's own tray model, answered as the core
// answers a place: its days, then its heat-stress index, its news said to the
// watch model.
class TWatchHarness {
public:
    int AlertBand = TIniFileData::DefaultAlertBand;
    float WbgtAlert = TIniFileData::DefaultWbgtAlert;

    QList<TNotification> Refreshed(const QList<TWatchedPlace>& places, const QDateTime& now, QSet<QString>& announced) {
        QList<TListedPlace> listed;
        for (const TWatchedPlace& place : places) {
            TTrayModel& model = models_[place.station];
            model.SetRules(Rules());
            if (place.today) {
                QList<TNotification> said = model.Refreshed(place.name, *place.today, nullptr, QString());
                said += model.WbgtRefreshed(place.name, place.wbgt, now);
                watch.AddNews(place.name, said, announced);
            }
            listed.append({place.station, place.name, &model, bool(place.today), place.error});
        }
        watch.Update(listed);
        return watch.TakeNews();
    }
    QList<TNotification> Refreshed(const QList<TWatchedPlace>& places, const QDateTime& now) {
        QSet<QString> announced;
        return Refreshed(places, now, announced);
    }
    // The rules changed: each place judged again, as the core does.
    void RulesChanged() {
        QSet<QString> announced;
        for (auto& [station, model] : models_) {
            model.SetRules(Rules());
            const auto entry = std::find_if(watch.Entries().begin(), watch.Entries().end(),
                                            [&](const TWatchEntry& e) { return e.station == station; });
            watch.AddNews(entry->name, model.RulesChanged(), announced);
        }
    }
    QList<TNotification> TakeNews() { return watch.TakeNews(); }
    const QList<TWatchEntry>& Entries() const { return watch.Entries(); }
    std::optional<TWatchDanger> Danger() const { return watch.Danger(); }
    QString ToolTipLines() const { return watch.ToolTipLines(); }

    TWatchModel watch;

private:
    TAlertSettings Rules() const { return {AlertBand, WbgtAlert, true, true}; }
    std::map<QString, TTrayModel> models_;
};
