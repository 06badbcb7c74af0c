#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The observation service's files for the same model as the sample pages:
// the key at hour h (1..23) of a JST day holds that day's hour h, the key at
// 00:00 the previous day's hour 24.

// The newest observation time: the given moment in JST, down to 10 minutes.
QDateTime SampleLatestTime(const QDateTime& now);

// A hot day of summer for a demo: the last 25 July, at the moment's JST time
// of day, that is not ahead of the moment (last year's before 25 July), down
// to 10 minutes.
QDateTime SampleSummerTime(const QDateTime& now);

// "2026-12-16T10:50:00+09:00".
QByteArray SampleLatestTimeText(const QDateTime& latest);

// Block blockHour (0, 3, …, 21) of a station's JST day, with the keys up to
// the latest time; nothing for a block that has not begun. With blemishes:
// 03:00 holds a missing temperature ([null, 6]), 05:00 a quasi-normal
// humidity (aqc 1), and the 12 o'clock block of every day is missing.
std::optional<QByteArray> SampleAmedasBlock(const QString& station, const QDate& jstDate, int blockHour,
                                            const QDateTime& latest, bool blemishes);
