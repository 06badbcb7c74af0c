/*
 * Pins down what is said about heat for daily life, sport and work: the limit and the gap to it,
 * the guidance by level, the employer's duty, the warning to a body not used to heat, and the hot
 * night. Most tests are tables of input and expected Japanese wording, so a change of wording
 * fails here as a change of a threshold does. Readings are built by hand in arrays where hour h
 * has slot h - 1, and a slot left empty means no value for that hour.
 */
#include "core/ActivityRules.h"

#include <gtest/gtest.h>

namespace {

TActivity Work(TWorkIntensity intensity, bool usedToHeat) {
    return {TActivityKind::Work, intensity, usedToHeat};
}

// The labour ministry's table (JIS Z 8504): used to heat / not.
TEST(ActivityRules, EachWorkHasItsReferenceValueAndTheGapIsSaidInTenths) {
    struct Case {
        // The same intensity appears with both values of usedToHeat, because the limit depends on
        // the pair: moderate work has 28 for a body used to heat and 26 for one that is not.
        TActivity activity;
        float wbgt;
        std::optional<float> limit;
        // The figures are rounded to a tenth: 30.1f is not exactly 30.1, yet its distance from 30
        // must read 0.1. Exactly at the limit, 32.0 against 32, the sentence says it is reached
        // and gives no gap.
        const char* gap;
    } cases[] = {
        {Work(TWorkIntensity::Rest, true), 31.0f, 33, "作業（安静・暑さに慣れている）の基準値 33 まであと 2.0"},
        {Work(TWorkIntensity::Rest, false), 32.0f, 32, "作業（安静・暑さに不慣れ）の基準値 32 に達しています"},
        {Work(TWorkIntensity::Light, true), 30.1f, 30,
         "作業（軽い作業・暑さに慣れている）の基準値 30 を 0.1 超えています"},
        {Work(TWorkIntensity::Light, false), 28.9f, 29, "作業（軽い作業・暑さに不慣れ）の基準値 29 まであと 0.1"},
        {Work(TWorkIntensity::Moderate, true), 27.9f, 28, "作業（中程度・暑さに慣れている）の基準値 28 まであと 0.1"},
        {Work(TWorkIntensity::Moderate, false), 27.5f, 26,
         "作業（中程度・暑さに不慣れ）の基準値 26 を 1.5 超えています"},
        {{TActivityKind::Daily}, 30, std::nullopt, ""},
        {{TActivityKind::Sport}, 30, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        EXPECT_EQ(WorkLimit(c.activity), c.limit);
        EXPECT_EQ(LimitGap(c.activity, c.wbgt), QString::fromUtf8(c.gap));
        // The banner's few words say the same figures.
        const QString few = ShortLimitGap(c.activity, c.wbgt);
        // The short form is empty exactly when the activity has no limit, as for daily life and
        // sport.
        EXPECT_EQ(few.isEmpty(), !c.limit);
        // Only the first two space-separated parts of the short form are looked for in the long
        // sentence, so the rest of its wording may differ.
        if (c.limit)
            EXPECT_TRUE(QString::fromUtf8(c.gap).contains(few.section(u' ', 0, 1))) << few.toStdString();
        // Without a work limit the alert falls back to 28.
        EXPECT_EQ(ActivityAlertValue(c.activity), c.limit.value_or(28));
    }
}

TEST(ActivityRules, EachActivityGivesItsOwnGuidanceAtEachLevel) {
    struct Case {
        TActivity activity;
        int level;
        const char* starts;
        bool carers; // the line for those who look after older people
    } cases[] = {
        {{TActivityKind::Daily}, 0, "危険は少ない", false},
        {{TActivityKind::Daily}, 2, "運動や激しい作業のときは", false},
        {{TActivityKind::Daily}, 3, "外出時は炎天下を避け", true},
        {{TActivityKind::Daily}, 4, "高齢者は安静にしていても", true},
        {{TActivityKind::Sport}, 0, "ほぼ安全（適宜水分補給）", false},
        {{TActivityKind::Sport}, 1, "注意（積極的に水分補給）", false},
        {{TActivityKind::Sport}, 2, "警戒（積極的に休憩）", false},
        {{TActivityKind::Sport}, 3, "厳重警戒（激しい運動は中止）", false},
        {{TActivityKind::Sport}, 4, "運動は原則中止", false},
        {Work(TWorkIntensity::Moderate, false), 4, "作業（中程度・暑さに不慣れ）の基準値 26", false},
    };
    // Only the start of each guidance is compared. The line for carers is searched for in the
    // whole text, and must be absent wherever the table says false, as for sport even at level 4.
    for (const Case& c : cases) {
        const QString guidance = ActivityGuidance(c.activity, c.level);
        SCOPED_TRACE(guidance.toStdString());
        EXPECT_TRUE(guidance.startsWith(QString::fromUtf8(c.starts)));
        EXPECT_EQ(guidance.contains(QStringLiteral("高齢の家族")), c.carers);
    }
}

TEST(ActivityRules, TheEmployersDutyIsSaidForWorkOnceAnHourReaches28) {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    const TActivity work = Work(TWorkIntensity::Light, true);
    // Hours 11 and 15, both just under the threshold, so neither the estimate nor the forecast may
    // bring the line.
    wbgt.today[10] = 27.9f;
    wbgt.forecast[14] = 27.9f;
    EXPECT_EQ(WorkDutyLine(work, wbgt), QString());
    wbgt.forecast[14] = 28.0f;
    EXPECT_TRUE(WorkDutyLine(work, wbgt).contains(QStringLiteral("「WBGT 28 以上が 1 時間以上」")));
    // With the forecast gone, the 28.0 estimated for hour 12 has to bring the line by itself.
    wbgt.forecast[14].reset();
    wbgt.today[11] = 28.0f;
    EXPECT_FALSE(WorkDutyLine(work, wbgt).isEmpty());
    EXPECT_EQ(WorkDutyLine({TActivityKind::Daily}, wbgt), QString());
    // The 28.0 is still in the readings; the state alone must silence the line.
    wbgt.state = TWbgtReadings::State::OutOfSeason;
    EXPECT_EQ(WorkDutyLine(work, wbgt), QString());
}

// Weeks made by hand: the seven days before the coming day, oldest first.
TEST(ActivityRules, ABodyNotUsedToTheHeatIsSaidAfterCoolDaysOrAJump) {
    using Week = std::array<std::optional<float>, 7>;
    const TAcclimatisationRule rule;
    struct Case {
        const char* what;
        // A missing day counts as one that might have been hot. With three known days at 26 and
        // four missing, nothing is said; with one hot day and two missing there can be three at
        // most, which is still too few, so the warning stands. A day at exactly 25 is hot, which
        // is how 25, 26 and 25 make three.
        Week week;
        // The jump is measured from the mean of the last three days: after 25, 25, 25 a coming 28
        // is 3.0 higher and is told, while 27.9 is not. A coming day under 25 brings no news,
        // however cool the week was.
        float coming;
        const char* news; // the start of the sentence; empty: nothing said
    } cases[] = {
        {"seven cool days then a hot one",
         {22, 23, 21, 22, 24, 23, 24},
         27,
         "過去7日で暑さ指数25以上の日はありません。"},
        {"one hot day in seven", {22, 26, 21, 22, 24, 23, 24}, 27, "過去7日で暑さ指数25以上は1日だけ。"},
        {"three hot days in seven", {25, 26, 21, 22, 25, 23, 24}, 27, "過去7日で暑さ指数25以上は3日だけ。"},
        {"a hot spell", {26, 27, 26, 27, 26, 27, 26}, 27.5f, ""},
        {"a jump of exactly 3 in a hot spell",
         {26, 26, 26, 26, 25, 25, 25},
         28,
         "最高の暑さ指数 28.0 は前の3日の平均 25.0 より 3.0 高い。"},
        {"a jump just under 3", {26, 26, 26, 26, 25, 25, 25}, 27.9f, ""},
        {"the coming day not hot", {20, 20, 20, 20, 20, 20, 20}, 24.9f, ""},
        {"missing days might have been hot",
         {26, std::nullopt, std::nullopt, std::nullopt, 26, 26, std::nullopt},
         27,
         ""},
        {"a week not had at all", {}, 27, ""},
        {"too few hot days whatever the missing ones were",
         {22, 26, std::nullopt, 22, 24, std::nullopt, 23},
         27,
         "過去7日で暑さ指数25以上は1日だけ。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString news = AcclimatisationNews(c.week, c.coming, rule, {TActivityKind::Daily});
        // Silence needs its own check, since any text starts with an empty string.
        if (*c.news == '\0') {
            EXPECT_EQ(news, QString());
        } else {
            EXPECT_TRUE(news.startsWith(QString::fromUtf8(c.news))) << news.toStdString();
            EXPECT_TRUE(news.endsWith(QStringLiteral("暑熱順化ができていない体に急な暑さです。")))
                << news.toStdString();
        }
    }
    // Sport adds the rule to ease in.
    EXPECT_TRUE(AcclimatisationNews({22, 22, 22, 22, 22, 22, 22}, 26, rule, {TActivityKind::Sport})
                    .contains(QStringLiteral("暑くなり始めの数日は運動を軽く")));
    // The rule's numbers are the settings'.
    EXPECT_EQ(AcclimatisationNews({22, 22, 22, 22, 22, 22, 22}, 26, {27, 4, 3}, {TActivityKind::Daily}), QString());
}

TEST(ActivityRules, TheNightIsHotWhenItsForecastFrom21To24StaysAt25) {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    EXPECT_FALSE(HotNightAhead(wbgt)); // no forecast for the night
    // Hours 22 and 23 stay empty and do not stop the night from being hot: only the values present
    // are judged.
    wbgt.forecast[20] = 26;            // 21時
    wbgt.forecast[23] = 25;            // 24時
    EXPECT_TRUE(HotNightAhead(wbgt));
    wbgt.forecast[23] = 24.9f; // dropping below 25 at 24時
    EXPECT_FALSE(HotNightAhead(wbgt));
    // Hour 21 alone now carries the night, and the cool 20 set for the hour before it must not
    // count.
    wbgt.forecast[23].reset();
    wbgt.forecast[19] = 20; // 20時 is not night
    EXPECT_TRUE(HotNightAhead(wbgt));
}

} // namespace
