/*
 * Measures how far apart the program's colours look and fails where a pair comes too close. A
 * packed colour is split into channels, passed through a vision's matrix in linear light, encoded
 * back to 0-255, turned into Lab and compared with another. The first test holds the measure
 * itself against known figures, since the other two mean nothing if it is off. Those apply it to
 * neighbours within each scale, and to the alerts' colours against all five levels.
 */
#include "core/WindowModel.h"
#include "observation/HourIndex.h"
#include "observation/WbgtFiles.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

// The colours of neighbouring bands and levels, as people with the common
// colour-vision deficiencies see them: each simulated at full strength with
// the matrices of Machado, Oliveira and Fernandes (2009) in linear sRGB, then
// compared by CIEDE2000. Below about 7 two colour patches side by side are
// hard to tell apart at a glance.
namespace {

constexpr double kLeastDifference = 7.0;

using Rgb = std::array<double, 3>; // 0-255
using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    // Each row gives one output channel from linear red, green and blue. The rows add up to 1
    // within rounding, so greys and white come through unchanged.
    Matrix matrix;
};
// The order matters: the reference test takes deuteranopia as entry 2.
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The matrices' negative factors can push a channel out of range, so it is clamped first: full
// yellow under protanopia gives a red of about 1.205, which becomes 1, and full blue gives -0.205,
// which becomes 0.
double Encoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return 255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

Rgb Seen(const Rgb& rgb, const Matrix& m) {
    const Rgb linear = {Linear(rgb[0]), Linear(rgb[1]), Linear(rgb[2])};
    Rgb seen{};
    for (size_t i = 0; i < 3; ++i)
        seen[i] = Encoded(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2]);
    return seen;
}

// Takes 0-255 channels, not linear ones. The divisors are the white point's x and z, so white
// comes out at a lightness of about 100 with a and b near 0.
std::array<double, 3> Lab(const Rgb& rgb) {
    const double r = Linear(rgb[0]), g = Linear(rgb[1]), b = Linear(rgb[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// atan2 gives -180 to 180, while the hue formulas need 0 to 360: -90 becomes 270.
double Degrees(double radians) {
    const double d = radians * 180 / M_PI;
    return d < 0 ? d + 360 : d;
}
double Radians(double degrees) {
    return degrees * M_PI / 180;
}

// CIEDE2000 (Sharma, Wu and Dalal 2005).
double DeltaE2000(const std::array<double, 3>& lab1, const std::array<double, 3>& lab2) {
    const auto [l1, a1, b1] = lab1;
    const auto [l2, a2, b2] = lab2;
    const double cMean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    // Stretches the a axis for colours near grey: at a mean chroma of 0, g is 0.5 and a grows by
    // half, while for strong colours g nears 0.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
    const double h1 = c1p == 0 ? 0 : Degrees(std::atan2(b1, a1p));
    const double h2 = c2p == 0 ? 0 : Degrees(std::atan2(b2, a2p));
    // The hue difference goes the short way round the circle: from 350 to 10 it is first -340,
    // then 20. A grey has no hue, so against one the difference is 0.
    double dh = h2 - h1;
    if (c1p * c2p == 0)
        dh = 0;
    else if (dh > 180)
        dh -= 360;
    else if (dh < -180)
        dh += 360;
    const double dL = l2 - l1, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lMean = (l1 + l2) / 2, cpMean = (c1p + c2p) / 2;
    // If either colour is grey its hue was set to 0, so the plain sum is already the other one's
    // hue and must not be halved.
    double hMean = h1 + h2;
    // Averages across the 0 point where the hues are over 180 apart: 340 and 10 give (350 + 360) /
    // 2 = 355, and 350 and 10 give 0, where a plain mean would give 175 and 180 on the far side.
    if (c1p * c2p != 0)
        hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rC = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sC = 1 + 0.045 * cpMean, sH = 1 + 0.015 * cpMean * t;
    // Matters for blues: dTheta peaks at 30 for a mean hue of 275 and fades away from it, and with
    // it the term joining chroma and hue below.
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

// Red is in the lowest byte: 0x0000FF gives {255, 0, 0}.
Rgb FromBgr(quint32 bgr) {
    return {double(bgr & 0xFF), double((bgr >> 8) & 0xFF), double((bgr >> 16) & 0xFF)};
}

double Difference(const Rgb& a, const Rgb& b, const Vision& vision) {
    return DeltaE2000(Lab(Seen(a, vision.matrix)), Lab(Seen(b, vision.matrix)));
}

TEST(ColourVision, TheMeasureKnowsItsReferencePairs) {
    // Sharma, Wu and Dalal's test data, pairs 1 and 17.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
    // Red and green become alike without red or green cones, unlike blue and yellow.
    EXPECT_LT(Difference({200, 60, 40}, {90, 130, 40}, kVisions[2]), 10);
    EXPECT_GT(Difference({40, 60, 220}, {230, 220, 40}, kVisions[2]), 40);
}

TEST(ColourVision, NeighbouringBandsAndLevelsStayApartUnderEachDeficiency) {
    struct Scale {
        std::string name;
        std::vector<Rgb> colours;
    };
    // The loops below fill these by index, bands at 0 and levels at 1.
    std::vector<Scale> scales = {{"discomfort bands", {}}, {"heat-stress levels", {}}};
    for (quint32 bgr : TDisComf::BandColors)
        scales[0].colours.push_back(FromBgr(bgr));
    for (int level = 0; level < 5; ++level)
        scales[1].colours.push_back(FromBgr(WbgtLevelColor(level)));
    for (const Scale& scale : scales)
        for (const Vision& vision : kVisions)
            for (size_t i = 0; i + 1 < scale.colours.size(); ++i)
                EXPECT_GE(Difference(scale.colours[i], scale.colours[i + 1], vision), kLeastDifference)
                    << scale.name << " " << i << " and " << i + 1 << " under " << vision.name;
}

// The alerts' colours beside each level's, which the banner shows in their place.
TEST(ColourVision, TheAlertsColoursStandApartFromEveryLevel) {
    for (const quint32 alert : {kAlertColor, kSpecialAlertColor})
        for (const Vision& vision : kVisions)
            for (int level = 0; level < 5; ++level)
                EXPECT_GE(Difference(FromBgr(alert), FromBgr(WbgtLevelColor(level)), vision), kLeastDifference)
                    << std::hex << alert << " and level " << level << " under " << vision.name;
}

} // namespace
