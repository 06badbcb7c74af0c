/*
 * Serves three kinds of CSV file of heat index values worked out from the sample weather model: a
 * month of estimates, a three-day forecast and the alert issues. SampleWbgtFile picks the builder
 * from the path and passes on the latest time, which decides what already exists. Estimates and
 * forecasts are worked out on each request. Alerts need every listed station's daily maximum, so
 * both the maxima and the finished issues are kept in maps behind mutexes. The special alert area
 * is shared state that the alert builder reads and the issue cache compares.
 */
#include "SampleWbgt.h"

#include "SamplePage.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

const int kJst = 9 * 3600;
const double kPi = 3.14159265358979323846;

// Adding seconds to midnight lets hour 24 become 00:00 of the next day; QTime(24, 0) would be
// invalid.
QDateTime Jst(const QDate& date, int hour) {
    return QDateTime(date, QTime(0, 0), Qt::OffsetFromUTC, kJst).addSecs(hour * 3600);
}

// Sunshine in kW/m², from 5 to 19 o'clock, strongest at noon.
double Sun(int hour) {
    return hour > 5 && hour < 19 ? 0.9 * std::sin(kPi * (hour - 5) / 14.0) : 0.0;
}

// The hour only sets the sunshine; the temperature and humidity must already be that hour's. 30
// degrees and 60 % give 28.6 at noon (sun 0.9) and 25.4 at night (sun 0).
double WbgtOf(const SampleHour& at, int hour) {
    const double t = at.temperature;
    const double rh = at.humidity;
    const double sun = Sun(hour % 24);
    const double wind = 1.5;
    const double wbgt =
        0.735 * t + 0.0374 * rh + 0.00292 * t * rh + 7.619 * sun - 4.557 * sun * sun - 0.0572 * wind - 4.064;
    return std::round(wbgt * 10) / 10;
}

double ComputedDayMaximum(const QString& station, const QDate& date) {
    // The day's shared values are worked out once, outside the loop, so each of the 24 hours costs
    // one hash.
    const SampleDay day = SampleDayOf(station, date);
    double highest = -100;
    for (int hour = 1; hour <= 24; ++hour)
        highest = std::max(highest, WbgtOf(SampleObservationOn(day, station, hour), hour));
    return highest;
}

// Every alert issue of a date, and the next date's, asks for the same maxima.
double DayMaximum(const QString& station, const QDate& date) {
    static std::mutex mutex;
    static QHash<QString, double> known;
    const QString key = station + date.toString(Qt::ISODate);
    {
        const std::lock_guard lock(mutex);
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
    }
    // Worked out without the lock, so a slow day does not hold up other stations. Two threads may
    // both do the work, but the model gives them the same number, and the second insert changes
    // nothing.
    const double highest = ComputedDayMaximum(station, date);
    const std::lock_guard lock(mutex);
    known.insert(key, highest);
    return highest;
}

