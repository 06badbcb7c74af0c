#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A file of the heat-stress index service whose content is not what it should be.
class EWbgtFormatError : public Exception {
public:
    using Exception::Exception;
};

// One hour's heat-stress index. Hours count 1 to 24 of a JST day, hour 24
// being 00:00 of the next day, as the grid's rows do.
struct TWbgtValue {
    QDate day;
    int hour = 0;
    float wbgt = 0;
};

// The hour of a JST time given as a date and a whole hour 0..24.
TWbgtValue WbgtHourAt(const QDate& date, int hour);

// The ministry's five levels, 0 (ほぼ安全, below 21) to 4 (危険, 31 and above).
int WbgtLevel(float wbgt);
QString WbgtLevelName(int level);
// The ministry's colour of a level, as 0xRRGGBB.
quint32 WbgtLevelRgb(int level);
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
TWbgtForecast ReadWbgtForecast(const QByteArray& csv, const QString& name);

// est15WG/dl/wbgt_{point}_{YYYYMM}.csv: the month's hourly estimates.
struct TWbgtEstimates {
    QString point;
    // Only the hours with a value, in the file's order.
    std::vector<TWbgtValue> values;
};
TWbgtEstimates ReadWbgtEstimates(const QByteArray& csv, const QString& name);

// The alert flags of one forecast area for the two target days.
struct TWbgtAlertArea {
    enum Flag { None = 0, Issued = 1, SpecialJudged = 2, SpecialIssued = 3, OutsideHours = 9 };
    QString name;
    QString code;
    // For the TargetDate1 and TargetDate2; OutsideHours where the cell is empty.
    int flags[2] = {OutsideHours, OutsideHours};
    // The station numbers of the daily-maximum lists.
    QStringList stations;
};

// alert/dl/{YYYY}/alert_{YYYYMMDD}_{HH}.csv: one nationwide issue.
struct TWbgtAlerts {
    // From the meta lines; the file name's date and hour where they are missing.
    QDateTime issuedAt;
    QDate targetDates[2];
    std::vector<TWbgtAlertArea> areas;

    // The area whose daily-maximum lists name the station; null when none does.
    const TWbgtAlertArea* AreaOfStation(const QString& station) const;
    const TWbgtAlertArea* AreaByCode(const QString& code) const;
};
// issuedAt: the issue the file's name says it is (JST), for the meta lines it lacks.
TWbgtAlerts ReadWbgtAlerts(const QByteArray& csv, const QString& name, const QDateTime& issuedAt);

// The words of an area's flag, empty for none.
QString WbgtAlertText(int flag);
