/*
 * Checks the way from the bytes of an observation block to the 24 hours of a day. Read turns a
 * block's JSON into a map from hour key to an optional pair of temperature and humidity, or into
 * an error that names the block; KeepOwnHours holds that map against the three hours the block
 * stands for; FillDay then looks up the day's hour keys and fills a TDayHours. The tests take
 * these steps first one by one on short handmade blocks, then together on blocks of the agency. An
 * hour with unusable values and an hour with no key both end as an hour that is not valid.
 */
#include "observation/AmedasBlock.h"

#include "observation/DayHours.h"
#include "platform/Exception.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A block covers three hours and is named after its first, so the hour is rounded down to a
// multiple of three: 11 gives 09 and 23 gives 21. Keys carry the full time down to the second.
TEST(AmedasBlock, NamesTheBlockAndTheKeyOfEveryHour) {
    const QDate day(2026, 12, 16);
    EXPECT_EQ(TAmedasBlock::FileName(day, 0), QStringLiteral("20261216_00.json"));
    EXPECT_EQ(TAmedasBlock::FileName(day, 11), QStringLiteral("20261216_09.json"));
    EXPECT_EQ(TAmedasBlock::FileName(day, 23), QStringLiteral("20261216_21.json"));
    EXPECT_EQ(TAmedasBlock::HourKey(day, 1), QStringLiteral("20261216010000"));
    EXPECT_EQ(TAmedasBlock::HourKey(day, 23), QStringLiteral("20261216230000"));
    // Hour 24 is midnight of the next day, in the next day's first block.
    EXPECT_EQ(TAmedasBlock::HourKey(QDate(2026, 12, 31), 24), QStringLiteral("20270101000000"));
}

TEST(AmedasBlock, AnHourCountsOnlyWithANormalOrQuasiNormalTemperatureAndHumidity) {
    struct Case {
        const char* name;
        const char* values;
        std::optional<TAmedasHour> expected;
    };
    // The second number of each pair is the quality flag. Flags 0 and 1 let a value count, while
    // 2, 5 and 6 here do not; a null value is refused even with flag 0. Both elements must pass,
    // or the whole hour has no reading.
    const Case cases[] = {
        {"normal", R"("temp": [6.1, 0], "humidity": [71, 0])", TAmedasHour{6.1, 71}},
        {"quasiNormal", R"("temp": [6.1, 1], "humidity": [71, 1])", TAmedasHour{6.1, 71}},
        {"wholeNumberTemperature", R"("temp": [6, 0], "humidity": [71.0, 0])", TAmedasHour{6, 71}},
        {"pausedTemperature", R"("temp": [6.1, 5], "humidity": [71, 0])", std::nullopt},
        {"faultyHumidity", R"("temp": [6.1, 0], "humidity": [null, 6])", std::nullopt},
        {"doubtful", R"("temp": [6.1, 2], "humidity": [71, 0])", std::nullopt},
        {"nullTemperature", R"("temp": [null, 0], "humidity": [71, 0])", std::nullopt},
        {"noHumidity", R"("temp": [6.1, 0])", std::nullopt},
        {"neither", R"("pressure": [1021.3, 0])", std::nullopt},
    };
    for (const Case& c : cases) {
        // The added 09:10 entry has good values of its own, so if ten-minute keys were taken as
        // hours the map would hold two entries instead of one.
        const QByteArray json = QByteArray(R"({"20261216090000": {)") + c.values +
                                R"(}, "20261216091000": {"temp": [9.9, 0], "humidity": [9, 0]}})";
        const auto read = TAmedasBlock::Read(json, QStringLiteral("20261216_09.json"));
        ASSERT_TRUE(read) << c.name << read.Error().toStdString();
        const auto& hours = *read;
        ASSERT_EQ(hours.size(), 1) << c.name; // the 09:10 key is no hourly value
        // The size check above matters here: value() gives an empty optional for a missing key
        // too, so only the count shows that an unusable hour keeps its entry in the map.
        const std::optional<TAmedasHour> hour = hours.value(QStringLiteral("20261216090000"));
        // Must stop the test on a difference, because the expected optional is dereferenced below
        // whenever a reading is present.
        ASSERT_EQ(hour.has_value(), c.expected.has_value()) << c.name;
        if (hour) {
            EXPECT_EQ(hour->Temperature, c.expected->Temperature) << c.name;
            EXPECT_EQ(hour->Humidity, c.expected->Humidity) << c.name;
        }
    }
}

