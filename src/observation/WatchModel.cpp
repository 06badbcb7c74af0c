/*
 * Judges each watched place with a TTrayModel of its own and gathers the results as entries, one
 * leading danger and pending news. Update rebuilds the entries, the danger and the set of models
 * from the places it is given, while news_ only grows until TakeNews empties it into at most one
 * notification. RulesChanged judges the same places again after new thresholds and adds to the
 * news without touching the entries.
 */
#include "observation/WatchModel.h"

#include "observation/WindowModel.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(WatchModel)
};
} // namespace

QString TWatchEntry::MenuText() const {
    return home ? Text::tr("ホーム：") + text : text;
}

void TWatchModel::Update(const QList<TWatchedPlace>& places, const QDateTime& now, QSet<QString>& announced) {
    // Places no longer watched take their state with them.
    std::map<QString, TTrayModel> kept;
    QList<std::pair<QStringList, TNotification>>& news = news_;
    entries_.clear();
    danger_.reset();
    for (const TWatchedPlace& place : places) {
        TTrayModel& model = kept[place.station];
        // The held state replaces the fresh model, so the rules go on from what they have already
        // judged.
        if (const auto held = models_.find(place.station); held != models_.end())
            model = held->second;
        model.Alert.AlertBand = AlertBand;
        model.WbgtAlert.AlertValue = WbgtAlert;
        model.AreaAlertsNotified = AreaAlertsNotified;
        model.HeatStressLeads = HeatStressLeads;
        QList<TNotification> said;
        // A place whose days have never been read is not judged; its entry is the bare name.
        if (place.today) {
            said += model.Refreshed(place.name, *place.today, place.yesterday.get(), QString());
            said += model.WbgtRefreshed(place.name, place.wbgt, now);
        }
        for (const TNotification& notification : said) {
            // Two places in one area bring the same key and become one item with both names; news
            // without a key is never joined. This search must come before the look into announced:
            // the first place has put the key there, and the second would otherwise be dropped
            // instead of added.
            const auto same = std::find_if(news.begin(), news.end(), [&](const auto& item) {
                return !notification.once.isEmpty() && item.second.once == notification.once;
            });
            if (same != news.end()) {
                same->first.append(place.name);
            } else if (notification.once.isEmpty() || !announced.contains(notification.once)) {
                news.append({{place.name}, notification});
                if (!notification.once.isEmpty())
                    announced.insert(notification.once);
            }
        }
        TWatchEntry entry{place.station, place.name, std::nullopt, 0, false, false, place.name};
        if (place.today) {
            entry.text = model.PlaceLine();
            entry.index = model.Index();
            entry.color = model.Color();
            entry.heatStress = model.IconIsHeatStress();
        }
        // Added to the text, so the values of the last good read stay visible beside the mark.
        if (!place.error.isEmpty())
            entry.text += Text::tr("（更新できませんでした）");
        entries_.append(entry);
        // Strictly higher: of two places with 31.2, the one earlier in the list leads.
        if (const std::optional<float> lead = model.HeatStressLead(); lead && (!danger_ || *lead > danger_->wbgt))
            danger_ = TWatchDanger{place.name, *lead, model.HeatStressColor(), model.IconAlert()};
    }
    models_ = std::move(kept);
}

void TWatchModel::RulesChanged() {
    for (const TWatchEntry& entry : entries_) {
        const auto held = models_.find(entry.station);
        if (held == models_.end())
            continue;
        TTrayModel& model = held->second;
        model.Alert.AlertBand = AlertBand;
        model.WbgtAlert.AlertValue = WbgtAlert;
        for (const TNotification& notification : model.RulesChanged())
            news_.append({{entry.name}, notification});
    }
}

QList<TNotification> TWatchModel::TakeNews() {
    QList<TPlaceNews> placeNews;
    // news_ is emptied as it is read, so nothing is said twice.
    for (auto& [names, notification] : std::exchange(news_, {})) {
        // Every title names the place: an area alert names only its area.
        if (!notification.title.contains(names.first()))
            notification.title += Text::tr("（%1）").arg(names.join(Text::tr("・")));
        placeNews.append({names.join(Text::tr("・")), notification});
    }
    if (placeNews.size() > 1)
        return {Merged(placeNews)};
    if (placeNews.size() == 1)
        return {placeNews[0].notification};
    return {};
}

std::optional<TTrayModel> TWatchModel::Take(const QString& station) {
    const auto held = models_.find(station);
    if (held == models_.end())
        return std::nullopt;
    // The state leaves the map for good: a second Take of the same station finds none.
    auto node = models_.extract(held);
    return std::move(node.mapped());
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
        // A place with two pieces of news is named once in the title but has two lines in the
        // body.
        if (!places.contains(place))
            places.append(place);
        lines.append(notification.Line());
        critical = critical || notification.critical;
    }
    return {Text::tr("暑さの知らせ ") + places.join(Text::tr("・")), lines.join(u'\n'), critical};
}
