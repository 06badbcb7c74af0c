/*
 * Turns a block's JSON into hourly readings and lays them out as a day. Reading checks the shape
 * and keeps whole hours, trimming then removes hours that belong to other blocks, and filling
 * looks up each hour of the day by its key. Reading, trimming and filling share one key format,
 * the 14-digit time, and no state is kept between calls.
 */
#include "observation/AmedasBlock.h"

#include "observation/DayHours.h"
#include "platform/Exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace {

[[noreturn]] void BadBlock(const QString& name, const QString& why) {
    throw EAmedasFormatError(QStringLiteral("Observation block %1: %2").arg(name, why));
}

// Checks the form only, not whether the date exists. QChar::isDigit also accepts digits of other
// scripts, hence the ASCII bound.
bool IsTimeKey(const QString& key) {
    if (key.size() != 14)
        return false;
    for (QChar c : key)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    return true;
}

// The value of an element when it is usable: a finite number with quality 0 or 1.
std::optional<double> Usable(const QJsonObject& values, const QString& element, const QString& name,
                             const QString& key) {
    const auto found = values.constFind(element);
    if (found == values.constEnd())
        return std::nullopt;
    // A wrong shape rejects the whole block, while a null value or another quality code, tested
    // below, only leaves this element without a value.
    if (!found->isArray() || found->toArray().size() < 2 || !found->toArray().at(1).isDouble())
        BadBlock(name, QStringLiteral("%1 of %2 is not [value, quality]").arg(element, key));
    const QJsonArray pair = found->toArray();
    const double quality = pair.at(1).toDouble();
    if (!pair.at(0).isDouble() || (quality != 0 && quality != 1))
        return std::nullopt;
    const double value = pair.at(0).toDouble();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

QString TAmedasBlock::FileName(const QDate& jstDate, int hour) {
    // Integer division rounds down to the block's first hour: 10 / 3 * 3 is 9, giving "_09.json".
    return jstDate.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("_%1.json").arg(hour / 3 * 3, 2, 10, QChar(u'0'));
}

QString TAmedasBlock::HourKey(const QDate& jstDate, int hour) {
    // Hour 24 of 20261216 becomes 20261217000000: the date moves on and 24 % 24 gives 00.
    const QDate date = hour == 24 ? jstDate.addDays(1) : jstDate;
    return date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(hour % 24, 2, 10, QChar(u'0')) +
           QStringLiteral("0000");
}

QHash<QString, std::optional<TAmedasHour>> TAmedasBlock::Read(const QByteArray& json, const QString& name) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        BadBlock(name, QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        BadBlock(name, QStringLiteral("not an object of times"));
    QHash<QString, std::optional<TAmedasHour>> hours;
    const QJsonObject times = document.object();
    for (auto it = times.constBegin(); it != times.constEnd(); ++it) {
        const QString key = it.key();
        if (!IsTimeKey(key))
            BadBlock(name, QStringLiteral("\"%1\" is not a time").arg(key.left(40)));
        if (!it->isObject())
            BadBlock(name, QStringLiteral("the values of %1 are not an object").arg(key));
        // Comes after the shape checks, so a malformed ten-minute entry still rejects the block,
        // though its elements are not looked at.
        if (!key.endsWith(QStringLiteral("0000")))
            continue; // only whole hours are hourly values
        const QJsonObject values = it->toObject();
        const std::optional<double> temperature = Usable(values, QStringLiteral("temp"), name, key);
        const std::optional<double> humidity = Usable(values, QStringLiteral("humidity"), name, key);
        // Both values are needed; otherwise the key stays in the result with nothing under it.
        if (temperature && humidity)
            hours.insert(key, TAmedasHour{float(*temperature), float(*humidity)});
        else
            hours.insert(key, std::nullopt);
    }
    return hours;
}

int TAmedasBlock::KeepOwnHours(QHash<QString, std::optional<TAmedasHour>>& hours, const QDate& jstDate, int firstHour) {
    const QString day = jstDate.toString(QStringLiteral("yyyyMMdd"));
    int dropped = 0;
    for (auto it = hours.begin(); it != hours.end();) {
        const int hour = it.key().mid(8, 2).toInt();
        // With firstHour 9, hours 9, 10 and 11 stay and 12 goes. The next day's 00:00 fails the
        // date test, since it belongs to that day's first block.
        const bool own = it.key().startsWith(day) && hour >= firstHour && hour < firstHour + 3;
        if (own) {
            ++it;
        } else {
            // erase returns the following entry, so only the branch that keeps an entry advances
            // the iterator.
            it = hours.erase(it);
            ++dropped;
        }
    }
    return dropped;
}

void TAmedasBlock::FillDay(TDayHours& day, const QDate& jstDate,
                           const QHash<QString, std::optional<TAmedasHour>>& readings) {
    for (int hour = 1; hour <= 24; ++hour) {
        // A key that is absent yields an empty optional, the same as an hour stored as unusable,
        // so all 24 hours are added, in order, whatever was read.
        const std::optional<TAmedasHour> reading = readings.value(HourKey(jstDate, hour));
        day.AddReading(hour, reading ? std::optional<float>(reading->Temperature) : std::nullopt,
                       reading ? std::optional<float>(reading->Humidity) : std::nullopt);
    }
}
