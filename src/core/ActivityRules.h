#pragma once

#include "observation/WbgtReadings.h"
#include "settings/Settings.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// What the heat-stress index means for what the user does: the guidance of
// the body that gives it for each activity, the work's reference value and
// the employer's duty, and the news of a body not used to the heat and of a
// hot night. No widgets; every text in the language installed.

// 「日常生活」, 「運動」, 「作業（中程度・暑さに不慣れ）」.
QString ActivityName(const TActivity& activity);
// The guidance at a level (0 ほぼ安全 … 4 危険) for the activity: daily life's
// (日本生気象学会), with a line for those who look after older people from
// 厳重警戒 up; sport's (日本スポーツ協会); work's reference value.
QString ActivityGuidance(const TActivity& activity, int level);
// The WBGT reference value of the work's intensity and acclimatisation
// (JIS Z 8504, as the labour ministry gives it); none for daily life and sport.
std::optional<float> WorkLimit(const TActivity& activity);
// A value against the work's limit: 「作業（中程度・暑さに不慣れ）の基準値 26 を 1.5 超えています」
// or 「… 基準値 26 まであと 2.0」; empty for daily life and sport.
QString LimitGap(const TActivity& activity, float wbgt);
// The same in few words, for the banner: 「基準値 26 を 1.5 超過」, 「基準値 26 まで 2.0」.
QString ShortLimitGap(const TActivity& activity, float wbgt);
// The value from which the heat-stress index is announced when the alert
// follows the activity: the work's limit, else 28 (厳重警戒).
float ActivityAlertValue(const TActivity& activity);
// An hourly value of the day (estimate or forecast) at 28 or more: the
// condition under which employers must take the measures required since
// 1 June 2025. The sentence that says so, for work; empty otherwise.
constexpr float kWorkDutyWbgt = 28;
QString WorkDutyLine(const TActivity& activity, const TWbgtReadings& wbgt);

// A body not yet used to the heat: the coming day's highest at the rule's
// From or more after fewer than HotDays of the seven days before reached it,
// or Jump or more above the mean of the three days before. weekHighs: the
// seven days before the coming day, oldest first (a day not had is empty and
// counts neither way: the rule speaks only when the days had settle it, and
// the mean takes the days there are).
// The sentence with the numbers; empty when the rule does not hold.
QString AcclimatisationNews(const std::array<std::optional<float>, 7>& weekHighs, float comingHigh,
                            const TAcclimatisationRule& rule, const TActivity& activity);

// Tonight stays hot: the day's forecast from 21時 to 24時 all at 25 or more
// (at least one value there).
constexpr float kHotNightWbgt = 25;
bool HotNightAhead(const TWbgtReadings& wbgt);
