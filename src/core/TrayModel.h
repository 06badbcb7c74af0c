#pragma once

#include "observation/AlertRules.h"
#include "observation/WbgtFiles.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class TDayHours;
struct TWbgtReadings;

// A desktop notification to show: what and where, then the detail; an alert
// is critical, kept until the user has read it.
struct TNotification {
    QString title;
    QString body;
    bool critical = false;
    // Set where one piece of news concerns several places (an area's alert):
    // the same key is announced once, whichever place brings it.
    QString once = QString();
    // The news in one line for the log and a list of places, where that is
    // not the title and the body's first line: 「高松 14時 不快指数 81.3 暑くて汗が出る」.
    QString line = QString();
    // What the log and a list of places say of it.
    QString Line() const;
};

// The most dangerous watched place while its heat-stress index is 警戒 or above.
struct TWatchDanger {
    QString name;
    float wbgt = 0;
    quint32 color = 0;
    // Its area's alert (TWbgtAlertArea::Flag), which the icon then carries.
    int alert = 0;
    bool operator==(const TWatchDanger&) const = default;
    // Which leads: a special alert outranks a hotter value without one; then the hotter.
    bool Outranks(const TWatchDanger& other) const {
        const bool special = alert == TWbgtAlertArea::SpecialIssued;
        if (special != (other.alert == TWbgtAlertArea::SpecialIssued))
            return special;
        return wbgt > other.wbgt;
    }
};

// The settings' thresholds and choices that every place's rules follow alike.
struct TAlertSettings {
    int alertBand = TIniFileData::DefaultAlertBand;
    float wbgtAlert = TIniFileData::DefaultWbgtAlert;
    bool areaAlertsNotified = true;
    bool heatStressLeads = true;
    // Whose guidance and limit the news speaks of.
    TActivity activity;
    bool operator==(const TAlertSettings&) const = default;
};

// What the tray says after each refresh, and which notifications a refresh
// brings, decided without widgets: the icon's number and colour (none: the
// program's own icon), its tooltip, and the alert rules' state.
class TTrayModel {
public:
    // Its band is the settings' AlertBand.
    TAlertRule Alert;
    // Its value is the settings' [WBGT] Alert.
    TWbgtAlertRule WbgtAlert;
    // The settings' [WBGT] AreaAlerts: whether the area's alerts are announced.
    bool AreaAlertsNotified = true;
    // The settings' [Tray] Shows: whether a heat-stress index of 警戒 or above
    // takes the icon's place of the discomfort index.
    bool HeatStressLeads = true;
    // What the user does: the heat-stress news gives its guidance and limit.
    TActivity Activity;
    void SetRules(const TAlertSettings& rules) {
        Activity = rules.activity;
        Alert.AlertBand = rules.alertBand;
        WbgtAlert.AlertValue = rules.wbgtAlert;
        AreaAlertsNotified = rules.areaAlertsNotified;
        HeatStressLeads = rules.heatStressLeads;
    }
    TAlertSettings Rules() const {
        return {Alert.AlertBand, WbgtAlert.AlertValue, AreaAlertsNotified, HeatStressLeads, Activity};
    }

    // After a refresh that showed the days: the latest valid hour of today and
    // yesterday's index at that hour; observedAt for the live source ("14:50").
    QList<TNotification> Refreshed(const QString& pointName, const TDayHours& today, const TDayHours* yesterday,
                                   const QString& observedAt);
    // After a refresh that read the heat-stress index: the tooltip's lines of
    // the latest value and any alert, the icon in season, and the
    // notifications. now: the clock (JST); a program started after 21:00 does
    // not announce the day's alert, only the next day's.
    QList<TNotification> WbgtRefreshed(const QString& pointName, const TWbgtReadings& wbgt, const QDateTime& now);
    // After the rules' thresholds changed: the latest hour judged again at
    // once by them, so that a lowered band announces what is already there
    // (once: a rise said is not said again for the same hour).
    QList<TNotification> RulesChanged();
    // After a failed refresh: the neutral icon; the alert state stays.
    void RefreshFailed();
    // Since the last failed refresh, no successful one has been shown.
    bool ShowsFailure() const { return showsFailure_; }

