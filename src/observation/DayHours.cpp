/*
 * Keeps a day's observations in the order they are added and finds the newest valid one of two
 * days. The list owns them; callers get plain pointers. LatestHour relies on hours being added
 * from 1 upwards.
 */
#include "observation/DayHours.h"

#include "platform/Exception.h"

TDayHours::TDayHours() = default;
TDayHours::~TDayHours() = default;

TDisComf* TDayHours::Add() {
    ObservationList.push_back(std::make_unique<TDisComf>());
    return ObservationList.back().get();
}

TDisComf* TDayHours::AddReading(int hour, std::optional<double> temperature, std::optional<double> humidity) {
    TDisComf* observation = Add();
    observation->hour_ = hour;
    // An hour that cannot count still takes its place in the list, so later hours keep their
    // positions.
    if (!temperature || !humidity || !TDisComf::IsPlausibleTemperature(*temperature) ||
        !TDisComf::IsPlausibleHumidity(*humidity)) {
        observation->valid_ = false;
        return observation;
    }
    observation->temperature_ = *temperature;
    observation->humidity_ = *humidity;
    // 25.34 shows as 25.3, while temperature_ keeps 25.34 for the index.
    observation->temperatureText_ = QString::number(*temperature, 'f', 1);
    observation->humidityText_ = QString::number(*humidity, 'f', 0);
    return observation;
}

TDisComf* TDayHours::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError::IndexOutOfRange(index);
    return ObservationList[size_t(index)].get();
}

TLatestHour LatestHour(const TDayHours& today, const TDayHours* yesterday) {
    for (int i = today.Count() - 1; i >= 0; --i)
        if (today.Items(i)->Valid())
            return {today.Items(i), false};
    // With hours added from 1, position 23 is 24時.
    if (yesterday && yesterday->Count() >= 24 && yesterday->Items(23)->Valid())
        return {yesterday->Items(23), true};
    return {};
}
