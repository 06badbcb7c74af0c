#include "observation/HourIndex.h"

#include "platform/NumberText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// The feeling words as written, where lupdate finds them.
const char* const kFeelingSources[] = {
    QT_TRANSLATE_NOOP("TDisComf", "寒い"),           QT_TRANSLATE_NOOP("TDisComf", "肌寒い"),
    QT_TRANSLATE_NOOP("TDisComf", "何も感じない"),   QT_TRANSLATE_NOOP("TDisComf", "快い"),
    QT_TRANSLATE_NOOP("TDisComf", "暑くない"),       QT_TRANSLATE_NOOP("TDisComf", "やや暑い"),
    QT_TRANSLATE_NOOP("TDisComf", "暑くて汗が出る"), QT_TRANSLATE_NOOP("TDisComf", "暑くてたまらない"),
};
} // namespace

const std::array<QString, 8> TDisComf::FeelingWords = [] {
    std::array<QString, 8> words;
    for (size_t band = 0; band < words.size(); ++band)
        words[band] = QString::fromUtf8(kFeelingSources[band]);
    return words;
}();

// 何も感じない is a soft green, not the pale yellow-green beside 快い's yellow that
// without red or green cones looks the same.
const std::array<quint32, 8> TDisComf::BandColors = {
    0x00998C15, 0x00F1E99C, 0x005BD2B0, 0x009BE6F0, 0x009CB3EF, 0x006F72E3, 0x005E48D7, 0x00180ACF,
};

TDisComf::TDisComf() {
    Reset();
}

void TDisComf::Reset() {
    valid_ = true;
    temperature_ = 0;
    humidity_ = 0;
}

void TDisComf::SetTemperature(const QString& text) {
    const ParsedNumber number = TextToNumber(text);
    if (number.status != ParsedNumber::Ok || !IsPlausibleTemperature(double(number.value))) {
        valid_ = false;
        return;
    }
    temperature_ = double(number.value);
    temperatureText_ = text;
}

void TDisComf::SetHumidity(const QString& text) {
    const ParsedNumber number = TextToNumber(text);
    // Without a humidity there is no index: one made with 0 % would be far too comfortable.
    if (number.status != ParsedNumber::Ok || !IsPlausibleHumidity(double(number.value))) {
        valid_ = false;
        return;
    }
    humidity_ = double(number.value);
    humidityText_ = text;
}

bool TDisComf::IsPlausibleTemperature(double celsius) {
    return celsius >= MinTemperature && celsius <= MaxTemperature;
}

bool TDisComf::IsPlausibleHumidity(double percent) {
    return percent >= 0 && percent <= 100;
}

namespace {

// The value given in tenths (25.3, 60, 72.5) as a whole number of tenths, or
// nothing when the stored double is no such value (a page's 25.33).
std::optional<qint64> Tenths(double value) {
    if (!(std::fabs(value) < 1e6))
        return std::nullopt;
    const double tenths = std::round(value * 10.0);
    if (tenths / 10.0 != value)
        return std::nullopt;
    return qint64(tenths);
}

} // namespace

float TDisComf::GetDiscomfortIndex() const {
    const long double f = 1.0L / 10.0L;
    // Inputs given in tenths have an exact decimal index: in millionths it is
    // 81000·T + H·(99·T − 14300) + 46300000 with T and H in tenths. Rounding
    // that whole number rounds every exact half away from zero, as by hand,
    // which the binary arithmetic below cannot promise (67.45 would be 67.4).
    const std::optional<qint64> t10 = Tenths(temperature_);
    const std::optional<qint64> h10 = Tenths(humidity_);
    if (t10 && h10) {
        const qint64 millionths = 81000 * *t10 + *h10 * (99 * *t10 - 14300) + 46300000;
        const qint64 magnitude = (millionths >= 0 ? millionths : -millionths) + 50000;
        const qint64 n = (millionths >= 0 ? 1 : -1) * (magnitude / 100000);
        return float(static_cast<long double>(n) * f);
    }
    // Step by step in 80-bit extended precision, so that the rounding comes
    // out the same on every build.
    const long double t = temperature_;
    const long double h = humidity_;
    const long double a = 0.81L * t;
    const long double b = 0.01L * h;
    const long double c = 0.99L * t - 14.3L;
    const long double raw = (a + b * c) + 46.3L;
    const long double q = raw / f;
    const long double shifted = raw >= 0 ? q + 0.5L : q - 0.5L;
    // The setters take only plausible values, so the rounded index fits.
    const qint64 n = qint64(shifted);
    return float(static_cast<long double>(n) * f);
}

int TDisComf::Band(float discomfortIndex) {
    int band = 0;
    while (band < 7 && !(discomfortIndex < float(BandEdges[size_t(band)])))
        ++band;
    return band;
}

quint32 TDisComf::GetColor() const {
    return valid_ ? BandColors[Band(GetDiscomfortIndex())] : 0;
}

QString TDisComf::GetColorText() const {
    return valid_ ? QString::number(GetColor()) : QString();
}

QString TDisComf::FeelingWord(int band) {
    return QCoreApplication::translate("TDisComf", kFeelingSources[std::clamp(band, 0, 7)]);
}

QString TDisComf::GetFeeling() const {
    return valid_ ? FeelingWord(Band(GetDiscomfortIndex())) : QString();
}

QString TDisComf::GetIndexText() const {
    return valid_ ? FormatTenths(static_cast<long double>(GetDiscomfortIndex())) : QString();
}

QString TDisComf::GetTemperatureText() const {
    return valid_ ? temperatureText_ : QString();
}

QString TDisComf::GetHumidityText() const {
    return valid_ ? humidityText_ : QString();
}
