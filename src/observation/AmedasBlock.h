#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

class TDayHours;

// The temperature and humidity of one hour, both usable (quality code 0 or 1).
// Held as read: the index is rounded from the exact decimal, not from a single.
struct TAmedasHour {
    double Temperature = 0;
    double Humidity = 0;
};

// One station's three-hour block of the agency's observation service
// ("20261216_09.json"): an object whose keys are JST times YYYYMMDDHHmmss and
// whose values hold elements as [value, quality code].
class TAmedasBlock {
public:
    // The block file that holds the key at hour (0..23) of a JST date.
    static QString FileName(const QDate& jstDate, int hour);

    // The keys at whole hours: key → the hour's values, or nothing when the
    // temperature or the humidity is absent, null or of another quality.
    // A block that is not JSON, or not of that shape, is a Failure naming the block.
    static Expected<QHash<QString, std::optional<TAmedasHour>>> Read(const QByteArray& json, const QString& name);

    // Leaves in hours only the keys of the block's own day and three hours
    // (firstHour:00 to firstHour+2:50); returns how many others it dropped.
    static int KeepOwnHours(QHash<QString, std::optional<TAmedasHour>>& hours, const QDate& jstDate, int firstHour);

    // The key of hour h (1..24) of a JST date; hour 24 is 00:00 of the next day.
    static QString HourKey(const QDate& jstDate, int hour);

    // Appends hours 1 to 24 of a JST date to day, from readings gathered from
    // that day's blocks and the next day's first; an hour with no usable
    // reading is not valid.
    static void FillDay(TDayHours& day, const QDate& jstDate,
                        const QHash<QString, std::optional<TAmedasHour>>& readings);
};
