#pragma once

#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class HttpClient;
class TAmedasSource;
class TWbgtSource;

// A place watched beside the shown one, and what its last read brought.
struct TWatchedPlace {
    QString station; // five digits
    QString name;    // as the header would show it
    // Today's and yesterday's hours; null until a read has brought them.
    std::shared_ptr<const TDayHours> today;
    std::shared_ptr<const TDayHours> yesterday;
    // The day read and the latest time it was read at.
    QDate day;
    QDateTime observedAt;
    TWbgtReadings wbgt;
    // Why the last read of the days failed; empty when it did not.
    QString error;
};

// Reads the watched places from the observation service, each as the shown
// station is read: at the latest time the shown station's read has just asked
// for (no request of its own for it), asking each place only for the blocks
// it does not hold, then in season for its heat-stress files once the
// ministry can have updated them. The places are read side by side; one that
// fails holds back and hides none of the others.
class TWatch : public QObject {
    Q_OBJECT
public:
    explicit TWatch(HttpClient& http, QObject* parent = nullptr);
    ~TWatch() override;
    TWatch(const TWatch&) = delete;
    TWatch& operator=(const TWatch&) = delete;

    // The places in the user's order, each station with its name. A place
    // watched before keeps what it holds; a place no longer watched is dropped.
    void SetPlaces(const QList<std::pair<QString, QString>>& places);
    // False, doing nothing, while a read runs or nothing is watched.
    // wbgtBase: empty when the heat-stress index is off.
    bool Refresh(const QString& amedasBase, const QDateTime& latest, const QString& wbgtBase);
    // Ends the read under way without an answer.
    void Abandon();
    bool Running() const { return waiting_ > 0; }
    // A station's alert area for the heat-stress readers; by default theirs.
    std::function<QString(const QString& station)> AlertAreaOf;
    int Count() const { return int(readers_.size()); }
    const TWatchedPlace& Place(int index) const;
    QList<TWatchedPlace> Places() const;
    // A watched place by its station; none when it is not watched.
    std::optional<TWatchedPlace> Find(const QString& station) const;

signals:
    // One place of the read has answered, read or failed; the others may
    // still be on their way.
    void PlaceAnswered(const QString& station);
    // Every place of the read has answered, read or failed.
    void Answered();

private:
    struct Reader;
    void OnDaysRead(Reader& reader);
    void Done(Reader& reader);

    HttpClient& http_;
    std::vector<std::unique_ptr<Reader>> readers_;
    QString wbgtBase_;
    QDateTime latest_;
    int waiting_ = 0;
};
