/*
 * Turns heat-stress index values into sentences and decisions for daily life, sport or work. The
 * functions keep no state between calls: each answer comes from its arguments and the fixed tables
 * here. WorkLimit is what the work texts rest on: the guidance, the gap to the limit and the alert
 * value all ask it, and its empty result is how the other two activities drop out of the gap
 * texts. An empty string means there is nothing to say.
 */
#include "core/ActivityRules.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(ActivityRules)
};

constexpr int kDutyLevel = 3; // 厳重警戒, 28 and above
constexpr int kNightFromHour = 21;

// Follows the default locale's decimal sign, unlike the limits, which go through QString::number
// and show as 26, without a decimal.
QString Tenths(double value) {
    return QLocale().toString(value, 'f', 1);
}

QString WorkName(const TActivity& activity) {
    // The order must match the numeric values of activity.work, as must the rows in WorkLimit;
    // at() throws for a value beyond 2.
    const std::array<QString, 3> intensity = {Text::tr("安静"), Text::tr("軽い作業"), Text::tr("中程度")};
    return Text::tr("作業（%1・%2）")
        .arg(intensity.at(size_t(activity.work)),
             activity.usedToHeat ? Text::tr("暑さに慣れている") : Text::tr("暑さに不慣れ"));
}

// 日本生気象学会「日常生活における熱中症予防指針」, by level (its 注意 is below 25).
QString DailyGuidance(int level) {
    const std::array<QString, 5> guidance = {
        Text::tr("危険は少ないが、激しい運動や重労働では起こりうる。"),
        Text::tr("危険は少ないが、激しい運動や重労働では起こりうる。"),
        Text::tr("運動や激しい作業のときは、定期的に十分な休息を。"),
        Text::tr("外出時は炎天下を避け、室内では室温の上昇に注意を。"),
        Text::tr("高齢者は安静にしていても危険が大きい。外出はなるべく避け、涼しい室内へ。"),
    };
    // A level outside the table takes the nearest end: 7 reads as 4, and -1 as 0.
    QString text = guidance.at(size_t(std::clamp(level, 0, 4)));
    // The program's own line: older people are at risk at home, even at rest.
    if (level >= kDutyLevel)
        text += Text::tr("高齢の家族は家の中でも危険です。涼しい部屋でエアコンを止めずに過ごせているか確かめて。");
    return text;
}

// 日本スポーツ協会「熱中症予防運動指針」, by level.
QString SportGuidance(int level) {
    const std::array<QString, 5> guidance = {
        Text::tr("ほぼ安全（適宜水分補給）：危険は小さいが、水分・塩分は適宜とる。"),
        Text::tr("注意（積極的に水分補給）：兆候に気をつけ、運動の合間に水分・塩分を積極的に。"),
        Text::tr("警戒（積極的に休憩）：積極的に休憩し、水分・塩分を補給。激しい運動は30分おきくらいに休憩を。"),
        Text::tr("厳重警戒（激しい運動は中止）：持久走など体温が上がる運動は避け、10〜20分おきに休憩と水分・塩分を。"
                 "暑さに弱い人は軽くするか中止。"),
        Text::tr("運動は原則中止：特別の場合以外は運動を中止。子どもは特に中止を。"),
    };
    return guidance.at(size_t(std::clamp(level, 0, 4)));
}

} // namespace

QString ActivityName(const TActivity& activity) {
    switch (activity.kind) {
    case TActivityKind::Sport:
        return Text::tr("運動");
    case TActivityKind::Work:
        return WorkName(activity);
    case TActivityKind::Daily:
        // Leaves the switch instead of returning, so a kind outside the enumeration is named as
        // daily life too.
        break;
    }
    return Text::tr("日常生活");
}

std::optional<float> WorkLimit(const TActivity& activity) {
    if (activity.kind != TActivityKind::Work)
        return std::nullopt;
    // 熱に順化している人 / していない人: 安静 33 / 32, 低代謝率 30 / 29, 中程度代謝率 28 / 26.
    constexpr std::array<std::array<float, 2>, 3> limits = {{{33, 32}, {30, 29}, {28, 26}}};
    // The row is the intensity, the column whether the body is used to the heat: medium work
    // without it is row 2, column 1, so 26.
    return limits.at(size_t(activity.work)).at(activity.usedToHeat ? 0 : 1);
}

QString ActivityGuidance(const TActivity& activity, int level) {
    switch (activity.kind) {
    case TActivityKind::Sport:
        return SportGuidance(level);
    case TActivityKind::Work:
        // WorkLimit can be dereferenced because this case is reached for work alone, where it has
        // a value. The level plays no part here.
        return Text::tr("%1の基準値 %2。").arg(WorkName(activity), QString::number(double(*WorkLimit(activity))));
    case TActivityKind::Daily:
        break;
    }
    return DailyGuidance(level);
}

namespace {

// A value less the work's limit, in tenths as the values are given; none for daily life and sport.
std::optional<double> GapToLimit(const TActivity& activity, float wbgt) {
    const std::optional<float> limit = WorkLimit(activity);
    if (!limit)
        return std::nullopt;
    // Rounding removes the float's noise: 27.6f less 26 is about 1.6000004 and becomes 1.6. A
    // value less than 0.05 from the limit thus counts as at it.
    return std::round((double(wbgt) - double(*limit)) * 10) / 10;
}

} // namespace

