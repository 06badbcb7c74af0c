/*
 * Answers with JSON text for three-hour blocks of ten-minute observations, interpolated from the
 * hourly model behind the sample pages. A caller first fixes the latest time, as now or as a
 * summer day, and passes it with each block. The block function steps through its ten-minute times
 * up to that limit, and each key's values are mixed from the two model hours around it. Nothing is
 * stored, so equal arguments give equal bytes.
 */
#include "SampleAmedas.h"

#include "SamplePage.h"

#include <QStringList>
#include <cmath>

namespace {

const int kJst = 9 * 3600;

// The model's hour 0..24 of a day, hour 0 being the previous day's hour 24.
SampleHour ModelHour(const QString& station, const QDate& date, int hour) {
    return hour == 0 ? SampleObservation(station, date.addDays(-1), 24) : SampleObservation(station, date, hour);
}

QString Element(const QString& value, int quality) {
    return QStringLiteral("[%1, %2]").arg(value).arg(quality);
}

QString KeyValues(const QString& station, const QDateTime& time, bool blemishes) {
    const QDate date = time.date();
    const int hour = time.time().hour();
    const int minute = time.time().minute();
    const SampleHour from = ModelHour(station, date, hour);
    const SampleHour to = ModelHour(station, date, hour + 1);
    // The share weighs the two hours: 20.0 and 21.2 at minute 50 give 21.0. At minute 0 it is 0,
    // so without blemishes the key repeats the hourly page's numbers.
    const double share = minute / 60.0;
    const double temperature = std::round((from.temperature + (to.temperature - from.temperature) * share) * 10) / 10;
    const int humidity = int(std::lround(from.humidity + (to.humidity - from.humidity) * share));

    QString temp = Element(QString::number(temperature, 'f', 1), 0);
    QString humid = Element(QString::number(humidity), 0);
    if (blemishes && minute == 0 && hour == 3)
        temp = QStringLiteral("[null, 6]");
    if (blemishes && minute == 0 && hour == 5)
        humid = Element(QString::number(humidity), 1);
    // toInt drops leading zeros, which JSON numbers may not have: station 44056 gives 44 and 56.
    const QStringList elements = {
        QStringLiteral("\"prefNumber\": %1").arg(station.left(2).toInt()),
        QStringLiteral("\"observationNumber\": %1").arg(station.mid(2).toInt()),
        QStringLiteral("\"temp\": ") + temp,
        QStringLiteral("\"humidity\": ") + humid,
        QStringLiteral("\"precipitation10m\": [0.0, 0]"),
        QStringLiteral("\"wind\": [%1, 0]").arg(1.0 + (hour + minute / 10) % 5 * 0.7, 0, 'f', 1),
    };
    return QStringLiteral("\"%1\": {%2}")
        .arg(time.toString(QStringLiteral("yyyyMMddHHmmss")), elements.join(QStringLiteral(", ")));
}

} // namespace

QDateTime SampleLatestTime(const QDateTime& now) {
    // Converted before the date is taken, as the day may differ: 20:07 UTC becomes 05:00 JST on
    // the next day.
    const QDateTime jst = now.toOffsetFromUtc(kJst);
    const QTime time = jst.time();
    return QDateTime(jst.date(), QTime(time.hour(), time.minute() / 10 * 10), Qt::OffsetFromUTC, kJst);
}

QDateTime SampleSummerTime(const QDateTime& now) {
    const QDateTime latest = SampleLatestTime(now);
    QDateTime summer(QDate(latest.date().year(), 7, 25), latest.time(), Qt::OffsetFromUTC, kJst);
    if (summer > latest)
        summer = summer.addYears(-1);
    return summer;
}

QByteArray SampleLatestTimeText(const QDateTime& latest) {
    return latest.toOffsetFromUtc(kJst).toString(Qt::ISODate).toLatin1();
}

std::optional<QByteArray> SampleAmedasBlock(const QString& station, const QDate& jstDate, int blockHour,
                                            const QDateTime& latest, bool blemishes) {
    const QDateTime start(jstDate, QTime(blockHour, 0), Qt::OffsetFromUTC, kJst);
    // A block that starts exactly at the latest time has one key. At 10:50 the 9 o'clock block has
    // 12 of its 18 keys.
    if (start > latest || (blemishes && blockHour == 12))
        return std::nullopt;
    QStringList keys;
    for (QDateTime time = start; time <= latest && time < start.addSecs(3 * 3600); time = time.addSecs(600))
        keys << KeyValues(station, time, blemishes);
    return (u'{' + keys.join(QStringLiteral(",\n ")) + u'}').toUtf8();
}