// The alert file's 58 forecast areas: display number, sub number, name as the
// ministry writes it, area code, prefecture and its JIS code.
struct AlertArea {
    int number;
    // 0 unless areas share a display number, as the two numbered 88 do.
    int sub;
    const char* name;
    // Text, because the leading zeros belong to the code.
    const char* code;
    const char* prefecture;
    int prefectureCode;
};
// The rows are written to the file in this order. Number and sub together must be unique and agree
// with SampleAreaOf, as that pair is how an area finds its stations.
const AlertArea kAlertAreas[] = {
    {11, 0, "宗谷地方", "011000", "北海道", 1},
    {12, 0, "上川・留萌地方", "012000", "北海道", 1},
    {14, 0, "石狩・空知・後志地方", "016000", "北海道", 1},
    {17, 0, "網走・北見・紋別地方", "013000", "北海道", 1},
    {18, 0, "釧路・根室地方", "014100", "北海道", 1},
    {20, 0, "十勝地方", "014030", "北海道", 1},
    {21, 0, "胆振・日高地方", "015000", "北海道", 1},
    {23, 0, "渡島・檜山地方", "017000", "北海道", 1},
    {31, 0, "青森県", "020000", "青森", 2},
    {32, 0, "秋田県", "050000", "秋田", 5},
    {33, 0, "岩手県", "030000", "岩手", 3},
    {34, 0, "宮城県", "040000", "宮城", 4},
    {35, 0, "山形県", "060000", "山形", 6},
    {36, 0, "福島県", "070000", "福島", 7},
    {40, 0, "茨城県", "080000", "茨城", 8},
    {41, 0, "栃木県", "090000", "栃木", 9},
    {42, 0, "群馬県", "100000", "群馬", 10},
    {43, 0, "埼玉県", "110000", "埼玉", 11},
    {44, 0, "東京都", "130000", "東京", 13},
    {45, 0, "千葉県", "120000", "千葉", 12},
    {46, 0, "神奈川県", "140000", "神奈川", 14},
    {48, 0, "長野県", "200000", "長野", 20},
    {49, 0, "山梨県", "190000", "山梨", 19},
    {50, 0, "静岡県", "220000", "静岡", 22},
    {51, 0, "愛知県", "230000", "愛知", 23},
    {52, 0, "岐阜県", "210000", "岐阜", 21},
    {53, 0, "三重県", "240000", "三重", 24},
    {54, 0, "新潟県", "150000", "新潟", 15},
    {55, 0, "富山県", "160000", "富山", 16},
    {56, 0, "石川県", "170000", "石川", 17},
    {57, 0, "福井県", "180000", "福井", 18},
    {60, 0, "滋賀県", "250000", "滋賀", 25},
    {61, 0, "京都府", "260000", "京都", 26},
    {62, 0, "大阪府", "270000", "大阪", 27},
    {63, 0, "兵庫県", "280000", "兵庫", 28},
    {64, 0, "奈良県", "290000", "奈良", 29},
    {65, 0, "和歌山県", "300000", "和歌山", 30},
    {66, 0, "岡山県", "330000", "岡山", 33},
    {67, 0, "広島県", "340000", "広島", 34},
    {68, 0, "島根県", "320000", "島根", 32},
    {69, 0, "鳥取県", "310000", "鳥取", 31},
    {71, 0, "徳島県", "360000", "徳島", 36},
    {72, 0, "香川県", "370000", "香川", 37},
    {73, 0, "愛媛県", "380000", "愛媛", 38},
    {74, 0, "高知県", "390000", "高知", 39},
    {81, 0, "山口県", "350000", "山口", 35},
    {82, 0, "福岡県", "400000", "福岡", 40},
    {83, 0, "大分県", "440000", "大分", 44},
    {84, 0, "長崎県", "420000", "長崎", 42},
    {85, 0, "佐賀県", "410000", "佐賀", 41},
    {86, 0, "熊本県", "430000", "熊本", 43},
    {87, 0, "宮崎県", "450000", "宮崎", 45},
    {88, 1, "鹿児島県（奄美地方除く）", "460040", "鹿児島", 46},
    {88, 2, "奄美地方", "460100", "鹿児島", 46},
    {91, 0, "沖縄本島地方", "471000", "沖縄", 47},
    {92, 0, "大東島地方", "472000", "沖縄", 47},
    {93, 0, "宮古島地方", "473000", "沖縄", 47},
    {94, 0, "八重山地方", "474000", "沖縄", 47},
};

// The sample's area of a station: its number's first two digits, merged as
// Hokkaido's alert areas merge them; 鹿児島 is the mainland (the sample knows no addresses).
std::pair<int, int> SampleAreaOf(const QString& station) {
    // Only prefixes that differ from their area's number are listed: 16 becomes 14, while 44 stays
    // 44. A prefix that leads to no table row leaves its station out of the alert file. No station
    // gets sub 2, so that area's lists stay empty.
    static const QMap<int, int> merged = {{13, 12}, {15, 14}, {16, 14}, {19, 18}, {22, 21}, {24, 23}};
    const int prefix = station.left(2).toInt();
    const int number = merged.value(prefix, prefix);
    return {number, number == 88 ? 1 : 0};
}

} // namespace

