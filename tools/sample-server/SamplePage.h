#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// One hour's made-up observation.
struct SampleHour {
    double temperature;
    int humidity;
};

// The deterministic model of a station's day: cool mornings, warm afternoons,
// humidity moving the other way. The same station, date and hour always give
// the same values.
SampleHour SampleObservation(const QString& station, const QDate& date, int hour);

// What the model's hours of one station's day share, worked out once for a
// whole day's hours (each hour then costs one hash, not four).
struct SampleDay {
    QString dateText;
    double season;
    double mean;
    double amplitude;
};
SampleDay SampleDayOf(const QString& station, const QDate& date);
SampleHour SampleObservationOn(const SampleDay& day, const QString& station, int hour);

// An hourly-observation page shaped like the agency's: the heading row (時刻,
// 気温, 降水量, 風向, 風速, 日照時間, 積雪深, 湿度, 気圧), the units row, 24 hour
// rows, every cell on its own tab-indented line, CR LF line ends. Hours after
// observedUpTo hold no numbers.
QByteArray SamplePage(const QString& station, const QDate& date, int observedUpTo);
