/*
 * Feeds series of refreshes to the two alert rules and checks, one by one, which of them call for
 * an announcement. A rule remembers what it was given before, so a value that alerts once can stay
 * silent the next time; the order of the calls and the observed hour passed with them matter. The
 * first two tests run tables of such series, and the last sends area alerts to a single rule.
 */
#include "observation/AlertRules.h"

#include "observation/WbgtFiles.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The first refresh only sets the starting point: bands 7, 7, 6 against an alert band of 6 stay
// silent, since nothing rose into the band.
TEST(AlertRules, AnAlertOnEachRiseIntoTheAlertBand) {
    struct Case {
        const char* name;
        int alertBand;
        std::vector<int> bands; // one per refresh
        std::vector<bool> alerts;
        std::vector<int> hours = {}; // the observed hour of each; a new hour each refresh unless given
    };
    // In manyRefreshesInOneHour the alert comes at hour 2. The three refreshes below the band all
    // carry hour 3, so they make one hour below, and band 6 at hour 4 is silent. In
    // twoHoursBelowAndRise hours 3 and 4 are both below, so hour 5 alerts again.
    const Case cases[] = {
        {"startAlreadyHot", 6, {7, 7, 6}, {false, false, false}},
        {"rise", 6, {5, 6}, {false, true}},
        {"stay", 6, {5, 6, 7, 6}, {false, true, false, false}},
        // Wavering at the band's edge hour by hour: a new rise needs two hours below first.
        {"oscillatingHourly",
         6,
         {5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6},
         {false, true, false, false, false, false, false, false, false, false, false, false}},
        {"twoHoursBelowAndRise", 6, {5, 6, 5, 5, 6}, {false, true, false, false, true}},
        // Refreshes within one hour count that hour once, however many there are.
        {"manyRefreshesInOneHour",
         6,
         {5, 6, 5, 5, 5, 6},
         {false, true, false, false, false, false},
         {1, 2, 3, 3, 3, 4}},
        {"belowAll", 6, {0, 3, 5}, {false, false, false}},
        {"thresholdZero", 0, {0, 7, 0, 7}, {false, false, false, false}},
        {"thresholdSeven", 7, {6, 7}, {false, true}},
    };
    for (const Case& c : cases) {
        // A new rule for each case, because Update depends on the refreshes before it.
        TAlertRule rule;
        rule.AlertBand = c.alertBand;
        for (size_t i = 0; i < c.bands.size(); ++i) {
            const int hour = c.hours.empty() ? int(i) + 1 : c.hours[i];
            EXPECT_EQ(rule.Update(c.bands[i], hour), c.alerts[i]) << c.name << " refresh " << i;
        }
    }
}

// Unlike the band rule above, a first value already at the limit is announced. The limit itself
// counts: 28.0 alerts at 28, 27.9 does not.
TEST(AlertRules, TheHeatStressIndexIsAnnouncedOnEachRiseAndWhenAlreadyThereAtStart) {
    struct Case {
        const char* name;
        float alertValue;
        std::vector<std::optional<float>> values; // one per refresh
        std::vector<bool> alerts;
        std::vector<int> hours = {}; // the observed hour of each; a new hour each refresh unless given
    };
    // An AlertValue of 0 keeps the rule silent even at 35. In valueGone a single hour without a
    // value between two of 30.0 brings no second alert.
    const Case cases[] = {
        {"startAlreadyThere", 28, {28.0f, 29.0f, 28.5f}, {true, false, false}},
        {"rise", 28, {27.9f, 28.0f}, {false, true}},
        {"oscillatingHourly",
         28,
         {27.0f, 28.1f, 27.9f, 28.1f, 27.9f, 28.1f},
         {false, true, false, false, false, false}},
        {"twoHoursBelowAndRise", 28, {28.0f, 27.0f, 27.0f, 28.0f}, {true, false, false, true}},
        {"oneHourBelowManyRefreshes",
         28,
         {28.0f, 27.0f, 27.0f, 27.0f, 28.0f},
         {true, false, false, false, false},
         {10, 11, 11, 11, 12}},
        {"noValue", 28, {std::nullopt, 30.0f}, {false, true}},
        {"valueGone", 28, {30.0f, std::nullopt, 30.0f}, {true, false, false}},
        {"off", 0, {10.0f, 35.0f}, {false, false}},
    };
    for (const Case& c : cases) {
        TWbgtAlertRule rule;
        rule.AlertValue = c.alertValue;
        for (size_t i = 0; i < c.values.size(); ++i) {
            const int hour = c.hours.empty() ? int(i) + 1 : c.hours[i];
            EXPECT_EQ(rule.Update(c.values[i], hour), c.alerts[i]) << c.name << " refresh " << i;
        }
    }
}

// Level, area, day and time of issue together decide whether an alert is news; only the exact
// repeat of an issued alert is silent here. None and SpecialJudged are not announced at all.
TEST(AlertRules, AnAreaAlertIsAnnouncedOncePerIssueAndDay) {
    TWbgtAlertRule rule;
    const QDate day(2026, 7, 20);
    const QDateTime morning(day, QTime(5, 0), Qt::OffsetFromUTC, 9 * 3600);
    const QString kagawa = QStringLiteral("香川県");
    EXPECT_FALSE(rule.AreaAlert(TWbgtAlertArea::None, kagawa, day, morning));
    EXPECT_FALSE(rule.AreaAlert(TWbgtAlertArea::SpecialJudged, kagawa, day, morning));
    EXPECT_TRUE(rule.AreaAlert(TWbgtAlertArea::Issued, kagawa, day, morning));
    EXPECT_FALSE(rule.AreaAlert(TWbgtAlertArea::Issued, kagawa, day, morning));
    // Raised to the special alert, tomorrow's, another issue, another area: each news.
    EXPECT_TRUE(rule.AreaAlert(TWbgtAlertArea::SpecialIssued, kagawa, day, morning));
    EXPECT_TRUE(rule.AreaAlert(TWbgtAlertArea::Issued, kagawa, day.addDays(1), morning));
    // Same level, area and day as the line before; only the issue time moves, from 05:00 to 17:00.
    EXPECT_TRUE(rule.AreaAlert(TWbgtAlertArea::Issued, kagawa, day.addDays(1), morning.addSecs(12 * 3600)));
    EXPECT_TRUE(rule.AreaAlert(TWbgtAlertArea::Issued, QStringLiteral("東京都"), day, morning));
}

} // namespace
