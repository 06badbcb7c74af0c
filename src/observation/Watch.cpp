/*
 * Reads several stations side by side, with one Reader for each that holds its two sources and the
 * place they fill. Refresh starts the reads of the days; each one that finishes comes to
 * OnDaysRead, which stores the days and may start the heat-stress read, and every path ends in
 * Done. waiting_ counts the readers still out, and a reader's own waiting flag lets it be counted
 * down only once in a read.
 */
#include "observation/Watch.h"

#include "observation/AmedasSource.h"
#include "observation/WbgtSource.h"

#include <algorithm>

struct TWatch::Reader {
    TWatchedPlace place;
    std::unique_ptr<TAmedasSource> days;
    std::unique_ptr<TWbgtSource> wbgt;
    bool waiting = false;
};

TWatch::TWatch(HttpClient& http, QObject* parent) : QObject(parent), http_(http) {}

// Defined here, where Reader and its sources are complete types, as the unique_ptr members need to
// delete them.
TWatch::~TWatch() = default;

void TWatch::SetPlaces(const QList<std::pair<QString, QString>>& places) {
    // Comes first, as waiting_ would otherwise still count readers that are dropped below.
    Abandon();
    std::vector<std::unique_ptr<Reader>> kept;
    for (const auto& entry : places) {
        const QString& station = entry.first;
        // A reader already taken leaves a null pointer behind, so a station listed twice gets a
        // new Reader the second time.
        auto held = std::find_if(readers_.begin(), readers_.end(),
                                 [&](const std::unique_ptr<Reader>& r) { return r && r->place.station == station; });
        std::unique_ptr<Reader> reader;
        if (held != readers_.end()) {
            reader = std::move(*held);
        } else {
            reader = std::make_unique<Reader>();
            reader->place.station = station;
            reader->days = std::make_unique<TAmedasSource>(http_);
            reader->wbgt = std::make_unique<TWbgtSource>(http_);
            // After the shown place, and each holding back no other.
            reader->days->RequestClass = {1, station};
            reader->wbgt->RequestClass = {1, station};
            if (AlertAreaOf)
                reader->wbgt->AlertAreaOf = AlertAreaOf;
            // The captured address stays good when readers_ is rebuilt: only the unique_ptr moves,
            // not the Reader.
            Reader* raw = reader.get();
            connect(raw->days.get(), &TAmedasSource::Finished, this, [this, raw] { OnDaysRead(*raw); });
            connect(raw->wbgt.get(), &TWbgtSource::Finished, this, [this, raw] {
                raw->place.wbgt = raw->wbgt->Result();
                Done(*raw);
            });
        }
        reader->place.name = entry.second;
        kept.push_back(std::move(reader));
    }
    readers_ = std::move(kept);
}

bool TWatch::Refresh(const QString& amedasBase, const QDateTime& latest, const QString& wbgtBase) {
    if (Running() || readers_.empty())
        return false;
    wbgtBase_ = wbgtBase;
    latest_ = latest;
    // The full count is set before the first start, so a place answering at once cannot bring it
    // to zero while others have yet to start.
    waiting_ = int(readers_.size());
    for (const std::unique_ptr<Reader>& reader : readers_) {
        reader->waiting = true;
        reader->days->StartAt(amedasBase, reader->place.station, latest);
    }
    return true;
}

void TWatch::OnDaysRead(Reader& reader) {
    if (!reader.waiting)
        return;
    TWatchedPlace& place = reader.place;
    const TDayReadings read = reader.days->Result();
    // Only today's failure ends the place's read; the days from an earlier read stay beside the
    // error.
    if (read.failed == TDayReadings::Failed::Today) {
        place.error = read.message;
        Done(reader);
        return;
    }
    place.error.clear();
    place.today = read.today;
    place.yesterday = read.yesterday;
    place.day = read.day;
    place.observedAt = read.observedAt;
    if (wbgtBase_.trimmed().isEmpty()) {
        place.wbgt = TWbgtReadings{};
        Done(reader);
        return;
    }
    // True means that the result is already there; otherwise the Finished connection takes it
    // later.
    if (reader.wbgt->Start(wbgtBase_, place.station, latest_)) {
        place.wbgt = reader.wbgt->Result();
        Done(reader);
    }
}

void TWatch::Done(Reader& reader) {
    if (!reader.waiting)
        return;
    reader.waiting = false;
    // Decided before the signal, since a slot may call Abandon or Refresh and change waiting_.
    const bool last = --waiting_ == 0;
    emit PlaceAnswered(reader.place.station);
    if (last)
        emit Answered();
}

void TWatch::Abandon() {
    for (const std::unique_ptr<Reader>& reader : readers_) {
        reader->waiting = false;
        reader->days->Abandon();
        reader->wbgt->Abandon();
    }
    waiting_ = 0;
}

// A position outside the list, a negative one included, makes at() throw std::out_of_range.
const TWatchedPlace& TWatch::Place(int index) const {
    return readers_.at(size_t(index))->place;
}

std::optional<TWatchedPlace> TWatch::Find(const QString& station) const {
    for (const std::unique_ptr<Reader>& reader : readers_)
        if (reader->place.station == station)
            return reader->place;
    return std::nullopt;
}

QList<TWatchedPlace> TWatch::Places() const {
    QList<TWatchedPlace> places;
    for (const std::unique_ptr<Reader>& reader : readers_)
        places.append(reader->place);
    return places;
}
