/*
 * Makes up hourly weather from hashes and cosine curves and writes it as an HTML page. Noise turns
 * a text into a repeatable number, so no random state is kept and the order of calls does not
 * matter. A day's shared values are worked out first, and each hour then adds the daily curve and
 * its own small jitter. The page function asks for one hour at a time and leaves later hours
 * blank. Changing a hashed text changes the sample data that depends on it.
 */
#include "SamplePage.h"

#include <QCryptographicHash>
#include <QStringList>
#include <cmath>

namespace {

// A stable number in [0, 1) from the given parts.
double Noise(const QString& text) {
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    quint32 value = 0;
    // The first four bytes are read highest first: 80 00 00 00 gives 0.5. The cast to quint8 keeps
    // a negative char from setting the higher bits by sign extension.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(hash[i]);
    // Dividing by 2 to the 32nd keeps even the greatest value below 1.
    return value / 4294967296.0;
}

const char* const kDirections[] = {"北", "北北東", "北東", "東北東", "東", "東南東", "南東", "南南東",
                                   "南", "南南西", "南西", "西南西", "西", "西北西", "北西", "北北西"};

} // namespace

SampleDay SampleDayOf(const QString& station, const QDate& date) {
    const double pi = 3.14159265358979323846;
    SampleDay day;
    day.dateText = date.toString(Qt::ISODate);
    // Warmer in summer (day 200) than in winter; each station and day a little different.
    day.season = -std::cos((date.dayOfYear() - 20) * 2 * pi / 365.0);
    // The station's own part, within 3 degrees, is the same every day; the part hashed with the
    // date, within 1.5, changes daily. At the summer peak the mean lies between 20.5 and 29.5.
    day.mean = 16.0 + 9.0 * day.season + 6.0 * (Noise(station) - 0.5) + 3.0 * (Noise(station + day.dateText) - 0.5);
    day.amplitude = 3.5 + 2.5 * Noise(QStringLiteral("amp") + station);
    return day;
}

// Hours run from 1 to 24. Those before 5 carry on the evening's fall: hour 24 has shape -0.5, and
// hour 1, counted as 25, about -0.67.
SampleHour SampleObservationOn(const SampleDay& day, const QString& station, int hour) {
    const double pi = 3.14159265358979323846;
    // Coolest at 5 o'clock (−1), warmest at 14 o'clock (+1): rising for 9
    // hours, falling for 15.
    const double shape = hour >= 5 && hour <= 14 ? -std::cos(pi * (hour - 5) / 9.0)
                                                 : std::cos(pi * ((hour < 5 ? hour + 24 : hour) - 14) / 15.0);
    const double jitter = 0.6 * (Noise(station + day.dateText + QString::number(hour)) - 0.5);
    const double temperature = std::round((day.mean + day.amplitude * shape + jitter) * 10.0) / 10.0;
    const double humidityBase = 68.0 + 10.0 * day.season;
    // With a base of 78 and an amplitude of 5, humidity is 58 at 14 o'clock and 98 at 5, before
    // the jitter. The clamp keeps it a possible percentage.
    const int humidity =
        std::clamp(int(std::lround(humidityBase - 4.0 * day.amplitude * shape + 8.0 * jitter)), 15, 100);
    return {temperature, humidity};
}

SampleHour SampleObservation(const QString& station, const QDate& date, int hour) {
    return SampleObservationOn(SampleDayOf(station, date), station, hour);
}

QByteArray SamplePage(const QString& station, const QDate& date, int observedUpTo) {
    QStringList lines = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ja\" lang=\"ja\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"),
        QStringLiteral("<title>アメダス %1 %2（サンプル）</title>").arg(station, date.toString(Qt::ISODate)),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<div id=\"main\">"),
        QStringLiteral("\t<table class=\"data2_s\">"),
        QStringLiteral("\t\t<tr>"),
        QStringLiteral("\t\t\t<td class=\"time top_left\">時刻</td>"),
    };
    for (const char* heading : {"気温", "降水量", "風向", "風速", "日照時間", "積雪深", "湿度", "気圧"})
        lines << QStringLiteral("\t\t\t<td class=\"block top bgcolor\">%1</td>").arg(QString::fromUtf8(heading));
    lines << QStringLiteral("\t\t</tr>") << QStringLiteral("\t\t<tr>")
          << QStringLiteral("\t\t\t<td class=\"time left\">時</td>");
    for (const char* unit : {"(℃)", "(mm)", "(16方位)", "(m/s)", "(h)", "(cm)", "(％)", "(hPa)"})
        lines << QStringLiteral("\t\t\t<td class=\"block top\">%1</td>").arg(QString::fromUtf8(unit));
    lines << QStringLiteral("\t\t</tr>");

    for (int hour = 1; hour <= 24; ++hour) {
        lines << QStringLiteral("\t\t<tr>") << QStringLiteral("\t\t\t<td class=\"time left\">%1</td>").arg(hour);
        QStringList values;
        if (hour <= observedUpTo) {
            const SampleHour observation = SampleObservation(station, date, hour);
            // No date is hashed here, so a station has the same wind direction at a given hour
            // every day.
            const int direction = int(Noise(station + QString::number(hour)) * 16) % 16;
            values = {QString::number(observation.temperature, 'f', 1),
                      QStringLiteral("0.0"),
                      QString::fromUtf8(kDirections[direction]),
                      QString::number(1.0 + 4.0 * Noise(station + date.toString() + QString::number(-hour)), 'f', 1),
                      QString::number(hour >= 7 && hour <= 17 ? 1.0 : 0.0, 'f', 1),
                      QStringLiteral("&nbsp;"),
                      QString::number(observation.humidity),
                      QString::number(1012.0 - 3.0 * Noise(date.toString()), 'f', 1)};
        } else {
            // Eight blanks keep the row as wide as the eight headings above.
            values = QStringList(8, QStringLiteral("&nbsp;"));
        }
        for (const QString& value : values)
            lines << QStringLiteral("\t\t\t<td class=\"block middle\">%1</td>").arg(value);
        lines << QStringLiteral("\t\t</tr>");
    }
    lines << QStringLiteral("\t</table>") << QStringLiteral("</div>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
