#pragma once

#include <QString>
#include <array>

class TDayHours;
class TDisComfs;

// One hour of one observation page, with its discomfort index, band, colour
// and feeling word. Every text accessor gives the empty text, and GetColor 0,
// for an observation that does not count.
class TDisComf {
public:
    static const std::array<QString, 8> FeelingWords;
    // Where bands 1 to 7 begin: band b from BandEdges[b - 1].
    static constexpr std::array<int, 7> BandEdges = {55, 60, 65, 70, 75, 80, 85};
    // A band's feeling word in the language installed.
    static QString FeelingWord(int band);
    // 0x00BBGGRR, one per band.
    static const std::array<quint32, 8> BandColors;

    TDisComf();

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

    // The band 0..7 of a rounded index.
    static int Band(float discomfortIndex);

    // Values beyond these are no observation: an hour with one does not count.
    static constexpr double MinTemperature = -50;
    static constexpr double MaxTemperature = 60;
    static bool IsPlausibleTemperature(double celsius);
    static bool IsPlausibleHumidity(double percent);

    int Hour() const { return hour_; }
    // As given, in double precision: the index rounds their exact decimal
    // (29.999999999 ℃ at 75 % is 82.1, not the 82.2 of a single's 30.0).
    double Temperature() const { return temperature_; }
    double Humidity() const { return humidity_; }
    bool Valid() const { return valid_; }

private:
    // They set the hour, and the values of a reading, as they make the observation.
    friend class TDayHours;
    friend class TDisComfs;

    int hour_ = 0;
    double temperature_ = 0;
    double humidity_ = 0;
    QString temperatureText_;
    QString humidityText_;
    bool valid_ = true;
};
