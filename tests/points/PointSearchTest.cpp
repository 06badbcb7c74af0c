#include "points/PointSearch.h"

#include "points/PointCatalogue.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>

namespace {

class PointSearchTest : public ::testing::Test {
protected:
    // googletest runs this once, before the suite's first test and before a fixture exists, hence
    // the static members. A test that changed these objects would affect the ones after it.
    static void SetUpTestSuite() {
        catalogue = new TDM1;
        catalogue->LoadFrom(QStringLiteral(SULTRIX_DATA_DIR "/"));
        search = new TPointSearch(TPointSearch::FromCatalogue(*catalogue));
    }
    static void TearDownTestSuite() {
        // Torn down in the reverse order of building: the search goes before the catalogue it was
        // made from.
        delete search;
        delete catalogue;
    }
    static TDM1* catalogue;
    static TPointSearch* search;
};

TDM1* PointSearchTest::catalogue = nullptr;
TPointSearch* PointSearchTest::search = nullptr;

TEST_F(PointSearchTest, EveryStationOfTheCatalogueIsSearched) {
    EXPECT_EQ(search->Count(), 784);
}

// Watched places are stored by station number: each leads back to its station.
TEST_F(PointSearchTest, AStationNumberLeadsToItsStationAndTheNameItIsShownBy) {
    struct Case {
        const char* station;
        // Zeros mean that the row leaves these three numbers unchecked.
        int area, pref, point;
        const char* shown; // nullptr: not in the catalogue
    };
    const Case cases[] = {
        {"62078", 7, 3, 1, "大阪"},
        {"33136", 0, 0, 0, "山形（岩手）"},
        {"35426", 0, 0, 0, "山形（山形）"},
        {"99999", 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A number not in the catalogue gives an entry whose AreaNo is 0, so that field tells a
        // miss from a hit.
        const TPointEntry entry = search->ByStation(QString::fromLatin1(c.station));
        if (!c.shown) {
            EXPECT_EQ(entry.AreaNo, 0) << c.station;
            continue;
        }
        EXPECT_EQ(entry.Station, QString::fromLatin1(c.station));
        EXPECT_TRUE(entry.PointURL.startsWith(QString::fromLatin1(c.station) + QStringLiteral(".html?")));
        // 山形 is a name in two prefectures, so it is shown with the prefecture in full-width
        // brackets; 大阪 is shown bare.
        EXPECT_EQ(search->ShownName(entry), QString::fromUtf8(c.shown)) << c.station;
        if (c.area != 0) {
            EXPECT_EQ(std::tuple(entry.AreaNo, entry.PrefNo, entry.PointNo), std::tuple(c.area, c.pref, c.point));
        }
    }
}

TEST_F(PointSearchTest, TypedTextFindsTheStationMeantFirst) {
    struct Case {
        const char16_t* typed;
        const char16_t* first;
        const char16_t* prefecture;
    };
    const Case cases[] = {
        {u"tokyo", u"東京", u"東京"},
        {u"Tokyo", u"東京", u"東京"},
        {u"toukyou", u"東京", u"東京"},
        {u"Tōkyō", u"東京", u"東京"},
        {u"ＴＯＫＹＯ", u"東京", u"東京"},
        {u"東京", u"東京", u"東京"},
        {u"とうきょう", u"東京", u"東京"},
        {u"トウキョウ", u"東京", u"東京"},
        {u"ﾄｳｷｮｳ", u"東京", u"東京"},
        {u"nukabira", u"ぬかびら源泉郷", u"十勝"},
        {u"ぬかびら", u"ぬかびら源泉郷", u"十勝"},
        {u"なは", u"那覇", u"沖縄"},
        {u"なはー", u"那覇", u"沖縄"}, // the long-vowel mark is forgiven
        {u"naha", u"那覇", u"沖縄"},
        {u"那覇", u"那覇", u"沖縄"},
        {u"oosaka", u"大阪", u"大阪"},
        // Namesakes: the agency's staffed station, the city's, comes first.
        {u"yamagata", u"山形", u"山形"},
        {u"山形", u"山形", u"山形"},
        {u"やまがた", u"山形", u"山形"},
        {u"山口", u"山口", u"山口"},
        {u"さが", u"佐賀", u"佐賀"},
        {u"佐賀", u"佐賀", u"佐賀"},
        {u"下関", u"下関", u"山口"},
        // A second word names the prefecture, also 北海道 for its sub-prefectures' groups.
        {u"山形 岩手", u"山形", u"岩手"},
        {u"山形（岩手）", u"山形", u"岩手"},
        {u"札幌 北海道", u"札幌", u"石狩・後志"},
        {u"札幌（北海道）", u"札幌", u"石狩・後志"},
        {u"旭川 北海道", u"旭川", u"上川"},
        // Hepburn with m, Kunrei, readings of English-style Latin names.
        {u"monbetsu", u"紋別", u"オホーツク"},
        {u"mombetsu", u"紋別", u"オホーツク"},
        {u"hukuoka", u"福岡", u"福岡"},
        {u"sizuoka", u"静岡", u"静岡"},
        {u"tiba", u"千葉", u"千葉"},
        {u"fujisan", u"富士山", u"山梨"},
        {u"Mt. Fuji", u"富士山", u"山梨"},
        {u"soyamisaki", u"宗谷岬", u"宗谷・留萌"},
        {u"kawaguchiko", u"河口湖", u"山梨"},
        {u"nasukogen", u"那須高原", u"栃木"},
        // ヶ, ケ and が are one.
        {u"友ヶ島", u"友ケ島", u"和歌山"},
        {u"ともがしま", u"友ケ島", u"和歌山"},
        // The passport's long vowels.
        {u"Ohtsu", u"大津", u"滋賀"},
        {u"Kohchi", u"高知", u"高知"},
        {u"Ohita", u"大分", u"大分"}, // before a vowel too: おおいた
        {u"Ohasa", u"大朝", u"広島"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const QList<TPointEntry> found = search->Find(typed);
        ASSERT_FALSE(found.isEmpty()) << typed.toStdString();
        EXPECT_EQ(found[0].Name, QString::fromUtf16(c.first)) << typed.toStdString();
        EXPECT_EQ(found[0].PrefName, QString::fromUtf16(c.prefecture)) << typed.toStdString();
        EXPECT_TRUE(found[0].Town.isEmpty()) << typed.toStdString();
    }
    EXPECT_TRUE(search->IsSharedName(QStringLiteral("山形")));
    EXPECT_FALSE(search->IsSharedName(QStringLiteral("那覇")));
}

// A municipality without a station, however written, offers its nearest
// stations, nearest first; a prefecture its capital's main station, then its
// other staffed ones, without a distance.
TEST_F(PointSearchTest, TownsAndPrefecturesOfferTheirStations) {
    struct Case {
        const char16_t* typed;
        const char16_t* town;
        const char16_t* first;
        bool prefecture;
    };
    const Case cases[] = {
        {u"江戸川", u"江戸川区", u"東京", false},
        {u"新宿", u"新宿区", u"東京", false},
        {u"新宿区", u"新宿区", u"東京", false},
        {u"しんじゅく", u"新宿区", u"東京", false},
        {u"shinjuku", u"新宿区", u"東京", false},
        {u"渋谷", u"渋谷区", u"東京", false},
        {u"浦安", u"浦安市", u"東京", false},   // as near as 船橋, and staffed
        {u"中央区", u"中央区", u"東京", false}, // Tokyo's, before the wards of that name
        {u"札幌市中央区", u"札幌市中央区", u"札幌", false},
        {u"青森市", u"青森市", u"青森", false},
        {u"福島町", u"福島町", u"松前", false},
        {u"北海道", u"北海道", u"札幌", true},
        {u"ほっかいどう", u"北海道", u"札幌", true},
        {u"hokkaido", u"北海道", u"札幌", true},
        {u"埼玉県", u"埼玉県", u"さいたま", true},
        {u"さいたまけん", u"埼玉県", u"さいたま", true},
        {u"tochigi", u"栃木県", u"宇都宮", true},
        {u"三重県", u"三重県", u"津", true},
        {u"滋賀", u"滋賀県", u"大津", true},
        {u"沖縄", u"沖縄県", u"那覇", true},
        {u"kagawaken", u"香川県", u"高松", true},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const QList<TPointEntry> found = search->Find(typed);
        ASSERT_GE(found.size(), 2) << typed.toStdString();
        EXPECT_EQ(found[0].Name, QString::fromUtf16(c.first)) << typed.toStdString();
        EXPECT_EQ(found[0].Town, QString::fromUtf16(c.town)) << typed.toStdString();
        if (c.prefecture) {
            EXPECT_EQ(found[0].DistanceKm, -1) << typed.toStdString();
            EXPECT_TRUE(found[1].Staffed) << typed.toStdString();
        } else {
            EXPECT_GE(found[0].DistanceKm, 0) << typed.toStdString();
            EXPECT_LE(found[0].DistanceKm, 15) << typed.toStdString();
            EXPECT_LE(found[0].DistanceKm, found[1].DistanceKm) << typed.toStdString();
        }
        QSet<QString> stations;
        for (const TPointEntry& entry : found) {
            EXPECT_FALSE(stations.contains(entry.Station)) << typed.toStdString() << " offers a station twice";
            stations.insert(entry.Station);
        }
    }
    // A station of the name comes before the town's offers, and once.
    const QList<TPointEntry> takamatsu = search->Find(QStringLiteral("高松"));
    ASSERT_FALSE(takamatsu.isEmpty());
    EXPECT_TRUE(takamatsu[0].Town.isEmpty());
    EXPECT_EQ(std::count_if(takamatsu.begin(), takamatsu.end(),
                            [](const TPointEntry& entry) { return entry.Station == QStringLiteral("72086"); }),
              1);
}

// A municipality's name shared by two prefectures: the one of the prefecture
// the text names, or else of home's, comes first.
TEST_F(PointSearchTest, ANamesakeTownOfThePrefectureNamedOrOfHomeComesFirst) {
    struct Case {
        const char16_t* typed;
        const char* home;
        const char* first; // station
        const char16_t* town;
    };
    const Case cases[] = {
        {u"森町 北海道", "", "23226", u"森町"},     // 北斗, not 静岡's 天竜
        {u"清水町 北海道", "", "20356", u"清水町"}, // 新得, not 静岡's 三島
        {u"清水町", "", "50206", u"清水町"},        // nearest first without a preference
        {u"清水町", "20432", "20356", u"清水町"},   // home 帯広
        {u"森町", "14163", "23226", u"森町"},       // home 札幌: another group of 北海道
        {u"森町", "50331", "50386", u"森町"},       // home 静岡
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString() + " from " + c.home);
        const QList<TPointEntry> found = search->Find(typed, 50, QString::fromLatin1(c.home));
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found[0].Station, QString::fromLatin1(c.first)) << found[0].Name.toStdString();
        EXPECT_EQ(found[0].Town, QString::fromUtf16(c.town));
    }
}

// One slip of a finger still finds the place, but only where nothing matches exactly.
TEST_F(PointSearchTest, ATypoFindsThePlaceWhereNothingMatchesExactly) {
    const std::pair<const char*, const char16_t*> cases[] = {
        {"takamtsu", u"高松"},                            // a letter missing
        {"sappporo", u"札幌"},                            // one doubled
        {"kumamoot", u"熊本"},                            // two swapped
        {"nagpya", u"名古屋"},                            // one wrong
        {"shinjyku", u"東京"},                            // a town's, through 新宿区
        {"kagpshima", u"鹿児島"},   {"hokaido", u"札幌"}, // a prefecture's, through 北海道
        {"kawagchikko", u"河口湖"},                       // two slips in a long name
    };
    for (const auto& [typed, first] : cases) {
        const QList<TPointEntry> found = search->Find(QString::fromLatin1(typed));
        ASSERT_FALSE(found.isEmpty()) << typed;
        EXPECT_EQ(found[0].Name, QString::fromUtf16(first)) << typed;
    }
    // 奈良 is one letter from 那覇, and each is found alone when typed exactly.
    for (const char* exact : {"nara", "naha"})
        for (const TPointEntry& entry : search->Find(QString::fromLatin1(exact)))
            EXPECT_NE(entry.Name, QString::fromUtf8(exact == std::string("nara") ? "那覇" : "奈良")) << exact;
    EXPECT_TRUE(search->Find(QStringLiteral("xqzv")).isEmpty());
}

// Over the whole catalogue: every municipality's name offers one of its own
// nearest stations (or one of a namesake town's) or a station of that name
// first, and a slip of a finger in a station's romaji still finds it first
// nearly always (namesakes like 士別 and 標津, both shibetsu, cannot be told apart).
TEST_F(PointSearchTest, EveryMunicipalityAndMostTyposFindTheirPlace) {
    ClientDataSet& towns = catalogue->CDSTown;
    ASSERT_TRUE(towns.Active());
    QHash<QString, QSet<QString>> offersOfName;
    for (towns.First(); !towns.Eof(); towns.Next()) {
        if (towns.FieldAsString(QStringLiteral("TownKind")) != QStringLiteral("市"))
            continue;
        for (const QString& offer : towns.FieldAsString(QStringLiteral("Stations")).split(u'/'))
            offersOfName[towns.FieldAsString(QStringLiteral("TownName"))].insert(offer.left(5));
    }
    EXPECT_GT(offersOfName.size(), 1800);
    QStringList missed;
    for (auto it = offersOfName.cbegin(); it != offersOfName.cend(); ++it) {
        const QList<TPointEntry> found = search->Find(it.key(), 1);
        if (found.isEmpty() || !(it.value().contains(found[0].Station) || found[0].Town.isEmpty()))
            missed.append(it.key());
    }
    EXPECT_TRUE(missed.isEmpty()) << missed.join(u' ').toStdString();

    int typos = 0, foundFirst = 0;
    for (const TPointEntry& entry : search->Entries()) {
        const QString word = entry.Romaji.section(u' ', 0, 0);
        if (word.size() < 6)
            continue;
        const int middle = int(word.size()) / 2;
        QString swapped = word, missing = word;
        std::swap(swapped[middle - 1], swapped[middle]);
        missing.remove(middle, 1);
        for (const QString& typo : {swapped, missing}) {
            const QList<TPointEntry> found = search->Find(typo, 1);
            ++typos;
            foundFirst += !found.isEmpty() && found[0].Station == entry.Station ? 1 : 0;
        }
    }
    EXPECT_GT(typos, 1000);
    EXPECT_GE(foundFirst, typos * 85 / 100) << foundFirst << " of " << typos;
}

// Every station is found first by its name, its reading in hiragana and its
// Hepburn romaji, each with its prefecture.
TEST_F(PointSearchTest, EveryStationIsFoundFirstByEachWayOfWritingWithItsPrefecture) {
    int stations = 0;
    QStringList missed;
    for (const TPointEntry& entry : search->Entries()) {
        ++stations;
        QString hiragana = entry.Kana;
        // Katakana from U+30A1 to U+30F6 lie 0x60 above their hiragana: ト, U+30C8, becomes と,
        // U+3068. The long-vowel mark U+30FC is outside the range and stays. The loop edits a
        // copy, so the entry keeps its own Kana.
        for (QChar& c : hiragana)
            if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
                c = QChar(c.unicode() - 0x60);
        // Romaji can hold several spellings separated by spaces; the first is taken as the Hepburn
        // one.
        const QString hepburn = entry.Romaji.section(u' ', 0, 0);
        for (const QString& form : {entry.Name, hiragana, hepburn}) {
            const QString typed = form + u' ' + entry.PrefName;
            const QList<TPointEntry> found = search->Find(typed, 1);
            // The three numbers identify a station, whereas its name may be shared. Misses are
            // gathered so that one run reports them all.
            if (found.isEmpty() || found[0].AreaNo != entry.AreaNo || found[0].PrefNo != entry.PrefNo ||
                found[0].PointNo != entry.PointNo)
                missed.append(typed + QStringLiteral(" → ") + (found.isEmpty() ? QString() : found[0].Name));
        }
    }
    EXPECT_EQ(stations, 784);
    EXPECT_TRUE(missed.isEmpty()) << missed.size() << ": " << missed.join(QStringLiteral(", ")).toStdString();
}

// Exact before starts-with before contains.
TEST_F(PointSearchTest, ExactThenStartsWithThenContains) {
    const auto station = [](int number, const char* name, const char* kana, const char* roman) {
        TPointEntry entry;
        entry.AreaNo = entry.PrefNo = 1;
        entry.PointNo = number;
        entry.Name = QString::fromUtf8(name);
        entry.Kana = QString::fromUtf8(kana);
        entry.Roman = QString::fromUtf8(roman);
        return entry;
    };
    TPointSearch small;
    // Added with the weakest match first, so merely keeping the order of insertion could not pass.
    // For おおさか, オオサカ is exact, オオサカミナミ starts with it, キタオオサカ contains it and キョウト does not match.
    small.Add(station(1, "北大阪", "キタオオサカ", "Kitaosaka"));
    small.Add(station(2, "大阪南", "オオサカミナミ", "Osakaminami"));
    small.Add(station(3, "大阪", "オオサカ", "Osaka"));
    small.Add(station(4, "京都", "キョウト", "Kyoto"));
    QStringList names;
    for (const TPointEntry& entry : small.Find(QStringLiteral("おおさか")))
        names.append(entry.Name);
    EXPECT_EQ(names, QStringList({"大阪", "大阪南", "北大阪"}));
    // A limit gives that many, the first ones.
    const QList<TPointEntry> limited = small.Find(QStringLiteral("おおさか"), 2);
    ASSERT_EQ(limited.size(), 2);
    EXPECT_EQ(limited[1].Name, QStringLiteral("大阪南"));
    // Blank text finds nothing, not the whole list.
    EXPECT_TRUE(small.Find(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(small.Find(QStringLiteral("zzz")).isEmpty());
}

} // namespace
