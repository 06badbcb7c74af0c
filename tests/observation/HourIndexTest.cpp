/*
 * Checks how one hour's temperature and humidity, given as text, become a discomfort index, and
 * from it a band, a colour and a word. The parameterised cases feed both setters of a TDisComf and
 * compare what the getters derive from the same two readings. The later tests take the words and
 * the band limits on their own, then the readings that make an observation not valid. Validity
 * ties these together: once a setter has refused a text, the getters give empty strings and the
 * colour zero, though numbers accepted before or after are still stored.
 */
#include "observation/HourIndex.h"

#include "platform/Exception.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// One pair of readings with the results expected from it. The pointers are to string literals,
// which outlive the tests, and the UTF-16 ones end in a null, which QString::fromUtf16 relies on
// when no length is given.
struct IndexCase {
    const char* name;
    const char16_t* temperature;
    const char16_t* humidity;
    const char* indexText;
    // Index into TDisComf::FeelingWords, from 0 for the coolest to 7 for the hottest.
    int band;
    // Compared twice, as the number itself and as its decimal digits.
    quint32 colorText;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IndexCase.
void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

class DisComfIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(DisComfIndexTest, IndexBandColourAndWordAgree) {
    const IndexCase& c = GetParam();
    TDisComf observation;
    observation.SetTemperature(QString::fromUtf16(c.temperature));
    observation.SetHumidity(QString::fromUtf16(c.humidity));
    // Stops here when a reading was refused, since the texts below would then be empty and their
    // failures would hide the cause.
    ASSERT_TRUE(observation.Valid());
    EXPECT_EQ(observation.GetIndexText(), QString::fromLatin1(c.indexText));
    EXPECT_EQ(observation.GetColorText(), QString::number(c.colorText));
    EXPECT_EQ(observation.GetColor(), c.colorText);
    EXPECT_EQ(observation.GetFeeling(), TDisComf::FeelingWords[c.band]);
}

// The expected numbers follow 0.81 T + 0.01 H (0.99 T − 14.3) + 46.3. For 25.3 °C and 60 % that is
// 20.493 + 6.4482 + 46.3 = 73.2412, shown as 73.2. The band comes from the rounded index, not the
// raw one: 16.0 °C and 45 % give 59.953, shown as 60.0, and so band 2 instead of 1. An exact half
// goes up here: 20 °C and 50 % give 65.25, hence 65.3. The last argument makes test names of the
// case names, so these must be unique.
INSTANTIATE_TEST_SUITE_P(Observations, DisComfIndexTest,
                         ::testing::Values(IndexCase{"band4", u"25.3", u"60", "73.2", 4, 10269679},
                                           IndexCase{"exactHalfRoundsAwayFromZero", u"20", u"50", "65.3", 3, 10217200},
                                           IndexCase{"roundedUpIntoBand2", u"16.0", u"45", "60.0", 2, 6017712},
                                           IndexCase{"roundedDownIntoBand5", u"28.0", u"45", "75.0", 5, 7303907},
                                           IndexCase{"roundedUpIntoBand7", u"35.1", u"50", "85.0", 7, 1575631},
                                           IndexCase{"band1", u"15", u"100", "59.0", 1, 15853980},
                                           IndexCase{"band6", u"30", u"80", "82.9", 6, 6179031},
                                           IndexCase{"negativeHalfAwayFromZero", u"-25", u"90", "-9.1", 0, 10062869},
                                           IndexCase{"spacesAroundTemperature", u" 25.3 ", u"60", "73.2", 4, 10269679},
                                           // Exact decimal halves that binary arithmetic would round down.
                                           IndexCase{"half67_45", u"20.0", u"90", "67.5", 3, 10217200},
                                           IndexCase{"half82_15", u"30.0", u"75", "82.2", 6, 6179031},
                                           IndexCase{"half39_15", u"0.0", u"50", "39.2", 0, 10062869},
                                           IndexCase{"half20_05", u"-10.0", u"75", "20.1", 0, 10062869},
                                           IndexCase{"half34_55WithTenthsHumidity", u"-5.0", u"40.0", "34.6", 0,
                                                     10062869},
                                           // Not in tenths: the binary rule, 25.33 °C / 60 % is 73.27…
                                           IndexCase{"hundredthsUseBinaryRule", u"25.33", u"60", "73.3", 4, 10269679},
                                           // Just under a half: a single's 30.0 would give 82.2.
                                           IndexCase{"justUnderAHalf", u"29.999999999", u"75", "82.1", 6, 6179031},
                                           IndexCase{"justOverAHalf", u"30.000000001", u"75", "82.2", 6, 6179031}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisComf, TheEightFeelingWordsCoolestFirst) {
    const QStringList written = {"寒い",     "肌寒い",   "何も感じない",   "快い",
                                 "暑くない", "やや暑い", "暑くて汗が出る", "暑くてたまらない"};
    // Pins the order as well as the words, since the band is used directly as the index into this
    // list.
    EXPECT_EQ(QStringList(TDisComf::FeelingWords.begin(), TDisComf::FeelingWords.end()), written);
    // With no translation installed, the words shown are the words as written.
    for (int band = 0; band < 8; ++band)
        EXPECT_EQ(TDisComf::FeelingWord(band), written[band]);
}

TEST(DisComf, AFreshObservationIsValidWithZeroes) {
    TDisComf observation;
    EXPECT_TRUE(observation.Valid());
    // With both readings zero the formula leaves just its constant, 46.3, which lies below 55 and
    // so in band 0.
    EXPECT_FLOAT_EQ(observation.GetDiscomfortIndex(), 46.3f);
    EXPECT_EQ(observation.GetIndexText(), QStringLiteral("46.3"));
    EXPECT_EQ(observation.GetColorText(), QStringLiteral("10062869"));
    EXPECT_EQ(observation.GetFeeling(), QStringLiteral("寒い"));
    // The numbers start at zero but the texts start empty, as no reading has been set.
    EXPECT_EQ(observation.GetTemperatureText(), QString());
    EXPECT_EQ(observation.GetHumidityText(), QString());
}

TEST(DisComf, BandThresholdsBelongToTheUpperBand) {
    const float thresholds[] = {55.0f, 60.0f, 65.0f, 70.0f, 75.0f, 80.0f, 85.0f};
    for (int band = 1; band <= 7; ++band) {
        EXPECT_EQ(TDisComf::Band(thresholds[band - 1]), band);
        // The nearest float below a limit still belongs to the band beneath: 55.0 gives band 1,
        // the float just under it band 0.
        EXPECT_EQ(TDisComf::Band(std::nextafter(thresholds[band - 1], 0.0f)), band - 1);
    }
}

TEST(DisComf, ANotValidObservationGivesEmptyTextsAndColourZero) {
    // None of these is a plain number within range. The last one, 4e38, is larger than the biggest
    // float, about 3.4e38.
    const char16_t* badTemperatures[] = {u"", u"///", u"×", u"&nbsp;", u"25.3)", u"4e38"};
    for (const char16_t* text : badTemperatures) {
        TDisComf observation;
        observation.SetTemperature(QString::fromUtf16(text));
        // A good humidity afterwards must not make the observation valid again.
        observation.SetHumidity(QStringLiteral("60"));
        EXPECT_FALSE(observation.Valid()) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(observation.GetColor(), 0u);
        for (const QString& shown : {observation.GetColorText(), observation.GetFeeling(), observation.GetIndexText(),
                                     observation.GetTemperatureText(), observation.GetHumidityText()})
            EXPECT_TRUE(shown.isEmpty());
    }
}

// Setters in order: a rejected value keeps the values read before it.
TEST(DisComf, SetterSequences) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, const char*>> sets; // 't' temperature, 'h' humidity
        bool valid;
        float temperature;
        float humidity;
        // Empty for a not valid observation even when a humidity was stored, as with 60 followed
        // by 1e40.
        const char* humidityText;
    };
    // A refused text leaves the field as it was: 25.3 stays after "///", while 60.1 as the first
    // reading leaves the initial 0. Refusing one field does not stop the other from being read, so
    // tooHot still stores the humidity 50. The limits themselves are accepted.
    const Case cases[] = {
        {"badTemperatureAfterAGoodOne", {{'t', "25.3"}, {'t', "///"}}, false, 25.3f, 0, ""},
        // No humidity, no index: 0 % would make a hot hour look comfortable.
        {"humidityNotANumber", {{'t', "25.3"}, {'h', "///"}}, false, 25.3f, 0, ""},
        {"humidityEmpty", {{'t', "25.3"}, {'h', ""}}, false, 25.3f, 0, ""},
        // Beyond any observation: −50 … 60 °C, 0 … 100 %.
        {"hottestPlausible", {{'t', "60"}, {'h', "100"}}, true, 60, 100, "100"},
        {"coldestPlausible", {{'t', "-50"}, {'h', "0"}}, true, -50, 0, "0"},
        {"tooHot", {{'t', "60.1"}, {'h', "50"}}, false, 0, 50, ""},
        {"tooCold", {{'t', "-50.1"}, {'h', "50"}}, false, 0, 50, ""},
        {"hugeTemperature", {{'t', "1e30"}, {'h', "50"}}, false, 0, 50, ""},
        {"humidityAbove100", {{'t', "25"}, {'h', "999"}}, false, 25, 0, ""},
        {"negativeHumidity", {{'t', "25"}, {'h', "-1"}}, false, 25, 0, ""},
        {"humidityBeyondSingleRange", {{'t', "25"}, {'h', "60"}, {'h', "1e40"}}, false, 25, 60, ""},
        // Once not valid, an observation stays so.
        {"goodValuesAfterABadTemperature", {{'t', "x"}, {'t', "20"}, {'h', "50"}}, false, 20, 50, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDisComf observation;
        for (const auto& [field, text] : c.sets)
            field == 't' ? observation.SetTemperature(QString::fromUtf8(text))
                         : observation.SetHumidity(QString::fromUtf8(text));
        EXPECT_EQ(observation.Valid(), c.valid);
        // Compared as floats within a few units in the last place, because 25.3 has no exact
        // binary form.
        EXPECT_FLOAT_EQ(observation.Temperature(), c.temperature);
        EXPECT_FLOAT_EQ(observation.Humidity(), c.humidity);
        EXPECT_EQ(observation.GetHumidityText(), QString::fromUtf8(c.humidityText));
        // Emptiness can stand for validity because each valid case here sets a temperature; a
        // fresh observation is valid too but has no text.
        EXPECT_EQ(observation.GetTemperatureText().isEmpty(), !c.valid);
    }
}

} // namespace
