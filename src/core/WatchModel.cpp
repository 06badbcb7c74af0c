/*
 * Turns the tray models of the listed places into menu and tooltip entries, picks the most
 * dangerous place, and gathers the places' news into a single notification. Update rebuilds the
 * entries and the danger from scratch on every call, while news pends separately: AddNews collects
 * it until TakeNews empties it. The set of announced keys belongs to the caller and outlasts each
 * TakeNews.
 */
#include "core/WatchModel.h"

#include "core/WindowModel.h"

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

void TWatchModel::Update(const QList<TListedPlace>& places) {
    entries_.clear();
    danger_.reset();
    for (const TListedPlace& place : places) {
        TWatchEntry entry{place.station, place.name, std::nullopt, 0, false, place.home, place.name};
        const TTrayModel& model = *place.tray;
        // An unread place keeps its bare name as text and no index; a read one whose latest
        // refresh failed keeps its last values, and can still be the danger.
        if (place.read) {
            entry.text = model.PlaceLine();
            entry.index = model.PlaceIndex();
            entry.color = model.PlaceColor();
            entry.heatStress = model.PlaceIsHeatStress();
        }
        if (!place.error.isEmpty())
            entry.text += Text::tr("（更新できませんでした）");
        entries_.append(entry);
        const std::optional<float> lead = model.HeatStressLead();
        if (!place.read || !lead)
            continue;
        const TWatchDanger danger{place.name, *lead, model.HeatStressColor(), model.PlaceAlert()};
        // Outranks is strict, so on a tie the place listed first stays: 33.0 replaces 31.0, but a
        // second 33.0 with the same kind of alert does not.
        if (!danger_ || danger.Outranks(*danger_))
            danger_ = danger;
    }
}

void TWatchModel::AddNews(const QString& place, const QList<TNotification>& news, QSet<QString>& announced) {
    for (const TNotification& notification : news) {
        const auto same = std::find_if(news_.begin(), news_.end(), [&](const auto& item) {
            // News without a key never matches, so each such item stays separate.
            return !notification.once.isEmpty() && item.second.once == notification.once;
        });
        if (same != news_.end()) {
            if (!same->first.contains(place))
                same->first.append(place);
        } else if (notification.once.isEmpty() || !announced.contains(notification.once)) {
            // The key is recorded on queuing, so a place bringing it after TakeNews adds nothing.
            news_.append({{place}, notification});
            if (!notification.once.isEmpty())
                announced.insert(notification.once);
        }
    }
}

QList<TNotification> TWatchModel::TakeNews() {
    QList<TPlaceNews> placeNews;
    // The exchange empties the queue first, so a second call returns nothing.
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
        // Line may fall back on the title, so the place names must already be added there.
        lines.append(notification.Line());
        critical = critical || notification.critical;
    }
    return {Text::tr("暑さの知らせ ") + places.join(Text::tr("・")), lines.join(u'\n'), critical};
}