TEST(AmedasBlock, ReadsTheHoursOfARealisticBlock) {
    const auto read = TAmedasBlock::Read(ReadFixture(QStringLiteral("amedas-block.json")), QStringLiteral("b"));
    ASSERT_TRUE(read) << read.Error().toStdString();
    const auto& hours = *read;
    // The count includes 10:00, which has an entry but no usable reading.
    EXPECT_EQ(hours.size(), 3);
    ASSERT_TRUE(hours.value(QStringLiteral("20261216090000")).has_value());
    EXPECT_EQ(hours.value(QStringLiteral("20261216090000"))->Temperature, 6.1);
    EXPECT_FALSE(hours.value(QStringLiteral("20261216100000")).has_value()); // [null, 6]
    ASSERT_TRUE(hours.value(QStringLiteral("20261216110000")).has_value());
    EXPECT_EQ(hours.value(QStringLiteral("20261216110000"))->Humidity, 68.0);
}

TEST(AmedasBlock, ABlockOfAnotherShapeIsAnErrorNamingIt) {
    // From the outside in: no JSON at all, a top level that is no object, a key that is no time,
    // an hour that is no object, an element that is no array, an array without its flag, and a
    // flag given as text. Unlike an unusable value, which costs only its hour, each of these
    // refuses the whole block.
    const char* const blocks[] = {
        "<html>404</html>",
        "[1, 2]",
        R"({"yesterday": {"temp": [6.1, 0]}})",
        R"({"20261216090000": [6.1, 0]})",
        R"({"20261216090000": {"temp": 6.1, "humidity": [71, 0]}})",
        R"({"20261216090000": {"temp": [6.1], "humidity": [71, 0]}})",
        R"({"20261216090000": {"temp": [6.1, "0"], "humidity": [71, 0]}})",
    };
    for (const char* block : blocks) {
        const auto read = TAmedasBlock::Read(block, QStringLiteral("20261216_09.json"));
        ASSERT_FALSE(read) << "no error for " << block;
        EXPECT_TRUE(read.Error().startsWith(QStringLiteral("Observation block 20261216_09.json: ")))
            << read.Error().toStdString();
    }
}

// The block is read without a JSON document: what JSON allows reads alike,
// whatever the spacing, escapes, nesting or order; what it does not is refused.
TEST(AmedasBlock, ReadsAnyJsonSpellingOfTheBlockAndRefusesWhatIsNotJson) {
    struct Case {
        const char* name;
        const char* json;
        bool read;
    };
    const Case cases[] = {
        {"spaced", " {\n\t\"20261216090000\" : { \"temp\" : [ 6.1 , 0 ] , \"humidity\" : [ 71 , 0 ] } }\r\n", true},
        {"escapedKey", R"({"2026121609\u0030000": {"temp": [6.1, 0], "humidity": [71, 0]}})", true},
        {"otherElementsOfEveryKind",
         R"({"20261216090000": {"s": "a\"b\\c\n\u00e9", "t": true, "f": false, "n": null, "o": {"hour": 5, "x": [[]]},
             "temp": [6.1, 0, "extra"], "humidity": [7.1e1, 0], "z": -0.5E-3}})",
         true},
        {"humidityFirst", R"({"20261216090000": {"humidity": [71, 0], "temp": [61e-1, 0]}})", true},
        {"trailingComma", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0],}})", false},
        {"leadingPoint", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0], "sun1h": [.0, 0]}})", false},
        {"trailingPoint", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71., 0]}})", false},
        {"leadingZero", R"({"20261216090000": {"temp": [06.1, 0], "humidity": [71, 0]}})", false},
        {"numberBeyondADouble", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0], "p": [1e400, 0]}})",
         false},
        {"badEscape", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0], "s": "\x"}})", false},
        {"unclosedString", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0], "s": "abc}})", false},
        {"textAfterTheObject", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0]}} x)", false},
        {"cutOff", R"({"20261216090000": {"temp": [6.1, 0], "humidity": [71, 0])", false},
        {"notUtf8", "{\"20261216090000\": {\"temp\": [6.1, 0], \"humidity\": [71, 0], \"s\": \"\xff\"}}", false},
    };
    for (const Case& c : cases) {
        const auto read = TAmedasBlock::Read(c.json, QStringLiteral("20261216_09.json"));
        ASSERT_EQ(read.Ok(), c.read) << c.name << " " << read.Error().toStdString();
        // Broken JSON must be reported as "not JSON" right after the block's name, not merely as
        // an error of that block.
        if (!c.read) {
            EXPECT_TRUE(read.Error().startsWith(QStringLiteral("Observation block 20261216_09.json: not JSON")))
                << c.name << " " << read.Error().toStdString();
            continue;
        }
        ASSERT_EQ(read->size(), 1) << c.name;
        const std::optional<TAmedasHour> hour = read->value(QStringLiteral("20261216090000"));
        ASSERT_TRUE(hour.has_value()) << c.name;
        EXPECT_EQ(hour->Temperature, 6.1) << c.name;
        EXPECT_EQ(hour->Humidity, 71.0) << c.name;
    }
    // Nesting far beyond any block's is refused, not followed down the stack.
    const QByteArray deep =
        QByteArray(R"({"20261216091000": {"o": )") + QByteArray(100000, '[') + QByteArray(100000, ']') + "}}";
    EXPECT_FALSE(TAmedasBlock::Read(deep, QStringLiteral("b")));
}

