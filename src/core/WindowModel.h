#pragma once

#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// What the window shows, decided here without widgets, so that each rule is
// tested as a table; the window only paints it.

// One status line: its words, the plain text of its tooltip, and its kind,
// which decides its ink and weight.
struct TStatusLine {
    enum class Kind { Information, Alert, Failure };
    QString text;
    QString toolTip;
    Kind kind = Kind::Information;
    // The text's parts, each of which the window may give a line of its own
    // where the text is too wide (empty when the text is one part).
    QStringList parts;
};

// A JST time as the window says it: "14:50" on the day of now, "7/19 14:50" on another.
QString JstClockText(const QDateTime& time, const QDateTime& now);

// The ministry's advice of an alert as it publishes it, in Japanese; in
// English with a word that says so.
QString MinistrysAdvice(const QString& advice);

// Parts of a line set apart as the language sets them apart (an ideographic
// space in Japanese).
QString JoinedParts(const QStringList& parts);

// A heat-stress index to one decimal, and with its level: "28.4（厳重警戒）".
QString WbgtText(float wbgt);
// The hour of a heat-stress value shown for day: "14時", or "前日24時" for the midnight before it.
QString WbgtHourText(const TWbgtValue& value, const QDate& day);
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
// plain sentence and the technical detail in the tooltip; clockDoubted when
// the service's time is one this machine's clock cannot believe.
TStatusLine FailureLine(const QString& what, const QString& message, const QDateTime& lastSuccess, const QDateTime& now,
                        bool clockDoubted = false);
// Hours kept from earlier runs, shown while the service cannot be reached:
// up to when they go, never as current.
TStatusLine KeptLine(const TDayReadings& readings, const QDateTime& now);

// The settings' line: the settings or placement files that could not be read
// (then the defaults are shown and nothing is rewritten), or else the values
// that cannot be used as written. Empty text: all is well.
// unwritableBeside: a settings file beside the program that cannot be written,
// whose copy settingsFile is used instead.
TStatusLine SettingsLine(const QStringList& unreadable, const QStringList& warnings,
                         const QString& unwritableBeside = {}, const QString& settingsFile = {});

// The heat danger at the top of the window in season: an area alert for the
// day or the next, and the latest heat-stress index with its level, on the
// alert's or the level's colour (0x00BBGGRR). A special alert is strong.
// Empty text: nothing to lead with (out of season, or nothing read).
struct TDangerLine {
    QString text;
    // The alert's part of the text alone; empty without an alert.
    QString alert;
    quint32 color = 0;
    bool strong = false;
    // The whole of it, for the tooltip: the alert's advice too.
    QString toolTip;
    // As a status line's parts.
    QStringList parts;
};
// With the user's activity: the work's limit in the text, its guidance and
// the employer's duty in the tooltip.
TDangerLine DangerLine(const TWbgtReadings& wbgt, const TActivity& activity = {});
// From this heat-stress level up (警戒) the level leads the feeling word and the tray.
constexpr int kWbgtWarningLevel = 2;
// The alert an area flag stands for (「熱中症警戒アラート」, 「熱中症特別警戒アラート」);
// empty for a flag that issues none.

// The colours of the two alerts, as the grid's colours are kept.
constexpr quint32 kAlertColor = 0x00C0208A;        // #8a20c0, a purple no band or level uses
constexpr quint32 kSpecialAlertColor = 0x00580038; // #380058, darker still
// A banner still waiting for its place's answers: a neutral grey.
constexpr quint32 kLoadingColor = 0x00E0E0E0;

// For a station that is not one of the ministry's points, one quiet sentence
// for the source's tooltip; empty otherwise.
QString WbgtSourceNote(const TWbgtReadings& wbgt);

// One row of the colour legend: the range of values, its colour (0x00BBGGRR),
// its words and, for a heat-stress level, the ministry's advice.
struct TLegendRow {
    QString range;
    quint32 color = 0;
    QString words;
    QString advice;
};
// The discomfort index's eight bands, coolest first.
std::vector<TLegendRow> DiscomfortLegend();
// The heat-stress index's five levels, most dangerous first.
std::vector<TLegendRow> WbgtLegend();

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
    // The level's colour of the heat-stress value.
    quint32 wbgtColor = 0;
    bool wbgtForecast = false;
    // The discomfort index's feeling word; the 体感 cell adds the heat-stress
    // level's word where that is 警戒 or above.
    QString feeling;
    // What the row's tooltip says of each day's hour.
    QString todaySummary;
    QString yesterdaySummary;
    bool operator==(const TGridRow&) const = default;
};

