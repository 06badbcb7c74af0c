#include "SampleWbgt.h"

#include "SamplePage.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const int kJst = 9 * 3600;
const double kPi = 3.14159265358979323846;

QDateTime Jst(const QDate& date, int hour) {
    return QDateTime(date, QTime(0, 0), Qt::OffsetFromUTC, kJst).addSecs(hour * 3600);
}

// Sunshine in kW/m², from 5 to 19 o'clock, strongest at noon.
double Sun(int hour) {
    return hour > 5 && hour < 19 ? 0.9 * std::sin(kPi * (hour - 5) / 14.0) : 0.0;
}

double DayMaximum(const QString& station, const QDate& date) {
    double highest = -100;
    for (int hour = 1; hour <= 24; ++hour)
        highest = std::max(highest, SampleWbgt(station, date, hour));
    return highest;
}

// The prefecture's name where the sample knows it.
QString AreaName(const QString& prefix) {
    static const QMap<QString, QString> names = {
        {QStringLiteral("44"), QStringLiteral("東京都")}, {QStringLiteral("46"), QStringLiteral("神奈川県")},
        {QStringLiteral("51"), QStringLiteral("愛知県")}, {QStringLiteral("62"), QStringLiteral("大阪府")},
        {QStringLiteral("72"), QStringLiteral("香川県")}, {QStringLiteral("82"), QStringLiteral("福岡県")},
    };
    return names.value(prefix, QStringLiteral("予報区%1").arg(prefix));
}

} // namespace

double SampleWbgt(const QString& station, const QDate& date, int hour) {
    const SampleHour at = SampleObservation(station, date, hour);
    const double t = at.temperature;
    const double rh = at.humidity;
    const double sun = Sun(hour % 24);
    const double wind = 1.5;
    const double wbgt =
        0.735 * t + 0.0374 * rh + 0.00292 * t * rh + 7.619 * sun - 4.557 * sun * sun - 0.0572 * wind - 4.064;
    return std::round(wbgt * 10) / 10;
}

std::optional<QByteArray> SampleWbgtEstimates(const QString& station, int year, int month, const QDateTime& latest) {
    const QDate first(year, month, 1);
    const QDateTime now = latest.toOffsetFromUtc(kJst);
    if (!first.isValid() || Jst(first, 1) > now)
        return std::nullopt;
    QByteArray csv = "Date,Time," + station.toLatin1() + "\r\n";
    for (QDate day = first; day.month() == month; day = day.addDays(1)) {
        for (int hour = 1; hour <= 24; ++hour) {
            csv +=
                QStringLiteral("%1/%2/%3,%4:00,").arg(day.year()).arg(day.month()).arg(day.day()).arg(hour).toLatin1();
            if (Jst(day, hour) <= now)
                csv += QByteArray::number(SampleWbgt(station, day, hour), 'f', 1);
            csv += "\r\n";
        }
    }
    return csv;
}

QByteArray SampleWbgtForecast(const QString& station, const QDateTime& latest) {
    const QDateTime now = latest.toOffsetFromUtc(kJst);
    const QDateTime madeAt = Jst(now.date(), now.time().hour());
    QByteArray times = ",,";
    QByteArray values = station.toLatin1() + "," + madeAt.toString(QStringLiteral("yyyy/MM/dd HH:mm")).toLatin1() + ",";
    QStringList timeCells;
    QStringList valueCells;
    for (int dayOffset = 0; dayOffset < 3; ++dayOffset) {
        const QDate day = now.date().addDays(dayOffset);
        for (int hour = 3; hour <= 24; hour += 3) {
            timeCells.append(day.toString(QStringLiteral("yyyyMMdd")) +
                             QStringLiteral("%1").arg(hour, 2, 10, QChar(u'0')));
            if (Jst(day, hour) < madeAt) {
                valueCells.append(QString());
                continue;
            }
            // A forecast is a little off the model, more so further ahead.
            const double off = 0.3 * dayOffset + 0.2 * std::sin(hour + dayOffset);
            const int tenths = int(std::lround((SampleWbgt(station, day, hour) + off) * 10));
            valueCells.append(QStringLiteral("%1").arg(tenths, 4));
        }
    }
    times += timeCells.join(u',').toLatin1();
    values += valueCells.join(u',').toLatin1();
    return times + "\r\n" + values + "\r\n";
}