TEST(AmedasBlock, FillsTheDayWithNumbersNotLocaleText) {
    // The default locale applies to the whole process, so it is set to C further down, before
    // other tests could format numbers with a comma.
    QLocale::setDefault(QLocale(QLocale::German)); // a decimal comma
    QHash<QString, std::optional<TAmedasHour>> readings;
    readings.insert(QStringLiteral("20261216010000"), TAmedasHour{25.3, 80});
    readings.insert(QStringLiteral("20261216020000"), std::nullopt);
    // Midnight of the 17th is hour 24 of the 16th and so lands in the last item, Items(23).
    readings.insert(QStringLiteral("20261217000000"), TAmedasHour{30.0, 70});
    TDayHours day;
    TAmedasBlock::FillDay(day, QDate(2026, 12, 16), readings);
    ASSERT_EQ(day.Count(), 24);
    EXPECT_EQ(day.Items(0)->GetTemperatureText(), QStringLiteral("25.3"));
    EXPECT_EQ(day.Items(0)->GetHumidityText(), QStringLiteral("80"));
    // The index beside them with the same point.
    EXPECT_EQ(day.Items(0)->GetIndexText(), QStringLiteral("75.4"));
    QLocale::setDefault(QLocale::c());
    EXPECT_FALSE(day.Items(1)->Valid());
    EXPECT_FALSE(day.Items(2)->Valid()); // absent
    EXPECT_EQ(day.Items(23)->Hour(), 24);
    EXPECT_EQ(day.Items(23)->GetTemperatureText(), QStringLiteral("30.0"));
}

// The agency's own blocks, with the values and indexes read from the files by
// hand: 東京 on 2024-11-23 (18 ten-minute keys) and 札幌 on 2026-10-04 (one key).
TEST(AmedasBlock, TheAgencysRealBlocksGiveTheirHoursAndIndexes) {
    // The expected values are texts, so the comparison also covers rounding and the kept zero of
    // "12.0".
    struct Hour {
        int hour;
        const char* temperature;
        const char* humidity;
        const char* index;
    };
    struct Case {
        const char* file;
        QDate day;
        int firstHour;
        std::vector<Hour> hours;
    };
    const Case cases[] = {
        {"real/amedas_data.json",
         QDate(2024, 11, 23),
         18,
         {{18, "12.0", "45", "54.9"}, {19, "10.9", "49", "53.4"}, {20, "10.3", "53", "52.5"}}},
        {"real/jma-point-14163-20261004_21.json", QDate(2026, 10, 4), 21, {{21, "12.0", "85", "54.0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray json = ReadFixture(QString::fromLatin1(c.file));
        // Stops on an empty fixture here, so that it is not mistaken for a block that fails to
        // read.
        ASSERT_FALSE(json.isEmpty());
        auto read = TAmedasBlock::Read(json, QString::fromLatin1(c.file));
        ASSERT_TRUE(read) << read.Error().toStdString();
        auto& readings = *read;
        // Only the block's own three hours count; the ten-minute keys are not hours.
        EXPECT_EQ(TAmedasBlock::KeepOwnHours(readings, c.day, c.firstHour), 0);
        TDayHours day;
        TAmedasBlock::FillDay(day, c.day, readings);
        // Goes through the whole day, not just the listed hours: an hour the block does not give
        // must stay invalid. Hour 21, for example, is looked up in Items(20), and in the 札幌 case
        // it is the only valid one.
        for (int hour = 1; hour <= 24; ++hour) {
            const auto expected =
                std::find_if(c.hours.begin(), c.hours.end(), [&](const Hour& h) { return h.hour == hour; });
            const TDisComf* observed = day.Items(hour - 1);
            if (expected == c.hours.end()) {
                EXPECT_FALSE(observed->Valid()) << hour;
                continue;
            }
            EXPECT_EQ(observed->GetTemperatureText(), QString::fromLatin1(expected->temperature)) << hour;
            EXPECT_EQ(observed->GetHumidityText(), QString::fromLatin1(expected->humidity)) << hour;
            EXPECT_EQ(observed->GetIndexText(), QString::fromLatin1(expected->index)) << hour;
        }
    }
}

} // namespace
