/*
 * Turns values into announcements: both rules reduce their input to in alert or not and pass it to
 * their own rise state, which every call advances, while area alerts are checked against keys
 * already seen.
 */
#include "observation/AlertRules.h"

#include "observation/WbgtFiles.h"

bool THourlyRise::Update(bool inAlert, qint64 observedHour, bool announceAtStart) {
    bool rose = false;
    if (inAlert) {
        const bool quietLongEnough = hoursBelow_ < 0 || hoursBelow_ >= QuietHours;
        rose = !inAlert_ && (primed_ || announceAtStart) && quietLongEnough;
        // A return before the quiet hours are up continues the same alert.
        hoursBelow_ = 0;
    } else if (hoursBelow_ >= 0 && (inAlert_ || observedHour != lastHour_)) {
        // The fall itself counts even within the alert's own hour, but a repeated hour does not:
        // after an alert at 9, readings below at 10, 10 and 11 give 2.
        ++hoursBelow_;
    }
    primed_ = true;
    inAlert_ = inAlert;
    lastHour_ = observedHour;
    return rose;
}

bool TAlertRule::Update(int band, qint64 observedHour) {
    return rise_.Update(AlertBand > 0 && band >= AlertBand, observedHour, false);
}

bool TWbgtAlertRule::Update(std::optional<float> wbgt, qint64 observedHour) {
    return rise_.Update(AlertValue > 0 && wbgt && *wbgt >= AlertValue, observedHour, true);
}

bool TWbgtAlertRule::AreaAlert(int flag, const QString& area, const QDate& day, const QDateTime& issuedAt) {
    if (flag != TWbgtAlertArea::Issued && flag != TWbgtAlertArea::SpecialIssued)
        return false;
    // The flag is part of the key, so the same issue changing flag is news again.
    const QString key =
        QStringLiteral("%1 %2 %3 %4").arg(area, issuedAt.toString(Qt::ISODate), day.toString(Qt::ISODate)).arg(flag);
    if (announced_.contains(key))
        return false;
    announced_.insert(key);
    return true;
}