namespace {

const QRegularExpression kForecastPath(QStringLiteral("^prev15WG/dl/yohou_(\\d{5})\\.csv$"));
const QRegularExpression kEstimatesPath(QStringLiteral("^est15WG/dl/wbgt_(\\d{5})_(\\d{4})(\\d{2})\\.csv$"));
const QRegularExpression kAlertPath(QStringLiteral("^alert/dl/\\d{4}/alert_(\\d{8})_(\\d{2})\\.csv$"));

} // namespace

bool IsSampleWbgtPath(const QString& path) {
    return kForecastPath.match(path).hasMatch() || kEstimatesPath.match(path).hasMatch() ||
           kAlertPath.match(path).hasMatch();
}

std::optional<QByteArray> SampleWbgtFile(const QString& path, const QDateTime& latest, const QStringList& stations) {
    if (const QRegularExpressionMatch match = kForecastPath.match(path); match.hasMatch())
        return SampleWbgtForecast(match.captured(1), latest);
    if (const QRegularExpressionMatch match = kEstimatesPath.match(path); match.hasMatch())
        return SampleWbgtEstimates(match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(), latest);
    if (const QRegularExpressionMatch match = kAlertPath.match(path); match.hasMatch())
        return SampleWbgtAlerts(QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd")),
                                match.captured(2).toInt(), latest, stations);
    return std::nullopt;
}

std::optional<QByteArray> SampleWbgtAlerts(const QDate& date, int hour, const QDateTime& latest,
                                           const QStringList& stations) {
    if ((hour != 5 && hour != 17) || !date.isValid() || Jst(date, hour) > latest)
        return std::nullopt;
    const QDate target1 = hour == 5 ? date : date.addDays(1);
    const QDate target2 = target1.addDays(1);
    QMap<QString, QStringList> areas;
    for (const QString& station : stations)
        areas[station.left(2)].append(station);
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")).toUtf8(); };
    QByteArray csv;
    csv += "ReportDate," + day(date) + "\n";
    csv += "ReportTime," + QByteArray::number(hour).rightJustified(2, '0') + ":00\n";
    csv += "TargetDate1," + day(target1) + "\n";
    csv += "TargetDate2," + day(target2) + "\n";
    csv += "Title,熱中症警戒アラート\n";
    csv += "Publisher,環境省・気象庁\n";
    for (int i = 1; i <= 16; ++i)
        csv += "Note" + QByteArray::number(i) + ",\n";
    csv += "府県予報区,府県予報区(英),地方,府県予報区コード,発表日,発表時刻,TargetDate1,TargetDate2,"
           "最高WBGT1,最高WBGT2,最高WBGT3\n";
    for (auto area = areas.cbegin(); area != areas.cend(); ++area) {
        QStringList lists[2];
        int flags[2] = {0, 0};
        for (int target = 0; target < 2; ++target) {
            for (const QString& station : area.value()) {
                const double highest = DayMaximum(station, target == 0 ? target1 : target2);
                lists[target].append(station + u':' + QString::number(highest, 'f', 1));
                if (highest >= 28)
                    flags[target] = 1;
            }
        }
        const QStringList cells = {AreaName(area.key()),
                                   QStringLiteral("Area %1").arg(area.key()),
                                   QString(),
                                   area.key() + QStringLiteral("0000"),
                                   day(date),
                                   QStringLiteral("%1:00").arg(hour, 2, 10, QChar(u'0')),
                                   QString::number(flags[0]),
                                   QString::number(flags[1]),
                                   lists[0].join(u'/'),
                                   lists[1].join(u'/'),
                                   QString()};
        csv += cells.join(u',').toUtf8() + "\n";
    }
    return csv;
}
