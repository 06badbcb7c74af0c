#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The heat-stress index service's files for the same model as the sample
// observations: a WBGT worked out from the hour's temperature and humidity,
// a summer sun and a light wind, in the ministry's formats with their
// awkward parts (leading spaces, empty values to come, meta lines).

// The model's WBGT at hour (1..24) of a JST day, to one decimal.
double SampleWbgt(const QString& station, const QDate& date, int hour);

// est15WG/dl/wbgt_{station}_{YYYYMM}.csv: every hour of the month, the
// values up to the latest time; nothing for a month that has not begun.
std::optional<QByteArray> SampleWbgtEstimates(const QString& station, int year, int month, const QDateTime& latest);

// prev15WG/dl/yohou_{station}.csv, made at the latest time's hour: today 03
// to the day after tomorrow 24, empty before the time it was made.
QByteArray SampleWbgtForecast(const QString& station, const QDateTime& latest);

// alert/dl/{YYYY}/alert_{YYYYMMDD}_{HH}.csv for hour 5, 10, 14 or 17 of a JST
// day, once that issue is out at the latest time, in the ministry's format:
// 22 meta lines, the header and the 58 forecast areas. stations maps the
// stations the sample knows to their names; each is in the area its number
// gives, and an area is flagged on a day when one of its stations' model
// reaches 28 (厳重警戒): the sample's summer is milder than a real one, and a
// demo should show an alert on its hot days. The special-alert issues (10, 14)
// flag nothing.
// The forecast area ("370000") flagged 3 (熱中症特別警戒アラート) for both
// days in every issue, for a demo of the strongest alert; none by default.
void SetSampleSpecialAlertArea(const QString& code);

std::optional<QByteArray> SampleWbgtAlerts(const QDate& date, int hour, const QDateTime& latest,
                                           const QMap<QString, QString>& stations);

// Whether a path under the service's base ("prev15WG/dl/yohou_72086.csv") is
// one of the three files, and that file; nothing where the service has none.
bool IsSampleWbgtPath(const QString& path);
std::optional<QByteArray> SampleWbgtFile(const QString& path, const QDateTime& latest,
                                         const QMap<QString, QString>& stations);
