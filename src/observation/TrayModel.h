#pragma once

#include "observation/AlertRules.h"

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

    // After a refresh that showed the days: the latest valid hour of today and
    // yesterday's index at that hour; observedAt for the live source ("14:50").
    QList<TNotification> Refreshed(const QString& pointName, const TDayHours& today, const TDayHours* yesterday,
                                   const QString& observedAt);
    // After a refresh that read the heat-stress index: the tooltip's line of
    // the latest value, and its notifications.
    QList<TNotification> WbgtRefreshed(const QString& pointName, const TWbgtReadings& wbgt);
    // After a failed refresh: the neutral icon; the alert state stays.
    void RefreshFailed();
    // Since the last failed refresh, no successful one has been shown.
    bool ShowsFailure() const { return showsFailure_; }

    // The number the icon shows on its colour (0x00BBGGRR); none: the neutral icon.
    std::optional<float> Index() const { return index_; }
    quint32 Color() const { return color_; }
    QString ToolTip() const;

    // The whole part of the index: 79.6 is "79", so the number never shows the
    // next band's edge on this band's colour.
    static QString IndexText(float index);

private:
    void Show(std::optional<float> index, quint32 color, const QString& toolTip);

    std::optional<float> index_;
    quint32 color_ = 0;
    QString toolTip_ = QStringLiteral("不快指数表示システム");
    QString wbgtLine_;
    bool showsFailure_ = false;
};
