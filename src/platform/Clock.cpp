/*
 * Gives the current time in UTC, from a replacement function when one is set, otherwise from the
 * system clock.
 */
#include "platform/Clock.h"

namespace {

std::function<QDateTime()>& TestClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime TClock::NowUtc() {
    if (const auto& clock = TestClock())
        return clock().toUTC();
    return QDateTime::currentDateTimeUtc();
}

void TClock::SetForTesting(std::function<QDateTime()> now) {
    TestClock() = std::move(now);
}