double SampleWbgt(const QString& station, const QDate& date, int hour) {
    return WbgtOf(SampleObservation(station, date, hour), hour);
}

std::optional<QByteArray> SampleWbgtEstimates(const QString& station, int year, int month, const QDateTime& latest) {
    const QDate first(year, month, 1);
    const QDateTime now = latest.toOffsetFromUtc(kJst);
    // The validity test comes first, so a month such as 13 ends here. A month exists from 01:00 on
    // its first day, the time of its first value.
    if (!first.isValid() || Jst(first, 1) > now)
        return std::nullopt;
    QByteArray csv = "Date,Time," + station.toLatin1() + "\n";
    for (QDate day = first; day.month() == month; day = day.addDays(1)) {
        for (int hour = 1; hour <= 24; ++hour) {
            csv +=
                QStringLiteral("%1/%2/%3,%4:00,").arg(day.year()).arg(day.month()).arg(day.day()).arg(hour).toLatin1();
            // Hours still to come keep their row with an empty value, so a month's file always has
            // all its rows. At 10:50 the 10:00 row is filled and the 11:00 row ends at its comma.
            if (Jst(day, hour) <= now)
                csv += QByteArray::number(SampleWbgt(station, day, hour), 'f', 1);
            csv += "\n";
        }
    }
    return csv;
}

QByteArray SampleWbgtForecast(const QString& station, const QDateTime& latest) {
    const QDateTime now = latest.toOffsetFromUtc(kJst);
    // Cut down to the whole hour, so requests within the same hour give the same file.
    const QDateTime madeAt = Jst(now.date(), now.time().hour());
    // The two empty cells stand above the station and the time of making, so that each time heads
    // its own value.
    QByteArray times = ",,";
    QByteArray values = station.toLatin1() + "," + madeAt.toString(QStringLiteral("yyyy/MM/dd HH:mm")).toLatin1() + ",";
    QStringList timeCells;
    QStringList valueCells;
    for (int dayOffset = 0; dayOffset < 3; ++dayOffset) {
        const QDate day = now.date().addDays(dayOffset);
        for (int hour = 3; hour <= 24; hour += 3) {
            timeCells.append(day.toString(QStringLiteral("yyyyMMdd")) +
                             QStringLiteral("%1").arg(hour, 2, 10, QChar(u'0')));
            // Past slots stay as empty cells to keep the 24 columns in place. Made at 10:00, the
            // file has its first value at 12; a slot equal to the time of making is filled.
            if (Jst(day, hour) < madeAt) {
                valueCells.append(QString());
                continue;
            }
            // A forecast is a little off the model, more so further ahead.
            const double off = 0.3 * dayOffset + 0.2 * std::sin(hour + dayOffset);
            // Values are written in tenths, padded with spaces to four characters: 28.6 becomes "
            // 286".
            const int tenths = int(std::lround((SampleWbgt(station, day, hour) + off) * 10));
            valueCells.append(QStringLiteral("%1").arg(tenths, 4));
        }
    }
    times += timeCells.join(u',').toLatin1();
    values += valueCells.join(u',').toLatin1();
    return times + "\n" + values + "\n";
}

namespace {

// The captures are read by position in SampleWbgtFile: the station here, then station, year and
// month, then date and hour. The alert path's year folder is matched but not captured or compared
// with the date.
const QRegularExpression kForecastPath(QStringLiteral("^prev15WG/dl/yohou_(\\d{5})\\.csv$"));
const QRegularExpression kEstimatesPath(QStringLiteral("^est15WG/dl/wbgt_(\\d{5})_(\\d{4})(\\d{2})\\.csv$"));
const QRegularExpression kAlertPath(QStringLiteral("^alert/dl/\\d{4}/alert_(\\d{8})_(\\d{2})\\.csv$"));

} // namespace

// Tests the form of the path only. SampleWbgtFile may still return nothing for a path accepted
// here, such as an alert issue at hour 11.
bool IsSampleWbgtPath(const QString& path) {
    return kForecastPath.match(path).hasMatch() || kEstimatesPath.match(path).hasMatch() ||
           kAlertPath.match(path).hasMatch();
}

