#pragma once

#include "observation/TrayModel.h"
#include "observation/Watch.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <map>
#include <optional>

// One watched place as the tray's tooltip and menu show it.
struct TWatchEntry {
    QString station;
    // 「大阪 14時 不快指数 81.2 暑くて汗が出る　暑さ指数 28.4（厳重警戒）　14時　熱中症警戒アラート（本日）大阪府」.
    QString text;
    // The number and colour its own icon would show; none before a read.
    std::optional<float> index;
    quint32 color = 0;
    // The number is the heat-stress index (else the discomfort index).
    bool heatStress = false;
    // Home, watched while another place is shown.
    bool home = false;
    // The place's name alone: 大阪.
    QString name = QString();
    bool operator==(const TWatchEntry&) const = default;
    // What a menu says of it: home is marked 「ホーム：」.
    QString MenuText() const;
};

// What the tray says of the watched places and which notifications they
// bring, decided without widgets: each place by the same rules as the shown
// one, with its own state, and all of a refresh's news in one notification.
class TWatchModel {
public:
    // The settings' thresholds, as for the shown place.
    int AlertBand = TIniFileData::DefaultAlertBand;
    float WbgtAlert = TIniFileData::DefaultWbgtAlert;
    bool AreaAlertsNotified = true;
    bool HeatStressLeads = true;

    // After a place of the watch has answered. now: the clock (JST). The
    // entries and the danger follow at once; the news waits for TakeNews, so
    // that places answering within moments of each other are said together.
    // An area's alert whose key is in announced is not said again; one said
    // is added.
    void Update(const QList<TWatchedPlace>& places, const QDateTime& now, QSet<QString>& announced);
    // After the thresholds above changed: each place's latest hour judged
    // again at once (TTrayModel::RulesChanged); the news waits for TakeNews.
    void RulesChanged();
    // The news since the last call: one notification for several places.
    QList<TNotification> TakeNews();
    // Update, then TakeNews.
    QList<TNotification> Refreshed(const QList<TWatchedPlace>& places, const QDateTime& now, QSet<QString>& announced) {
        Update(places, now, announced);
        return TakeNews();
    }
    QList<TNotification> Refreshed(const QList<TWatchedPlace>& places, const QDateTime& now) {
        QSet<QString> announced;
        return Refreshed(places, now, announced);
    }
    // A place's rules' state, kept while it is watched: the shown place's
    // when another is shown, taken back when it is shown again.
    void Keep(const QString& station, const TTrayModel& model) { models_[station] = model; }
    std::optional<TTrayModel> Take(const QString& station);
    const QList<TWatchEntry>& Entries() const { return entries_; }
    std::optional<TWatchDanger> Danger() const { return danger_; }
    // The entries' texts, a line each.
    QString ToolTipLines() const;

    // A notification and the place it is about.
    struct TPlaceNews {
        QString place;
        TNotification notification;
    };
    // The news of several places in one: what and where in the title, a line
    // for each in the body; critical when any is.
    static TNotification Merged(const QList<TPlaceNews>& news);

private:
    std::map<QString, TTrayModel> models_;
    QList<TWatchEntry> entries_;
    std::optional<TWatchDanger> danger_;
    // News not said yet, each with the places it concerns.
    QList<std::pair<QStringList, TNotification>> news_;
};
