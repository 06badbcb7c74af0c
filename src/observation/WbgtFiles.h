#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One hour's heat-stress index. Hours count 1 to 24 of a JST day, hour 24
// being 00:00 of the next day, as the grid's rows do.
struct TWbgtValue {
    QDate day;
    int hour = 0;
    float wbgt = 0;
};

// The hour of a JST time given as a date and a whole hour 0..24.
TWbgtValue WbgtHourAt(const QDate& date, int hour);

// The hours of any days as one count, to compare and step across midnight.
qint64 WbgtHourCount(const TWbgtValue& value);

// Where levels 1 to 4 (注意 … 危険) begin: level l from kWbgtLevelEdges[l - 1].
constexpr std::array<float, 4> kWbgtLevelEdges = {21, 25, 28, 31};
// The ministry's five levels, 0 (ほぼ安全, below 21) to 4 (危険, 31 and above).
int WbgtLevel(float wbgt);
QString WbgtLevelName(int level);
// The ministry's colour of a level, 0x00BBGGRR as every colour of the program.
quint32 WbgtLevelColor(int level);
// What the ministry advises at a level, for the legend.
QString WbgtLevelAdvice(int level);

// prev15WG/dl/yohou_{point}.csv: the forecast every three hours.
struct TWbgtForecast {
    QString point;
    // When the forecast was made (JST).
    QDateTime madeAt;
    // Only the hours with a value, in the file's order.
    std::vector<TWbgtValue> values;
};
// Each reader gives a file that is not what it should be as a Failure
// beginning with the file's name.
Expected<TWbgtForecast> ReadWbgtForecast(const QByteArray& csv, const QString& name);

// est15WG/dl/wbgt_{point}_{YYYYMM}.csv: the month's hourly estimates.
struct TWbgtEstimates {
    QString point;
    // Only the hours with a value, in the file's order.
    std::vector<TWbgtValue> values;
};
Expected<TWbgtEstimates> ReadWbgtEstimates(const QByteArray& csv, const QString& name);

// The alert flags of one forecast area for the two target days.
struct TWbgtAlertArea {
    enum Flag { None = 0, Issued = 1, SpecialJudged = 2, SpecialIssued = 3, OutsideHours = 9 };
    // As the file names it: 東京都, 奄美地方.
    QString name;
    // The agency's two-digit 都府県・振興局 number and the sub number that splits one (鹿児島).
    int number = 0;
    int sub = 0;
    QString code;
    // For the TargetDate1 and TargetDate2; OutsideHours where the cell is empty.
    int flags[2] = {OutsideHours, OutsideHours};
};

// A station's alert area as the catalogue gives it: "44/0", "88/2".
struct TWbgtAreaKey {
    int number = 0;
    int sub = 0;
    bool Valid() const { return number > 0; }
    static TWbgtAreaKey FromText(const QString& text);
};

// alert/dl/{YYYY}/alert_{YYYYMMDD}_{HH}.csv: one nationwide issue.
struct TWbgtAlerts {
    // From the meta lines; the file name's date and hour where they are missing.
    QDateTime issuedAt;
    QDate targetDates[2];
    // 通常 for a real issue; 訓練 (drill) and 試験 (test) are not alerts. Empty when the file has no Status line.
    QString status;
    // The words: BriefComment1 and KeyMessage1 speak to the areas under
    // a special alert, BriefComment2 and KeyMessage2 to the areas under an
    // alert, KeyMessage3 to both.
    QString briefComments[2];
    QString keyMessages[3];
    std::vector<TWbgtAlertArea> areas;

    bool IsReal() const;
    // What the issue says to an area under the flag, a line each; empty for none.
    QString AdviceFor(int flag) const;
    // The area line of a station's area; null when the issue has none. Two
    // lines that claim the same area, which no true issue has, are a Failure.
    Expected<const TWbgtAlertArea*> AreaOf(const TWbgtAreaKey& key, const QString& name) const;
};
// issuedAt: the issue the file's name says it is (JST), for the meta lines it
// lacks; a ReportDate more than a day away from it is refused.
Expected<TWbgtAlerts> ReadWbgtAlerts(const QByteArray& csv, const QString& name, const QDateTime& issuedAt);

// The alert an area flag stands for (「熱中症警戒アラート」, 「熱中症特別警戒アラート」); empty
// for a flag that issues none.
QString WbgtAlertName(int flag);
// An alert area as the window and notifications name it: as the alert file
// publishes it (香川県), and in English by the agency's English name (Kagawa).
QString WbgtAreaShownName(const QString& published);