std::optional<QByteArray> SampleWbgtFile(const QString& path, const QDateTime& latest,
                                         const QMap<QString, QString>& stations) {
    // Each pattern begins with a different folder, so at most one matches and the order of the
    // tests does not matter.
    if (const QRegularExpressionMatch match = kForecastPath.match(path); match.hasMatch())
        return SampleWbgtForecast(match.captured(1), latest);
    if (const QRegularExpressionMatch match = kEstimatesPath.match(path); match.hasMatch())
        return SampleWbgtEstimates(match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(), latest);
    if (const QRegularExpressionMatch match = kAlertPath.match(path); match.hasMatch())
        return SampleWbgtAlerts(QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd")),
                                match.captured(2).toInt(), latest, stations);
    return std::nullopt;
}

namespace {
QString specialAlertArea;
}

// Takes an area code as written in the table, such as 130000; an empty one marks no area. Issues
// already built for another area are rebuilt when next asked for.
void SetSampleSpecialAlertArea(const QString& code) {
    specialAlertArea = code;
}

namespace {

QByteArray BuiltAlerts(const QDate& date, int hour, const QMap<QString, QString>& stations) {
    // Both days are counted from the issue date, whatever the issue hour.
    const QDate target1 = date;
    const QDate target2 = date.addDays(1);
    // Grouped once, so that the loop over the areas need not search all stations. The map's order
    // also leaves each group sorted by station number.
    QMap<std::pair<int, int>, QStringList> members;
    for (auto station = stations.cbegin(); station != stations.cend(); ++station)
        members[SampleAreaOf(station.key())].append(station.key());
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };
    // The meta lines, each padded to the area lines' eleven cells.
    const QStringList meta = {
        QStringLiteral("Title,熱中症特別警戒情報・熱中症警戒情報"),
        QStringLiteral("Encoding,UTF-8"),
        QStringLiteral("TimeZone,+09:00"),
        QStringLiteral("CreateDate,") + day(date),
        QStringLiteral("CreateTime,%1:30:00").arg(hour - 1, 2, 10, QChar(u'0')),
        QStringLiteral("PublishingOffice,環境省"),
        QStringLiteral("ReportDate,") + day(date),
        QStringLiteral("ReportTime,%1:00:00").arg(hour, 2, 10, QChar(u'0')),
        QStringLiteral("TargetDate1,") + day(target1),
        QStringLiteral("TargetTime1,%1:00:00").arg(hour, 2, 10, QChar(u'0')),
        QStringLiteral("DurationTime1,24:00:00"),
        QStringLiteral("TargetDate2,") + day(target2),
        QStringLiteral("TargetTime2,00:00:00"),
        QStringLiteral("DurationTime2,24:00:00"),
        QStringLiteral("BriefComment1,"),
        QStringLiteral("BriefComment2,熱中症の危険性が極めて高くなると予測されます。"),
        QStringLiteral("KeyMessage1,外出はなるべく避け、エアコン等を使用して室内を涼しく保ちましょう。"),
        QStringLiteral("KeyMessage2,こまめに水分・塩分を補給しましょう。"),
        QStringLiteral("KeyMessage3,"),
        QStringLiteral("FlagExplanation,発表なし:0、熱中症警戒情報発表:1、熱中症特別警戒情報判定:2、"
                       "熱中症特別警戒情報発表:3、発表時間外:9"),
        QStringLiteral("Status,通常"),
        QStringLiteral("InternalFlag,0000000000"),
    };
    QByteArray csv;
    // A line with one comma has two cells and gets nine more commas. An ASCII comma inside a text
    // would count as another cell; the Japanese 、 does not.
    for (const QString& line : meta)
        csv += (line + QString(11 - line.count(u',') - 1, u',')).toUtf8() + "\n";
    csv += "府県予報区,都府県・振興局表示番号,都府県・振興局表示番号サブ,府県予報区等コード,都道府県名,都道府県コード,"
           "TargetDate1フラグ,TargetDate2フラグ,日最高WBGT（10:00）,日最高WBGT（17:00）,日最高WBGT（5:00）\n";
    for (const AlertArea& area : kAlertAreas) {
        // Every station of the area is judged; the lists name, as the
        // ministry's do, only the judging stations: the area's two hottest.
        int flags[2] = {0, 0};
        std::vector<std::pair<double, QString>> hottest;
        for (const QString& station : members.value({area.number, area.sub})) {
            const double highest[2] = {DayMaximum(station, target1), DayMaximum(station, target2)};
            // The flag compares the value with its decimal, while the list below rounds it: 27.6
            // is listed as 28 but sets no flag.
            for (int target = 0; target < 2; ++target)
                if (highest[target] >= 28)
                    flags[target] = 1;
            const QString name = stations.value(station).isEmpty() ? station : stations.value(station);
            hottest.emplace_back(highest[0], name);
        }
        constexpr size_t kJudging = 2;
        // The stable sort leaves equal maxima in station order, so the choice does not vary. From
        // 31.2, 29.8 and 30.4 the list names the stations with 31 and 30.
        std::stable_sort(hottest.begin(), hottest.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList list;
        for (size_t i = 0; i < std::min(kJudging, hottest.size()); ++i)
            list.append(hottest[i].second + u':' + QString::number(std::lround(hottest[i].first)));
        // The special-alert issues flag nothing in the sample.
        if (hour == 10 || hour == 14)
            flags[0] = flags[1] = 0;
        // Comes after the reset above, so the chosen area keeps its 3 in the 10 and 14 o'clock
        // issues too, even with no stations.
        if (!specialAlertArea.isEmpty() && QString::fromLatin1(area.code) == specialAlertArea)
            flags[0] = flags[1] = 3;
        const QString lists = list.join(u'/');
        // The cells must follow the order of the heading row; the three list columns repeat the
        // same text.
        const QStringList cells = {QString::fromUtf8(area.name),
                                   QStringLiteral("%1").arg(area.number, 2, 10, QChar(u'0')),
                                   QString::number(area.sub),
                                   QString::fromLatin1(area.code),
                                   QString::fromUtf8(area.prefecture),
                                   QStringLiteral("%1").arg(area.prefectureCode, 2, 10, QChar(u'0')),
                                   QString::number(flags[0]),
                                   QString::number(flags[1]),
                                   lists,
                                   lists,
                                   lists};
        csv += cells.join(u',').toUtf8() + "\n";
    }
    return csv;
}

// One issue is the same file for every request: built once for its stations
// and special area.
struct BuiltIssue {
    // The stations and special area that the csv was built from; a cached issue is used only while
    // both still match.
    QMap<QString, QString> stations;
    QString specialArea;
    QByteArray csv;
};

} // namespace