// The gap to the work's limit in words: over, at or under, each with the
// limit as %1 and (but at) the gap as %2.
QString GapWords(const TActivity& activity, float wbgt, const std::array<QString, 3>& words) {
    const std::optional<double> gap = GapToLimit(activity, wbgt);
    if (!gap)
        return QString();
    const QString limit = QString::number(double(*WorkLimit(activity)));
    // The comparison can be exact because the gap is already rounded: -0.04 has become -0, which
    // equals 0.
    if (*gap == 0)
        return words[1].arg(limit);
    // The words tell the direction, so the gap is given without its sign.
    return words[*gap > 0 ? 0 : 2].arg(limit, Tenths(std::abs(*gap)));
}

QString LimitGap(const TActivity& activity, float wbgt) {
    const QString name = WorkName(activity);
    // The name takes %1 first. Qt's arg then fills the lowest numbers left, so inside GapWords the
    // limit lands in %2 and the gap in %3.
    return GapWords(activity, wbgt,
                    {Text::tr("%1の基準値 %2 を %3 超えています").arg(name),
                     Text::tr("%1の基準値 %2 に達しています").arg(name),
                     Text::tr("%1の基準値 %2 まであと %3").arg(name)});
}

QString ShortLimitGap(const TActivity& activity, float wbgt) {
    return GapWords(activity, wbgt,
                    {Text::tr("基準値 %1 を %2 超過"), Text::tr("基準値 %1 に到達"), Text::tr("基準値 %1 まで %2")});
}

float ActivityAlertValue(const TActivity& activity) {
    return WorkLimit(activity).value_or(kWorkDutyWbgt);
}

QString WorkDutyLine(const TActivity& activity, const TWbgtReadings& wbgt) {
    if (activity.kind != TActivityKind::Work || wbgt.state != TWbgtReadings::State::Read)
        return QString();
    bool reached = false;
    // An hour without a value counts as 0 and cannot reach 28; one hour in either array is enough.
    for (size_t i = 0; i < 24; ++i)
        reached =
            reached || wbgt.today[i].value_or(0) >= kWorkDutyWbgt || wbgt.forecast[i].value_or(0) >= kWorkDutyWbgt;
    if (!reached)
        return QString();
    return Text::tr("本日は「WBGT 28 以上が 1 時間以上」の見込み：事業者に熱中症対策（報告の体制、重篤化を防ぐ手順、"
                    "その周知）が義務づけられる条件です（2025年6月1日から）。");
}

QString AcclimatisationNews(const std::array<std::optional<float>, 7>& weekHighs, float comingHigh,
                            const TAcclimatisationRule& rule, const TActivity& activity) {
    // Both tests below need this: a coming day under the threshold is no news, however large the
    // jump.
    if (comingHigh < rule.from)
        return QString();
    const int hotDays = int(std::count_if(weekHighs.begin(), weekHighs.end(),
                                          [&](const auto& high) { return high && *high >= rule.from; }));
    // These are added to the hot days as if each had been hot. With a rule of 3 days, 1 hot and 1
    // unknown make 2, and the news is said; 1 hot and 2 unknown make 3, and only the jump can
    // still bring it.
    const int unknown = int(std::count(weekHighs.begin(), weekHighs.end(), std::nullopt));
    std::vector<float> lastThree;
    // The week runs oldest first, so indexes 4 to 6 are the three days just before the coming one.
    for (size_t i = weekHighs.size() - 3; i < weekHighs.size(); ++i)
        if (weekHighs[i])
            lastThree.push_back(*weekHighs[i]);
    // With none of the three days there is no mean, which avoids a division by zero and rules the
    // jump out. Starting from 0.0 makes the sum a double.
    const std::optional<double> mean =
        lastThree.empty()
            ? std::nullopt
            : std::optional(std::accumulate(lastThree.begin(), lastThree.end(), 0.0) / double(lastThree.size()));
    const QString from = QString::number(double(rule.from));
    QString news;
    // A day not had counts neither way: the days had must settle it.
    if (hotDays + unknown < rule.hotDays) {
        news = hotDays == 0 ? Text::tr("過去7日で暑さ指数%1以上の日はありません。").arg(from)
                            : Text::tr("過去7日で暑さ指数%1以上は%2日だけ。").arg(from).arg(hotDays);
    } else if (mean && double(comingHigh) - *mean >= double(rule.jump) - 1e-6) {
        // The small allowance in the condition lets a jump equal to the rule's pass when binary
        // fractions leave it a hair short.
        news = Text::tr("最高の暑さ指数 %1 は前の3日の平均 %2 より %3 高い。")
                   .arg(Tenths(double(comingHigh)), Tenths(*mean), Tenths(double(comingHigh) - *mean));
    } else {
        return QString();
    }
    news += Text::tr("暑熱順化ができていない体に急な暑さです。");
    if (activity.kind == TActivityKind::Sport)
        news += Text::tr("暑くなり始めの数日は運動を軽く短くし、体を慣らして。");
    return news;
}

bool HotNightAhead(const TWbgtReadings& wbgt) {
    if (wbgt.state != TWbgtReadings::State::Read)
        return false;
    bool any = false;
    // Hours count from 1, so 21 to 24 are indexes 20 to 23. Forecasts of 26, none, 25 and 25.5
    // give true; a single 24.9 among them gives false at once.
    for (int hour = kNightFromHour; hour <= 24; ++hour) {
        const std::optional<float>& value = wbgt.forecast[size_t(hour - 1)];
        if (!value)
            continue;
        if (*value < kHotNightWbgt)
            return false;
        any = true;
    }
    // Still false when all four hours were missing: no forecast is not a hot night.
    return any;
}
