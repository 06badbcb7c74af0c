#pragma once

#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <QString>

// What the window shows, decided here without widgets, so that each rule is
// tested as a table; the window only paints it.

// One status line: its words, the plain text of its tooltip, and its kind,
// which decides its ink and weight.
struct TStatusLine {
    enum class Kind { Information, Alert, Failure };
    QString text;
    QString toolTip;
    Kind kind = Kind::Information;
};

// A JST time as the window says it: "14:50" on the day of now, "7/19 14:50" on another.
QString JstClockText(const QDateTime& time, const QDateTime& now);

// A heat-stress index to one decimal, and with its level: "28.4（厳重警戒）".
QString WbgtText(float wbgt);
QString WbgtWithLevel(float wbgt);

// The heat-stress index's line under the grid: the day's and tomorrow's
// highest and any alert for the area; out of season, when the index is
// published; after a failure, that a file could not be read (which, in the
// tooltip). Empty text: the line is hidden.
TStatusLine WbgtStatusLine(const TWbgtReadings& wbgt, const QDateTime& now);

// The status strip after a refresh that showed the days: the source with its
// credits and how fresh the data is ("出典：気象庁ホームページ　14:50現在"), and
// a notice of what the service lacks or what part failed (empty: none).
struct TSourceStrip {
    QString source;
    TStatusLine notice;
};
TSourceStrip StripAfterRefresh(const TDayReadings& readings, bool wbgtShown);

// After a refresh that showed nothing: what failed and since when, with a
// plain sentence and the technical detail in the tooltip.
TStatusLine FailureLine(const QString& what, const QString& message, const QDateTime& lastSuccess,
                        const QDateTime& now);

// For a station that is not one of the ministry's points, one quiet sentence
// for the source's tooltip; empty otherwise.
QString WbgtSourceNote(const TWbgtReadings& wbgt);
