// bytes → each of the heat-stress index readers → every value and lookup.
#include "observation/WbgtFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One copy of the bytes serves all three readers, so each input is tried as every format.
    const QByteArray csv(reinterpret_cast<const char*>(data), qsizetype(size));
    // The results are dropped: what matters is that any number a reader lets through can go
    // through the level to its name and colour.
    const auto touch = [](const std::vector<TWbgtValue>& values) {
        for (const TWbgtValue& value : values) {
            WbgtLevelName(WbgtLevel(value.wbgt));
            WbgtLevelColor(WbgtLevel(value.wbgt));
            (void)value.day.toString();
        }
    };
    if (const auto forecast = ReadWbgtForecast(csv, QStringLiteral("yohou_72086.csv")))
        touch(forecast->values);
    if (const auto estimates = ReadWbgtEstimates(csv, QStringLiteral("wbgt_72086_202607.csv")))
        touch(estimates->values);
    // 05:00 at nine hours ahead of UTC, the same day and hour as in the alert file's name.
    const QDateTime issue(QDate(2026, 7, 20), QTime(5, 0), Qt::OffsetFromUTC, 9 * 3600);
    if (const auto alerts = ReadWbgtAlerts(csv, QStringLiteral("alert_20260720_05.csv"), issue)) {
        const auto area = alerts->AreaOf({72, 0}, QStringLiteral("alert_20260720_05.csv"));
        // Both layers are tested before the flags are read: the lookup may give nothing, and what
        // it gives may itself be empty.
        if (area && *area) {
            WbgtAlertName((*area)->flags[0]);
            WbgtAlertName((*area)->flags[1]);
        }
    }
    return 0;
}
