#pragma once

#include "platform/HttpClient.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDisComfs;

// One hour of one observation page, with its discomfort index, band, colour
// and feeling word. Every text accessor gives the empty text, and GetColor 0,
// for an observation that does not count.
class TDisComf {
public:
    static const std::array<QString, 8> FeelingWords;
    // 0x00BBGGRR, one per band.
    static const std::array<quint32, 8> BandColors;

    explicit TDisComf(TDisComfs* owner);

    void Reset();
    void SetTemperature(const QString& text);
    void SetHumidity(const QString& text);

    float GetDiscomfortIndex() const;
    quint32 GetColor() const;
    QString GetColorText() const;
    QString GetFeeling() const;
    QString GetIndexText() const;
    QString GetTemperatureText() const;
    QString GetHumidityText() const;
    QString GetHourText() const;

    // The band 0..7 of a rounded index.
    static int Band(float discomfortIndex);

    // Values beyond these are no observation: an hour with one does not count.
    static constexpr float MinTemperature = -50;
    static constexpr float MaxTemperature = 60;
    static bool IsPlausibleTemperature(float celsius);
    static bool IsPlausibleHumidity(float percent);

    TDisComfs* Owner() const { return owner_; }
    int Hour() const { return hour_; }
    float Temperature() const { return temperature_; }
    float Humidity() const { return humidity_; }
    bool Valid() const { return valid_; }

private:
    friend class TDisComfs; // sets the hour, and the values of a reading, as it makes the observation

    TDisComfs* owner_;
    int hour_ = 0;
    float temperature_ = 0;
    float humidity_ = 0;
    QString temperatureText_;
    QString humidityText_;
    bool valid_ = true;
};

// The observations of one hourly-observation page. Every operation that reads
// the page reports to the trace sink and never lets a bad page or a failed
// request escape.
class TDisComfs {
public:
    static const std::array<QString, 4> HeaderCells;
    static const QString ValueCellStart;
    static const QString CellEnd;

    TDisComfs();
    ~TDisComfs();
    TDisComfs(const TDisComfs&) = delete;
    TDisComfs& operator=(const TDisComfs&) = delete;

    TDisComf* Add();
    // Adds the observation of an hour read as numbers (the observation
    // service): valid only with both values, shown as the agency shows them.
    TDisComf* AddReading(int hour, std::optional<float> temperature, std::optional<float> humidity);
    void Clear();
    // Raises EListError for a position outside the list.
    TDisComf* Items(int index) const;
    int Count() const { return int(ObservationList.size()); }

    // Downloads the page and reads it; waits for the answer in a local event
    // loop, so a window calls ReadAnswer instead.
    void GetURL(const QString& url);
    // Reads an answer that has arrived, with GetURL's trace lines and failure report.
    void ReadAnswer(HttpReply& answer);
    void SetLines(const QStringList& lines);
    void GetValue();

    const QStringList& Cells() const { return CellList; }

    // Used by GetURL for each request.
    HttpTimeouts Timeouts;

private:
    void ReadPage(const std::function<QByteArray()>& body);

    std::vector<std::unique_ptr<TDisComf>> ObservationList;
    QStringList CellList;
};
