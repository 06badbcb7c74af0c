#pragma once

#include "observation/HourIndex.h"

#include <memory>
#include <optional>
#include <vector>

// One day's observations, hour by hour, as both sources give them: the
// agency's pages and its observation service.
class TDayHours {
public:
    TDayHours();
    virtual ~TDayHours();
    TDayHours(const TDayHours&) = delete;
    TDayHours& operator=(const TDayHours&) = delete;

    TDisComf* Add();
    // Adds the observation of an hour read as numbers (the observation
    // service): valid only with both values, shown as the agency shows them.
    TDisComf* AddReading(int hour, std::optional<double> temperature, std::optional<double> humidity);
    // Raises EListError for a position outside the list.
    TDisComf* Items(int index) const;
    int Count() const { return int(ObservationList.size()); }

private:
    std::vector<std::unique_ptr<TDisComf>> ObservationList;
};

// The newest observation of two days: today's latest valid hour or, from
// midnight to one o'clock while today has none, yesterday's 24時.
struct TLatestHour {
    const TDisComf* hour = nullptr;
    bool yesterdays24 = false;
};
TLatestHour LatestHour(const TDayHours& today, const TDayHours* yesterday);