// What the grid shows: 24 rows, each changed only all together by a refresh.
class TDayGrid {
public:
    TDayGrid();
    // A day's hours and, when read, yesterday's. Without yesterday's, 前日
    // keeps what it showed for the same day, never two days ago. True when
    // any cell's text changed.
    bool ShowDays(const QDate& day, const TDayHours& today, const TDayHours* yesterday);
    // The heat-stress index's column: the estimates, then the forecast,
    // marked 予. A station without one, or the index off, clears it. True when
    // any cell's text changed.
    bool ShowWbgt(const TWbgtReadings& wbgt);
    const std::array<TGridRow, 24>& Rows() const { return rows_; }
    // A day's hours have been shown.
    bool DaysShown() const { return daysShown_; }
    // The day whose indexes 前日 shows; null when it shows none.
    QDate YesterdayShown() const { return yesterdayShown_; }
    // The tooltip of an hour's row (1-24): both days and the heat-stress index.
    QString HourToolTip(int hour, const QDateTime& now) const;
    // What a screen reader says of a cell of an hour's row (1-24): its text,
    // and for the heat-stress value its level, and that it is a forecast; an
    // empty cell says that it is blank.
    QString SpokenCell(int col, int hour) const;
    // The mark of a forecast value.
    static QString ForecastMark();
    // Whose limit an hour's tooltip speaks of.
    TActivity Activity;

private:
    std::array<TGridRow, 24> rows_;
    bool daysShown_ = false;
    QDate yesterdayShown_;
    QDateTime forecastMadeAt_;
    std::array<std::optional<float>, 24> yesterdayWbgt_{};
};

// The whole window's content from the refreshes' answers: the header, the
// grid, the status strip and the heat-stress line. The window paints it.
class TWindowModel {
public:
    // A refresh starts for this point: the header names the point the answers
    // are for, whatever changes meanwhile.
    void RefreshStarting(const QString& pointName);
    // Another place is shown and its answers are on their way: its name, an
    // empty grid and, in season, 「読み込み中」 where the heat danger will stand.
    void Loading(const QString& pointName, const QDate& day, bool inSeason);
    // A refresh's answer. showDays: the days are shown anew (false when the
    // latest time had not moved and the grid already shows it). True when the
    // grid's days changed, so that the latest hour is brought into view.
    bool Answered(const TDayReadings& readings, bool showDays, const QDateTime& now);
    // The heat-stress index read after the days: its column, its line and the
    // credits. Until it comes, the column shows what it showed.
    void WbgtAnswered(const TWbgtReadings& wbgt, const QDateTime& now);
    // The news of the heat beyond the hour (a body not used to it, a hot
    // night): its short lines follow the heat-stress line, its sentences its tooltip.
    void SetHeatNews(const QStringList& lines, const QStringList& details);
    // What the user does, whose guidance and limit the lines speak of; said
    // from the next heat-stress answer on.
    void SetActivity(const TActivity& activity) {
        activity_ = activity;
        grid_.Activity = activity;
    }
    // A refresh that showed nothing: the grid stays; the strip says what
    // failed and since when. Before any success the header still names the point.
    void Failed(const QString& what, const QString& message, const QString& pointName, const QDateTime& now,
                bool clockDoubted = false);

    // The point the answers are for, as shown.
    const QString& PointName() const { return pointName_; }
    // "2026/7/19 高松 不快指数"; empty before the first answer.
    const QString& Header() const { return header_; }
    const TDayGrid& Grid() const { return grid_; }
    // Where the data comes from and how fresh, and a quiet note in its tooltip.
    const QString& Source() const { return source_; }
    const QString& SourceToolTip() const { return sourceToolTip_; }
    // What failed or is missing; empty text: nothing.
    const TStatusLine& Notice() const { return notice_; }
    const TStatusLine& WbgtLine() const { return wbgtLine_; }
    const TDangerLine& Danger() const { return danger_; }
    // The latest hour in one sentence, for assistive technology: the place,
    // the hour, its weather and index with its word, the heat-stress index
    // with its level and any alert. Empty before today's first hour.
    QString LatestSentence() const;
    // The heat-stress column is in the grid only while the index is read (in
    // season, for one of the ministry's points).
    bool WbgtColumnShown() const { return wbgtColumnShown_; }
    // The row to bring into view: the latest hour with today's index and,
    // with room for five rows or more, the next forecast of the heat-stress
    // index up to three hours on; 0 before the first hour.
    int LatestRow(int visibleRows) const;

    // A station's name is a few characters; a settings file may hold anything.
    static QString ShownPointName(const QString& name);
    // Where the grid scrolls so that latestRow is the bottom fully visible row;
    // topRow as it is when latestRow is already in view or there is none.
    static int TopRowShowing(int latestRow, int topRow, int visibleRows);

private:
    TActivity activity_;
    void SetHeader(const QDate& day);
    void ShowStrip();

    TDayGrid grid_;
    // The last answer that showed the days, for the strip's credits and notices.
    TDayReadings shown_;
    QString pointName_;
    QString header_;
    QString source_;
    QString sourceToolTip_;
    TStatusLine notice_;
    TStatusLine wbgtLine_;
    // The heat-stress line as its readings give it, before the heat news.
    TStatusLine wbgtReadLine_;
    QStringList heatLines_;
    QStringList heatDetails_;
    void ShowHeatNews();
    TDangerLine danger_;
    bool wbgtColumnShown_ = false;
    // Says 「読み込み中」 until the place's first answer, or its failure.
    bool loading_ = false;
    // The last read of the days failed: its line stays until one succeeds.
    bool daysFailed_ = false;
    QDateTime lastSuccess_;
};
