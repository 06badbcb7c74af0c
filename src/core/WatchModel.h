#pragma once

#include "core/TrayModel.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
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

// A place of the tray's list as its own tray model says it.
struct TListedPlace {
    QString station;
    QString name;
    // Its rules' state and words; its days have been read when it has any.
    const TTrayModel* tray = nullptr;
    bool read = false;
    // Why its last read failed; empty when it did not.
    QString error = QString();
    bool home = false;
};

// What the tray says of the places beside the shown one, and how their news
// is said, decided without widgets: each entry in its own place's words and
// numbers, the most dangerous of them, and the news of places answering
// within moments of each other in one notification.
class TWatchModel {
public:
    // The places in the user's order.
    void Update(const QList<TListedPlace>& places);
    // A place's news, said at the next TakeNews. An area's alert whose key is
    // in announced is not said again; one said is added.
    void AddNews(const QString& place, const QList<TNotification>& news, QSet<QString>& announced);
    // The news since the last call: one notification for several places.
    QList<TNotification> TakeNews();
    const QList<TWatchEntry>& Entries() const { return entries_; }
    // The most dangerous place from 警戒 up, a special alert first.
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
    QList<TWatchEntry> entries_;
    std::optional<TWatchDanger> danger_;
    // News not said yet, each with the places it concerns.
    QList<std::pair<QStringList, TNotification>> news_;
};