std::optional<QByteArray> SampleWbgtAlerts(const QDate& date, int hour, const QDateTime& latest,
                                           const QMap<QString, QString>& stations) {
    // An issue exists from its own hour on: the 17 o'clock one is absent at 16:59 and present at
    // 17:00.
    if ((hour != 5 && hour != 10 && hour != 14 && hour != 17) || !date.isValid() || Jst(date, hour) > latest)
        return std::nullopt;
    static std::mutex mutex;
    static QHash<QString, BuiltIssue> built;
    // Stations are not part of the key, so a request with others replaces the issue instead of
    // adding a second one.
    const QString key = date.toString(Qt::ISODate) + QString::number(hour);
    {
        const std::lock_guard lock(mutex);
        const auto found = built.constFind(key);
        if (found != built.cend() && found->specialArea == specialAlertArea && found->stations == stations)
            return found->csv;
    }
    // Built before the lock is taken, so requests for finished issues need not wait for it.
    BuiltIssue issue{stations, specialAlertArea, BuiltAlerts(date, hour, stations)};
    const std::lock_guard lock(mutex);
    // The csv is read from the stored entry, as issue has been moved from. It is copied into the
    // result before the lock is released, so a later insert cannot disturb it.
    return built.insert(key, std::move(issue))->csv;
}
