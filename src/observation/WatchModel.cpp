#include "observation/WatchModel.h"

#include "observation/WindowModel.h"

#include <algorithm>

QList<TNotification> TWatchModel::Refreshed(const QList<TWatchedPlace>& places, const QDateTime& now) {
    // Places no longer watched take their state with them.
    std::map<QString, TTrayModel> kept;
    QList<TPlaceNews> news;
    entries_.clear();
    danger_.reset();
    for (const TWatchedPlace& place : places) {
        TTrayModel& model = kept[place.station];
        if (const auto held = models_.find(place.station); held != models_.end())
            model = held->second;
        model.Alert.AlertBand = AlertBand;
        model.WbgtAlert.AlertValue = WbgtAlert;
        model.AreaAlertsNotified = AreaAlertsNotified;
        QList<TNotification> said;
        if (place.today) {
            said += model.Refreshed(place.name, *place.today, place.yesterday.get(), QString());
            said += model.WbgtRefreshed(place.name, place.wbgt, now);
        }
        for (TNotification& notification : said) {
            // Every title names the place: an area alert names only its area.
            if (!notification.title.contains(place.name))
                notification.title += QStringLiteral("（%1）").arg(place.name);
            news.append({place.name, notification});
        }
        TWatchEntry entry{place.station, {}, std::nullopt, 0};
        if (place.today) {
            // The place's own line first, whichever index its icon leads with.
            QStringList lines = model.ToolTip().split(u'\n');
            std::stable_partition(lines.begin(), lines.end(),
                                  [&](const QString& line) { return line.startsWith(place.name); });
            entry.text = lines.join(QStringLiteral("　"));
            entry.index = model.Index();
            entry.color = model.Color();
        } else {
            entry.text = place.name;
        }
        if (!place.error.isEmpty())
            entry.text += QStringLiteral("（更新できませんでした）");
        entries_.append(entry);
        if (const std::optional<float> lead = model.HeatStressLead(); lead && (!danger_ || *lead > danger_->wbgt))
            danger_ = TWatchDanger{place.name, *lead, model.HeatStressColor()};
    }
    models_ = std::move(kept);
    if (news.size() > 1)
        return {Merged(news)};
    if (news.size() == 1)
        return {news[0].notification};
    return {};
}

QString TWatchModel::ToolTipLines() const {
    QStringList lines;
    for (const TWatchEntry& entry : entries_)
        lines.append(entry.text);
    return lines.join(u'\n');
}

TNotification TWatchModel::Merged(const QList<TPlaceNews>& news) {
    QStringList places;
    QStringList lines;
    bool critical = false;
    for (const auto& [place, notification] : news) {
        if (!places.contains(place))
            places.append(place);
        lines.append(notification.title + QStringLiteral("：") + notification.body.section(u'\n', 0, 0));
        critical = critical || notification.critical;
    }
    return {QStringLiteral("暑さの知らせ ") + places.join(u'・'), lines.join(u'\n'), critical};
}