    // The number the icon shows on its colour (0x00BBGGRR); none: the neutral
    // icon. In season, the heat-stress index on its level's colour while that
    // is 警戒 or above; the discomfort index otherwise.
    // A watched place more dangerous than the shown one takes the icon.
    // After a failed refresh the program's own icon, whatever a watched place says.
    std::optional<float> Index() const {
        if (showsFailure_)
            return std::nullopt;
        return WatchLeads() ? std::optional<float>(watchDanger_->wbgt) : PlaceIndex();
    }
    quint32 Color() const { return WatchLeads() ? watchDanger_->color : PlaceColor(); }
    // Which scale the icon's number is on: the heat-stress index (drawn
    // round) or the discomfort index (square).
    bool IconIsHeatStress() const { return !showsFailure_ && (WatchLeads() || PlaceIsHeatStress()); }
    // The strongest area alert of the shown place for the day or the next
    // (TWbgtAlertArea::Flag), which the icon carries as a frame.
    // A watched place that takes the icon brings its own.
    int IconAlert() const {
        if (showsFailure_)
            return 0;
        return WatchLeads() ? watchDanger_->alert : PlaceAlert();
    }
    // The place's own last number, colour, scale and alert, whatever a
    // watched place says: what its entry in a list of places shows, beside
    // the list's own word for a failed read.
    std::optional<float> PlaceIndex() const { return Leads() ? wbgtLead_ : index_; }
    quint32 PlaceColor() const { return Leads() ? wbgtColor_ : color_; }
    bool PlaceIsHeatStress() const { return Leads(); }
    int PlaceAlert() const { return alertFlag_; }
    // The watched places' lines, after the shown place's in the tooltip, and
    // the most dangerous of them; empty and none when nothing is watched.
    void Watched(const QString& lines, const std::optional<TWatchDanger>& danger);
    QString ToolTip() const;
    // The place's own words on one line, the discomfort index first, for a
    // list of places: no watched places, no failure note of the program.
    QString PlaceLine() const;
    // The heat-stress index while it is 警戒 or above, with its level's colour;
    // none otherwise. Whatever the icon shows.
    std::optional<float> HeatStressLead() const { return wbgtLead_; }
    quint32 HeatStressColor() const { return wbgtColor_; }

    // The whole part of the index: 79.6 is "79", so the number never shows the
    // next band's edge on this band's colour.
    static QString IndexText(float index);

private:
    bool Leads() const { return HeatStressLeads && wbgtLead_.has_value(); }
    // The most dangerous watched place takes the icon when it outranks this
    // place's own lead; a special alert here counts though its value is below 警戒.
    bool WatchLeads() const {
        if (!HeatStressLeads || !watchDanger_)
            return false;
        if (!wbgtLead_ && alertFlag_ != TWbgtAlertArea::SpecialIssued)
            return true;
        return watchDanger_->Outranks({QString(), wbgtLead_.value_or(0.0f), wbgtColor_, alertFlag_});
    }
    void Show(std::optional<float> index, quint32 color, const QString& toolTip);

    QList<TNotification> AreaAlerts(const TWbgtReadings& wbgt, const QDateTime& now);

    std::optional<float> index_;
    quint32 color_ = 0;
    std::optional<float> wbgtLead_;
    quint32 wbgtColor_ = 0;
    // The program's name until the first refresh, in the language installed.
    QString toolTip_ = ProgramName();
    static QString ProgramName();
    // 「14:50現在」 after the place's own words in the tooltip; no list of places says it.
    QString observedLine_;
    // The heat-stress index's lines of the tooltip, first when it leads the icon.
    QString wbgtLines_;
    bool wbgtSeen_ = false;
    QString watchLines_;
    std::optional<TWatchDanger> watchDanger_;
    bool showsFailure_ = false;
    int alertFlag_ = 0;
    // The latest value each rule judged, its hour and the news it would be.
    template <typename Value> struct TJudged {
        Value value;
        qint64 hour;
        TNotification news;
    };
    std::optional<TJudged<int>> lastDiscomfort_;
    std::optional<TJudged<float>> lastWbgt_;
};
