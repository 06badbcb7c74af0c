#pragma once

#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the window shows, decided here without widgets, so that each rule is
// tested as a table; the window only paints it.

// One status line: its words, the plain text of its tooltip, and its kind,
// which decides its ink and weight.
struct TStatusLine {
    enum class Kind { Information, Alert, Failure };
    QString text;
    QString toolTip;
    Kind kind = Kind::Information;
};

// A JST time as the window says it: "14:50" on the day of now, "7/19 14:50" on another.
QString JstClockText(const QDateTime& time, const QDateTime& now);

// A heat-stress index to one decimal, and with its level: "28.4（厳重警戒）".
QString WbgtText(float wbgt);
QString WbgtWithLevel(float wbgt);

// The heat-stress index's line under the grid: the day's and tomorrow's
// highest and any alert for the area; out of season, when the index is
// published; after a failure, that a file could not be read (which, in the
// tooltip). Empty text: the line is hidden.
TStatusLine WbgtStatusLine(const TWbgtReadings& wbgt, const QDateTime& now);

// The status strip after a refresh that showed the days: the source with its
// credits and how fresh the data is ("出典：気象庁ホームページ　14:50現在"), and
// a notice of what the service lacks or what part failed (empty: none).
struct TSourceStrip {
    QString source;
    TStatusLine notice;
};
TSourceStrip StripAfterRefresh(const TDayReadings& readings, bool wbgtShown);

// After a refresh that showed nothing: what failed and since when, with a
// plain sentence and the technical detail in the tooltip.
TStatusLine FailureLine(const QString& what, const QString& message, const QDateTime& lastSuccess,
                        const QDateTime& now);

// For a station that is not one of the ministry's points, one quiet sentence
// for the source's tooltip; empty otherwise.
QString WbgtSourceNote(const TWbgtReadings& wbgt);

// The grid's columns.
enum TGridColumn {
    colHour,
    colTemperature,
    colHumidity,
    colYesterday,
    colToday,
    colWbgt,
    colBar,
    colFeeling,
    colCount
};

// One hour's row of the grid: its cells' texts and the values painting reads.
struct TGridRow {
    QStringList texts = QStringList(colCount);
    std::optional<float> todayIndex;
    quint32 todayColor = 0;
    std::optional<float> yesterdayIndex;
    std::optional<float> wbgt;
    bool wbgtForecast = false;
    // What the row's tooltip says of each day's hour.
    QString todaySummary;
    QString yesterdaySummary;
};

// What the grid shows: 24 rows, each changed only all together by a refresh.
class TDayGrid {
public:
    TDayGrid();
    // A day's hours and, when read, yesterday's. Without yesterday's, 前日
    // keeps what it showed for the same day, never two days ago. True when
    // any cell's text changed.
    bool ShowDays(const QDate& day, const TDisComfs& today, const TDisComfs* yesterday);
    // The heat-stress index's column: the estimates, then the forecast,
    // marked 予. A station without one, or the index off, clears it. True when
    // any cell's text changed.
    bool ShowWbgt(const TWbgtReadings& wbgt);
    const std::array<TGridRow, 24>& Rows() const { return rows_; }
    // The day whose indexes 前日 shows; null when it shows none.
    QDate YesterdayShown() const { return yesterdayShown_; }
    // The tooltip of an hour's row (1-24): both days and the heat-stress index.
    QString HourToolTip(int hour, const QDateTime& now) const;
    // The mark of a forecast value.
    static const QString ForecastMark;

private:
    std::array<TGridRow, 24> rows_;
    bool daysShown_ = false;
    QDate yesterdayShown_;
    QDateTime forecastMadeAt_;
    std::array<std::optional<float>, 24> yesterdayWbgt_{};
};
