/*
 * Parses three kinds of CSV file, the forecasts, the hourly estimates and the alert issues, and
 * turns levels and flags into names, colours and advice. Each reader splits the bytes with Lines
 * and Cells, makes only the cells it needs text or digits, and stops at the first bad value with a
 * Failure, so a caller gets a whole result or none. The split cells may point into the caller's
 * bytes, which must outlive the parsing; what is returned holds its own copies. Hours go through
 * WbgtHourAt, so midnight has a single form.
 */
#include "observation/WbgtFiles.h"

#include "platform/JstClock.h"
#include "platform/Language.h"
#include "platform/NumberText.h"
#include "platform/TextLines.h"

#include <QCoreApplication>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(WbgtFiles)
};
} // namespace

namespace {

// The heat-stress index of any place on earth lies well within this.
constexpr float kLowestWbgt = -40;
constexpr float kHighestWbgt = 60;
// No hour's index moves this far from a neighbouring hour's; a file that says so is damaged.
constexpr float kLargestHourlyStep = 15;
// Texts from the files are shown and logged: a longer one is cut where it is read.
constexpr qsizetype kMaxAreaName = 40;
constexpr qsizetype kMaxMessage = 300;
// The nationwide issue has 58 areas; a file with far more is no issue.
constexpr qsizetype kMaxAreaLines = 200;

Failure Bad(const QString& name, const QString& what) {
    return Failure{QStringLiteral("%1: %2").arg(name, what)};
}

// The file's lines as its bytes, without the byte-order mark, empty lines
// left out; only the cells that are used are made text (an alert issue's
// long lists of stations never are). A file whose last line has no line end
// was cut off in transfer: its last value may be a fragment ("…,17:00,2" of
// "…,17:00,27.4"), so the file is refused.
Expected<std::vector<QByteArrayView>> Lines(const QByteArray& csv, const QString& name) {
    // An empty file passes here and gives no lines; each reader then refuses it in its own words.
    if (!csv.isEmpty() && !csv.endsWith('\n') && !csv.endsWith('\r'))
        return Bad(name, QStringLiteral("the file ends in the middle of a line"));
    QByteArrayView text(csv);
    // Left in place, the mark would be part of the first cell, and the header cell "Date" would
    // not match.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    std::vector<QByteArrayView> lines = SplitLines(text);
    // Line numbers in later messages count the lines left after this, not the blank ones.
    lines.erase(
        std::remove_if(lines.begin(), lines.end(), [](QByteArrayView line) { return line.trimmed().isEmpty(); }),
        lines.end());
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsAscii(QByteArrayView bytes) {
    // The cast matters where char is signed: a byte such as 0xE3 would be negative there and pass
    // as below 0x80.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// One cell as the file holds it: a plain cell's bytes are the file's own,
// trimmed of ASCII spaces; a quoted cell's are unquoted and kept as they are.
struct Cell {
    QByteArray bytes;
    bool quoted = false;
};
// An area line has 11 cells, a meta line 11, an estimates line 3.
using LineCells = QVarLengthArray<Cell, 12>;

// A line's cells, not yet text; a cell in double quotes may hold commas and
// "" for a quote. Only the first maxCells are taken: an area line's long
// lists of stations are not needed.
LineCells Cells(QByteArrayView line, qsizetype maxCells = std::numeric_limits<qsizetype>::max()) {
    LineCells cells;
    const qsizetype size = line.size();
    // Each turn starts at a cell's first byte and stops at its comma or at the line's end. At
    // least one cell comes back, even for an empty line, so callers may read cells[0] unasked.
    // "a,,b" gives three cells with an empty one between, and "a," gives two, the last one empty.
    for (qsizetype start = 0;;) {
        qsizetype at = start;
        // Blanks are skipped only to find an opening quote; a plain cell is cut from start again
        // and trimmed.
        while (at < size && IsBlank(line[at]))
            ++at;
        if (at < size && line[at] == '"') {
            QByteArray quoted;
            for (++at; at < size; ++at) {
                // Inside the quotes a comma is plain text and a doubled quote stands for one: "a
                // ""b"", c" gives the single cell a "b", c.
                if (line[at] != '"') {
                    quoted += line[at];
                } else if (at + 1 < size && line[at + 1] == '"') {
                    quoted += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            // What stands between the closing quote and the comma is kept as part of the cell:
            // "12"3 reads as 123, and a space there stays too.
            for (; at < size && line[at] != ','; ++at)
                quoted += line[at];
            cells.append({quoted, true});
        } else {
            while (at < size && line[at] != ',')
                ++at;
            const QByteArrayView bytes = line.sliced(start, at - start).trimmed();
            // The bytes are not copied: the cell points into the file's buffer and is good only as
            // long as that is.
            cells.append({QByteArray::fromRawData(bytes.data(), bytes.size()), false});
        }
        // Tested after a cell is added, so with maxCells 8 the rest of the line is not even
        // scanned.
        if (at >= size || cells.size() == maxCells)
            return cells;
        start = at + 1;
    }
}

// A cell made text. Bytes of another encoding would be shown as 「���」: a
// cell that is not UTF-8 fails the file. A plain cell loses any other spaces
// (U+3000) too.
Expected<QString> CellText(const Cell& cell, const QString& name) {
    // Most cells are digits, dates and times: ASCII, read as it stands.
    if (IsAscii(cell.bytes))
        return QString::fromLatin1(cell.bytes);
    if (!QByteArrayView(cell.bytes).isValidUtf8())
        return Bad(name, QStringLiteral("the file is not UTF-8 text"));
    const QString text = QString::fromUtf8(cell.bytes);
    return cell.quoted ? text : text.trimmed();
}

// A cell's bytes to read digits from: its own when ASCII, else its text's
// (so that a wide space around digits is dropped as any other space).
Expected<QByteArray> DigitsOf(const Cell& cell, const QString& name) {
    // Nothing here checks for digits: "abc" comes back as it is, and the callers refuse what they
    // cannot read.
    if (IsAscii(cell.bytes))
        return cell.bytes;
    const Expected<QString> text = CellText(cell, name);
    if (!text)
        return Failure{text.Error()};
    return text->toUtf8();
}

// For a message: the start of what a cell holds.
QString Shown(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).left(40);
}

// scale is the factor by which the file's numbers are larger than the index: with 10, "274" is
// read as 27.4; with 1, "27.4" is taken as it stands. An empty cell should be sorted out by the
// caller first, since there it means an hour without a value.
Expected<float> Wbgt(const QString& name, const Cell& cell, long double scale) {
    const Expected<QByteArray> digits = DigitsOf(cell, name);
    if (!digits)
        return Failure{digits.Error()};
    const ParsedNumber number = TextToNumber(QByteArrayView(*digits));
    if (number.status != ParsedNumber::Ok)
        return Bad(name, QStringLiteral("\"%1\" is not a heat-stress index").arg(Shown(*digits)));
    const float wbgt = float(number.value / scale);
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well.
    if (!(wbgt >= kLowestWbgt && wbgt <= kHighestWbgt))
        return Bad(name, QStringLiteral("%1 is no heat-stress index").arg(Shown(*digits)));
    return wbgt;
}

// ASCII digits only, 1 to maxDigits of them; -1 otherwise.
int SmallNumber(QByteArrayView text, qsizetype maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    // No sign is accepted, so -1 cannot be mistaken for a number that was read. The callers allow
    // at most five digits, which an int holds without overflow.
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// "2026072003" (hour 24 allowed) → that hour.
std::optional<TWbgtValue> ForecastHour(QByteArrayView text) {
    // The fixed length must be checked first: the cuts below need all ten characters to be there.
    if (text.size() != 10)
        return std::nullopt;
    const int year = SmallNumber(text.first(4), 4);
    const int month = SmallNumber(text.sliced(4, 2), 2);
    const int dayOfMonth = SmallNumber(text.sliced(6, 2), 2);
    const int hour = SmallNumber(text.sliced(8, 2), 2);
    const QDate date(year, month, dayOfMonth);
    // The year needs its own test, since QDate takes negative years as valid and a year that could
    // not be read is -1. Hour 24 is let through and hour 0 becomes hour 24 of the day before:
    // "2026072100" and "2026072024" are the same hour.
    if (year < 0 || month < 0 || dayOfMonth < 0 || hour < 0 || hour > 24 || !date.isValid())
        return std::nullopt;
    return WbgtHourAt(date, hour);
}

// "2026/8/31" and "21:00" (hour 0 to 24) → that hour. Read by hand: a month's
// file has some 740 lines and is read every hour.
std::optional<TWbgtValue> EstimateHour(QByteArrayView dateText, QByteArrayView timeText) {
    const qsizetype firstSlash = dateText.indexOf('/');
    const qsizetype secondSlash = firstSlash < 0 ? -1 : dateText.indexOf('/', firstSlash + 1);
    // The first slash at position 4 asks for a year of four digits, while month and day may have
    // one or two: "2026/8/31" is cut into 2026, 8 and 31. Only full hours pass, so "21:30" is
    // refused.
    if (secondSlash < 0 || firstSlash != 4 || !timeText.endsWith(":00"))
        return std::nullopt;
    const int year = SmallNumber(dateText.first(firstSlash), 4);
    const int month = SmallNumber(dateText.sliced(firstSlash + 1, secondSlash - firstSlash - 1), 2);
    const int dayOfMonth = SmallNumber(dateText.sliced(secondSlash + 1), 2);
    // Without its last three characters "21:00" leaves "21"; a bare ":00" leaves nothing, which
    // SmallNumber answers with -1.
    const int hour = SmallNumber(timeText.chopped(3), 2);
    const QDate day(year, month, dayOfMonth);
    if (year < 0 || month < 0 || dayOfMonth < 0 || hour < 0 || hour > 24 || !day.isValid())
        return std::nullopt;
    return WbgtHourAt(day, hour);
}

// Tries the formats in turn, so "2026/7/20", "2026-07-20" and "20260720" all give the same day. An
// invalid date says that none fitted, and the caller must test for it.
QDate MetaDate(const QString& text) {
    for (const QString& format :
         {QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return QDate();
}

// Works as MetaDate does: "5:00", "17:00:00" and "1700" are all read. The invalid QTime returned
// at the end differs from midnight, which is a valid time.
QTime MetaTime(const QString& text) {
    for (const QString& format : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("HHmm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

Expected<int> AlertFlag(const QString& name, const Cell& cell) {
    const Expected<QByteArray> digits = DigitsOf(cell, name);
    if (!digits)
        return Failure{digits.Error()};
    // An empty flag cell counts as OutsideHours, not as None, so the two stay apart for the
    // caller.
    if (digits->isEmpty())
        return int(TWbgtAlertArea::OutsideHours);
    const int flag = digits->size() == 1 ? digits->front() - '0' : -1;
    // Only the flags named here pass. Any other value fails the whole file, so that an unknown
    // flag is not taken for one of the known states.
    if (flag != TWbgtAlertArea::None && flag != TWbgtAlertArea::Issued && flag != TWbgtAlertArea::SpecialJudged &&
        flag != TWbgtAlertArea::SpecialIssued && flag != TWbgtAlertArea::OutsideHours)
        return Bad(name, QStringLiteral("\"%1\" is no alert flag").arg(Shown(*digits)));
    return flag;
}

// An hour given twice with another value, anywhere in the file, or a value
// far off that of a neighbouring hour (by time, whatever the lines' order,
// also across an empty hour or two), makes the file suspect. given: each hour
// so far, with its line and value.
struct GivenHour {
    qsizetype line;
    TWbgtValue value;
};
// The limit itself is still compared: 10:00 is checked against 13:00, with two empty hours between
// them, but not against 14:00.
constexpr qint64 kStepCheckedHours = 3;

std::optional<Failure> CheckAgainstNeighbours(std::map<qint64, GivenHour>& given, const TWbgtValue& value,
                                              const QString& name, qsizetype line) {
    const auto hourText = [](const TWbgtValue& hour) {
        return QStringLiteral("%1 %2:00").arg(hour.day.toString(Qt::ISODate)).arg(hour.hour);
    };
    const qint64 count = WbgtHourCount(value);
    // emplace leaves an hour already there untouched, so the first line that gave it stays the one
    // named in messages. The map is sorted by hour count, which makes the entries beside found its
    // neighbours in time.
    const auto [found, added] = given.emplace(count, GivenHour{line, value});
    if (!added) {
        // The same hour with the same value is a harmless repeat and passes.
        if (found->second.value.wbgt == value.wbgt)
            return std::nullopt;
        return Bad(name, QStringLiteral("line %1 (%2) gives the hour again with another value (line %3)")
                             .arg(line)
                             .arg(hourText(value))
                             .arg(found->second.line));
    }
    const auto tooFar = [&](const GivenHour& other, const char* relation) -> std::optional<Failure> {
        // A step of exactly the limit is refused: 30 beside 15 fails the file, 30 beside 15.5 does
        // not.
        if (std::abs(WbgtHourCount(other.value) - count) > kStepCheckedHours ||
            std::abs(value.wbgt - other.value.wbgt) < kLargestHourlyStep)
            return std::nullopt;
        return Bad(name, QStringLiteral("line %1 (%2) is %3 %4 %5 at %6 (line %7)")
                             .arg(line)
                             .arg(hourText(value))
                             .arg(double(value.wbgt))
                             .arg(QLatin1String(relation))
                             .arg(double(other.value.wbgt))
                             .arg(hourText(other.value))
                             .arg(other.line));
    };
    // Comparing with the nearest hour on each side is enough, since every hour goes through this
    // as it is added: one that later lands between two others is checked against both. The test
    // against begin() is needed because std::prev may not be called on the first entry.
    if (found != given.begin())
        if (std::optional<Failure> step = tooFar(std::prev(found)->second, "after"))
            return step;
    if (const auto next = std::next(found); next != given.end())
        return tooFar(next->second, "before");
    return std::nullopt;
}

// "KeyMessage2" with prefix "KeyMessage" and last 3 → 2; 0 for any other key.
int MetaNumber(const QString& key, QLatin1String prefix, int last) {
    // Exactly one character may follow the prefix, so "KeyMessage12" gives 0, as "KeyMessage4"
    // does when last is 3. Numbers start at 1, which leaves 0 free to mean another key.
    if (!key.startsWith(prefix) || key.size() != prefix.size() + 1)
        return 0;
    const int number = key.back().unicode() - u'0';
    return number >= 1 && number <= last ? number : 0;
}

// The ellipsis comes on top of length, so a text that was cut is one character longer than the
// limit.
QString Capped(const QString& text, qsizetype length) {
    return text.size() <= length ? text : text.left(length) + QStringLiteral("…");
}

} // namespace

// Gives midnight one form: hour 0 of 21 July becomes hour 24 of 20 July. Hours made here run from
// 1 to 24, and the caller fills in the value, which starts as 0.
TWbgtValue WbgtHourAt(const QDate& date, int hour) {
    if (hour == 0)
        return {date.addDays(-1), 24, 0};
    return {date, hour, 0};
}

// Puts hours on one running scale, so that a difference is a number of hours even across days:
// hour 24 of a day and hour 1 of the next differ by 1, as 24 and 24 + 1 do.
qint64 WbgtHourCount(const TWbgtValue& value) {
    return value.day.toJulianDay() * 24 + value.hour;
}

int WbgtLevel(float wbgt) {
    // Goes from the highest edge down, so the first edge reached decides; this needs the edges in
    // rising order. A value exactly on an edge belongs to the upper level, and one below all edges
    // is level 0.
    for (int level = int(kWbgtLevelEdges.size()); level > 0; --level)
        if (wbgt >= kWbgtLevelEdges[size_t(level - 1)])
            return level;
    return 0;
}

QString WbgtLevelName(int level) {
    // Built anew on each call, so the names follow the language installed at that moment; a static
    // array would keep the first one.
    const std::array<QString, 5> names = {Text::tr("ほぼ安全"), Text::tr("注意"), Text::tr("警戒"),
                                          Text::tr("厳重警戒"), Text::tr("危険")};
    // A level outside 0 to 4 is drawn to the nearest end instead of making at() throw.
    return names.at(size_t(std::clamp(level, 0, 4)));
}

quint32 WbgtLevelColor(int level) {
    // The ministry's #218cff, #a0d2ff, #faf500, #ff9600 and #ff2800.
    static constexpr std::array<quint32, 5> colours = {0x00FF8C21, 0x00FFD2A0, 0x0000F5FA, 0x000096FF, 0x000028FF};
    // The values are stored as 0x00BBGGRR, the reverse of the web notation: #218cff becomes
    // 0x00FF8C21, with red 0x21 in the lowest byte.
    return colours.at(size_t(std::clamp(level, 0, 4)));
}

QString WbgtLevelAdvice(int level) {
    // The order must match that of WbgtLevelName and WbgtLevelColor, since one level number picks
    // from all three.
    const std::array<QString, 5> advice = {
        Text::tr("熱中症の危険は小さいが、適宜水分・塩分を補給する。"),
        Text::tr("激しい運動や重労働では危険がある。積極的に水分・塩分を補給する。"),
        Text::tr("運動や激しい作業では定期的に十分な休息をとる。"),
        Text::tr("外出時は炎天下を避け、室内では室温の上昇に注意する。激しい運動は中止する。"),
        Text::tr("外出はなるべく避け、涼しい室内に移動する。運動は原則中止する。"),
    };
    return advice.at(size_t(std::clamp(level, 0, 4)));
}

// Uses the first two lines only: the first holds two empty cells and then the forecast times, the
// second the point, the time the forecast was made and then the values. A value belongs to the
// time in the same column, so the third value cell goes with the third time cell.
Expected<TWbgtForecast> ReadWbgtForecast(const QByteArray& csv, const QString& name) {
    const Expected<std::vector<QByteArrayView>> read = Lines(csv, name);
    if (!read)
        return Failure{read.Error()};
    const std::vector<QByteArrayView>& lines = *read;
    if (lines.size() < 2)
        return Bad(name, QStringLiteral("no forecast line"));
    const LineCells times = Cells(lines[0]);
    const LineCells values = Cells(lines[1]);
    if (times.size() < 3 || !times[0].bytes.isEmpty() || !times[1].bytes.isEmpty())
        return Bad(name, QStringLiteral("the first line holds no forecast times"));
    // A second line too short to hold a point becomes a failure here, so the one test below covers
    // it together with a point that cannot be read.
    const Expected<QByteArray> point = values.size() < 2 ? Failure{} : DigitsOf(values[0], name);
    if (!point || point->size() != 5 || SmallNumber(QByteArrayView(*point), 5) < 0)
        return Bad(name, QStringLiteral("the second line names no point"));
    TWbgtForecast forecast;
    // The point stays text, so a leading zero is not lost.
    forecast.point = QString::fromLatin1(*point);
    const Expected<QString> madeText = CellText(values[1], name);
    if (!madeText)
        return Failure{madeText.Error()};
    const QDateTime madeAt = QDateTime::fromString(*madeText, QStringLiteral("yyyy/MM/dd HH:mm"));
    if (!madeAt.isValid())
        return Bad(name, QStringLiteral("\"%1\" is not the time the forecast was made").arg(madeText->left(40)));
    // The parsed text carries no zone and is taken as the computer's local time; only its date and
    // clock time are used, to build the same reading in Japanese time.
    forecast.madeAt = JstDateTime(madeAt.date(), madeAt.time());
    // Fewer values than times are accepted and read as hours without a forecast, but a surplus
    // value has no time to belong to.
    if (values.size() > times.size())
        return Bad(name, QStringLiteral("more values than forecast times"));
    for (qsizetype i = 2; i < times.size(); ++i) {
        const Expected<QByteArray> time = DigitsOf(times[i], name);
        if (!time)
            return Failure{time.Error()};
        // The time is checked before the value is looked at, so a damaged time fails the file even
        // in a column without a value.
        const std::optional<TWbgtValue> hour = ForecastHour(*time);
        if (!hour)
            return Bad(name, QStringLiteral("\"%1\" is not a forecast time").arg(Shown(*time)));
        if (i >= values.size() || values[i].bytes.isEmpty())
            continue; // no forecast for that hour
        TWbgtValue value = *hour;
        const Expected<float> wbgt = Wbgt(name, values[i], 10);
        if (!wbgt)
            return Failure{wbgt.Error()};
        value.wbgt = *wbgt;
        forecast.values.push_back(value);
    }
    return forecast;
}

// Reads one hour from each line after the header and takes the values unscaled. An hour without a
// value is left out of the result, never given as 0, so the list may have gaps.
Expected<TWbgtEstimates> ReadWbgtEstimates(const QByteArray& csv, const QString& name) {
    const Expected<std::vector<QByteArrayView>> read = Lines(csv, name);
    if (!read)
        return Failure{read.Error()};
    const std::vector<QByteArrayView>& lines = *read;
    if (lines.empty())
        return Bad(name, QStringLiteral("the file is empty"));
    const LineCells header = Cells(lines[0]);
    // Compared byte for byte, so a file with another layout, or a page sent in its place, stops
    // here.
    if (header.size() < 3 || header[0].bytes != "Date" || header[1].bytes != "Time")
        return Bad(name, QStringLiteral("the header is not \"Date,Time,point\""));
    TWbgtEstimates estimates;
    const Expected<QString> point = CellText(header[2], name);
    if (!point)
        return Failure{point.Error()};
    // Passed on as the file gives it; whether it is the point that was asked for is not checked
    // here.
    estimates.point = *point;
    std::map<qint64, GivenHour> given;
    for (size_t i = 1; i < lines.size(); ++i) {
        const LineCells cells = Cells(lines[i]);
        // A line with fewer than two cells gives an empty date and time, which EstimateHour
        // refuses, so it ends in the same message as a malformed one.
        const Expected<QByteArray> date = cells.size() >= 2 ? DigitsOf(cells[0], name) : QByteArray();
        const Expected<QByteArray> time = cells.size() >= 2 ? DigitsOf(cells[1], name) : QByteArray();
        if (!date || !time)
            return Failure{date ? time.Error() : date.Error()};
        const std::optional<TWbgtValue> hour = EstimateHour(*date, *time);
        if (!hour)
            return Bad(name, QStringLiteral("line %1 is not \"date,time,value\"").arg(i + 1));
        // Stands after the check of date and time: a damaged line fails the file even when it
        // holds no value.
        if (cells.size() < 3 || cells[2].bytes.isEmpty())
            continue; // an hour still to come
        TWbgtValue value = *hour;
        const Expected<float> wbgt = Wbgt(name, cells[2], 1);
        if (!wbgt)
            return Failure{wbgt.Error()};
        value.wbgt = *wbgt;
        if (std::optional<Failure> suspect = CheckAgainstNeighbours(given, value, name, qsizetype(i) + 1))
            return std::move(*suspect);
        // The values keep the order of the lines, and an hour repeated with the same value is in
        // the list twice.
        estimates.values.push_back(value);
    }
    return estimates;
}

TWbgtAreaKey TWbgtAreaKey::FromText(const QString& text) {
    const QStringList parts = text.trimmed().split(u'/');
    // "12/3" gives number 12 and sub 3, and "12/0" is accepted too, but "12", "0/1" and "12/34"
    // all give the default key. The digit limits are those ReadWbgtAlerts puts on the area lines,
    // so every area read there can be named by a key.
    const int number = parts.size() == 2 ? SmallNumber(parts[0].toLatin1(), 2) : -1;
    const int sub = parts.size() == 2 ? SmallNumber(parts[1].toLatin1(), 1) : -1;
    if (number <= 0 || sub < 0)
        return {};
    return {number, sub};
}

bool TWbgtAlerts::IsReal() const {
    // An issue without a Status line counts as real; one with any text other than 通常 does not.
    return status.isEmpty() || status == QStringLiteral("通常");
}

QString TWbgtAlerts::AdviceFor(int flag) const {
    QStringList lines;
    // The first comment and message go with SpecialIssued and the second pair with Issued, while
    // the third message ends both. Any other flag gets no advice.
    if (flag == TWbgtAlertArea::SpecialIssued)
        lines << briefComments[0] << keyMessages[0];
    else if (flag == TWbgtAlertArea::Issued)
        lines << briefComments[1] << keyMessages[1];
    else
        return QString();
    lines << keyMessages[2];
    // Qt treats null and empty strings as equal, so each part the issue left out is removed and
    // makes no blank line.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

Expected<const TWbgtAlertArea*> TWbgtAlerts::AreaOf(const TWbgtAreaKey& key, const QString& name) const {
    // A key that is not listed gives a null pointer without a failure, so the caller must test for
    // both. The pointer leads into areas and is good only while this object lives and that list is
    // unchanged.
    const TWbgtAlertArea* found = nullptr;
    for (const TWbgtAlertArea& area : areas) {
        if (area.number != key.number || area.sub != key.sub)
            continue;
        // The search goes on after the first match for this reason: with two lines for one area it
        // could not be told whose flags count.
        if (found)
            return Bad(name, QStringLiteral("two area lines (%1, %2) are both area %3/%4")
                                 .arg(found->name, area.name)
                                 .arg(key.number)
                                 .arg(key.sub));
        found = &area;
    }
    return found;
}

// Reads meta lines, then the header starting with 府県予報区, then the area lines, in that order.
// issuedAt is the issue the caller expects: it stands in for a missing ReportDate or ReportTime
// and must agree with the date the file gives.
Expected<TWbgtAlerts> ReadWbgtAlerts(const QByteArray& csv, const QString& name, const QDateTime& issuedAt) {
    const Expected<std::vector<QByteArrayView>> read = Lines(csv, name);
    if (!read)
        return Failure{read.Error()};
    const std::vector<QByteArrayView>& lines = *read;
    TWbgtAlerts alerts;
    QDate reportDate = issuedAt.date();
    QTime reportTime = issuedAt.time();
    size_t line = 0;
    // The meta lines, up to the header of the areas.
    for (; line < lines.size(); ++line) {
        // Two cells are enough here, the key and its value; Cells gives at least one, so cells[0]
        // exists.
        const LineCells cells = Cells(lines[line], 2);
        const Expected<QString> keyText = CellText(cells[0], name);
        if (!keyText)
            return Failure{keyText.Error()};
        const QString& key = *keyText;
        if (key == QStringLiteral("府県予報区"))
            break;
        // Chooses where a date is to be stored, so the three date keys share the parsing and the
        // message below.
        QDate* const date = key == QLatin1String("ReportDate")    ? &reportDate
                            : key == QLatin1String("TargetDate1") ? &alerts.targetDates[0]
                            : key == QLatin1String("TargetDate2") ? &alerts.targetDates[1]
                                                                  : nullptr;
        const bool status = key == QLatin1String("Status");
        const bool time = key == QLatin1String("ReportTime");
        const int message = MetaNumber(key, QLatin1String("KeyMessage"), 3);
        const int comment = MetaNumber(key, QLatin1String("BriefComment"), 2);
        if (!date && !status && !time && !message && !comment)
            continue; // a meta line not used: its value is never made text
        // A key without a value cell is read as an empty value, which fails for a date or time but
        // is accepted for a status or message.
        const Expected<QString> valueText = cells.size() > 1 ? CellText(cells[1], name) : QString();
        if (!valueText)
            return Failure{valueText.Error()};
        const QString& value = *valueText;
        if (date) {
            *date = MetaDate(value);
            if (!date->isValid())
                return Bad(name, QStringLiteral("%1 \"%2\" is not a date").arg(key.left(40), value.left(40)));
        } else if (time) {
            reportTime = MetaTime(value);
            if (!reportTime.isValid())
                return Bad(name, QStringLiteral("ReportTime \"%1\" is not a time").arg(value.left(40)));
        } else if (status) {
            alerts.status = Capped(value, kMaxAreaName);
        } else if (message > 0) {
            alerts.keyMessages[message - 1] = Capped(value, kMaxMessage);
        } else {
            alerts.briefComments[comment - 1] = Capped(value, kMaxMessage);
        }
    }
    if (line == lines.size())
        return Bad(name, QStringLiteral("no header line starting with 府県予報区"));
    // Every issue is for its own day and the next: dates that say otherwise
    // would move a flag to another day.
    if (issuedAt.isValid() && reportDate != issuedAt.date())
        return Bad(name, QStringLiteral("ReportDate %1 is not the issue of %2")
                             .arg(reportDate.toString(Qt::ISODate), issuedAt.date().toString(Qt::ISODate)));
    alerts.issuedAt = JstDateTime(reportDate, reportTime);
    // With a ReportDate of 20 July, TargetDate1 must be 20 July and TargetDate2 21 July; one the
    // file leaves out is filled in with that day.
    for (const int target : {0, 1}) {
        QDate& date = alerts.targetDates[size_t(target)];
        const QDate expected = reportDate.addDays(target);
        if (!date.isValid())
            date = expected;
        else if (date != expected)
            return Bad(name, QStringLiteral("TargetDate%1 %2 is not the issue's day %3")
                                 .arg(target + 1)
                                 .arg(date.toString(Qt::ISODate), expected.toString(Qt::ISODate)));
    }
    const size_t header = line;
    for (++line; line < lines.size(); ++line) {
        // line - header is the number of the area line at hand, so the limit itself still passes
        // and the next line fails the file.
        if (line - header > kMaxAreaLines)
            return Bad(name, QStringLiteral("more than %1 area lines").arg(kMaxAreaLines));
        const LineCells cells = Cells(lines[line], 8);
        if (cells.size() < 8)
            return Bad(name,
                       QStringLiteral("area line %1 has %2 cells, not at least 8").arg(line + 1).arg(cells.size()));
        TWbgtAlertArea area;
        const Expected<QString> areaName = CellText(cells[0], name);
        const Expected<QByteArray> number = DigitsOf(cells[1], name);
        const Expected<QByteArray> sub = DigitsOf(cells[2], name);
        const Expected<QString> code = CellText(cells[3], name);
        // The errors of all four cells are looked at before any of their values is used; a cell
        // that was read has an empty error.
        for (const QString& error : {areaName.Error(), number.Error(), sub.Error(), code.Error()})
            if (!error.isEmpty())
                return Failure{error};
        area.name = Capped(*areaName, kMaxAreaName);
        area.number = SmallNumber(QByteArrayView(*number), 2);
        // An empty sub number means 0, while one that cannot be read is -1 and refused below, so
        // the two are not confused.
        area.sub = sub->isEmpty() ? 0 : SmallNumber(QByteArrayView(*sub), 1);
        if (area.number <= 0 || area.sub < 0)
            return Bad(name, QStringLiteral("area line %1 has no display number and sub number").arg(line + 1));
        area.code = code->left(kMaxAreaName);
        // The flags of the two days are cells 7 and 8.
        for (qsizetype day = 0; day < 2; ++day) {
            const Expected<int> flag = AlertFlag(name, cells[6 + day]);
            if (!flag)
                return Failure{flag.Error()};
            area.flags[size_t(day)] = *flag;
        }
        alerts.areas.push_back(area);
    }
    return alerts;
}

// Changes only the name to be shown, and only in English. A name the table lacks comes back
// exactly as published, its padding included, so an area never ends up without a name.
QString WbgtAreaShownName(const QString& published) {
    if (CurrentLanguage() != TLanguage::English)
        return published;
    // The agency's own English names of its forecast areas (area.json, enName).
    static const QHash<QString, QString> english = {
        {QStringLiteral("宗谷地方"), QStringLiteral("Soya")},
        {QStringLiteral("上川・留萌地方"), QStringLiteral("Kamikawa Rumoi")},
        {QStringLiteral("石狩・空知・後志地方"), QStringLiteral("Ishikari Sorachi Shiribeshi")},
        {QStringLiteral("網走・北見・紋別地方"), QStringLiteral("Abashiri Kitami Mombetsu")},
        {QStringLiteral("釧路・根室地方"), QStringLiteral("Kushiro Nemuro")},
        {QStringLiteral("十勝地方"), QStringLiteral("Tokachi")},
        {QStringLiteral("胆振・日高地方"), QStringLiteral("Iburi Hidaka")},
        {QStringLiteral("渡島・檜山地方"), QStringLiteral("Oshima Hiyama")},
        {QStringLiteral("青森県"), QStringLiteral("Aomori")},
        {QStringLiteral("秋田県"), QStringLiteral("Akita")},
        {QStringLiteral("岩手県"), QStringLiteral("Iwate")},
        {QStringLiteral("宮城県"), QStringLiteral("Miyagi")},
        {QStringLiteral("山形県"), QStringLiteral("Yamagata")},
        {QStringLiteral("福島県"), QStringLiteral("Fukushima")},
        {QStringLiteral("茨城県"), QStringLiteral("Ibaraki")},
        {QStringLiteral("栃木県"), QStringLiteral("Tochigi")},
        {QStringLiteral("群馬県"), QStringLiteral("Gunma")},
        {QStringLiteral("埼玉県"), QStringLiteral("Saitama")},
        {QStringLiteral("東京都"), QStringLiteral("Tokyo")},
        {QStringLiteral("千葉県"), QStringLiteral("Chiba")},
        {QStringLiteral("神奈川県"), QStringLiteral("Kanagawa")},
        {QStringLiteral("長野県"), QStringLiteral("Nagano")},
        {QStringLiteral("山梨県"), QStringLiteral("Yamanashi")},
        {QStringLiteral("静岡県"), QStringLiteral("Shizuoka")},
        {QStringLiteral("愛知県"), QStringLiteral("Aichi")},
        {QStringLiteral("岐阜県"), QStringLiteral("Gifu")},
        {QStringLiteral("三重県"), QStringLiteral("Mie")},
        {QStringLiteral("新潟県"), QStringLiteral("Niigata")},
        {QStringLiteral("富山県"), QStringLiteral("Toyama")},
        {QStringLiteral("石川県"), QStringLiteral("Ishikawa")},
        {QStringLiteral("福井県"), QStringLiteral("Fukui")},
        {QStringLiteral("滋賀県"), QStringLiteral("Shiga")},
        {QStringLiteral("京都府"), QStringLiteral("Kyoto")},
        {QStringLiteral("大阪府"), QStringLiteral("Osaka")},
        {QStringLiteral("兵庫県"), QStringLiteral("Hyogo")},
        {QStringLiteral("奈良県"), QStringLiteral("Nara")},
        {QStringLiteral("和歌山県"), QStringLiteral("Wakayama")},
        {QStringLiteral("岡山県"), QStringLiteral("Okayama")},
        {QStringLiteral("広島県"), QStringLiteral("Hiroshima")},
        {QStringLiteral("島根県"), QStringLiteral("Shimane")},
        {QStringLiteral("鳥取県"), QStringLiteral("Tottori")},
        {QStringLiteral("徳島県"), QStringLiteral("Tokushima")},
        {QStringLiteral("香川県"), QStringLiteral("Kagawa")},
        {QStringLiteral("愛媛県"), QStringLiteral("Ehime")},
        {QStringLiteral("高知県"), QStringLiteral("Kochi")},
        {QStringLiteral("山口県"), QStringLiteral("Yamaguchi")},
        {QStringLiteral("福岡県"), QStringLiteral("Fukuoka")},
        {QStringLiteral("大分県"), QStringLiteral("Oita")},
        {QStringLiteral("長崎県"), QStringLiteral("Nagasaki")},
        {QStringLiteral("佐賀県"), QStringLiteral("Saga")},
        {QStringLiteral("熊本県"), QStringLiteral("Kumamoto")},
        {QStringLiteral("宮崎県"), QStringLiteral("Miyazaki")},
        {QStringLiteral("鹿児島県（奄美地方除く）"), QStringLiteral("Kagoshima (Excluding Amami)")},
        {QStringLiteral("奄美地方"), QStringLiteral("Amami")},
        {QStringLiteral("沖縄本島地方"), QStringLiteral("Okinawa Main Island")},
        {QStringLiteral("大東島地方"), QStringLiteral("Daitojima")},
        {QStringLiteral("宮古島地方"), QStringLiteral("Miyakojima")},
        {QStringLiteral("八重山地方"), QStringLiteral("Yaeyama")},
    };
    // Some issues pad a name with spaces (「 　奄美地方」).
    return english.value(published.trimmed(), published);
}

QString WbgtAlertName(int flag) {
    // Only flags of alerts that were issued have a name; for the others, SpecialJudged among them,
    // the empty text tells the caller that there is nothing to show.
    switch (flag) {
    case TWbgtAlertArea::Issued:
        return Text::tr("熱中症警戒アラート");
    case TWbgtAlertArea::SpecialIssued:
        return Text::tr("熱中症特別警戒アラート");
    default:
        return QString();
    }
}
