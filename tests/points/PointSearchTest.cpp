#include "points/PointSearch.h"

#include "points/PointCatalogue.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class PointSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue = new TDM1;
        catalogue->LoadFrom(QStringLiteral(SULTRIX_DATA_DIR "/"));
        search = new TPointSearch(TPointSearch::FromCatalogue(*catalogue));
    }
    static void TearDownTestSuite() {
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

TEST_F(PointSearchTest, TypedTextFindsItsStationFirst) {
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
        {u"nukabira", u"ぬかびら源泉郷", u"十勝"},
        {u"ぬかびら", u"ぬかびら源泉郷", u"十勝"},
        {u"なは", u"那覇", u"沖縄"},
        {u"なはー", u"那覇", u"沖縄"}, // the long-vowel mark is forgiven
        {u"naha", u"那覇", u"沖縄"},
        {u"那覇", u"那覇", u"沖縄"},
        {u"oosaka", u"大阪", u"大阪"},
    };
    for (const Case& c : cases) {
        const QList<TPointEntry> found = search->Find(QString::fromUtf16(c.typed));
        ASSERT_FALSE(found.isEmpty()) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(found[0].Name, QString::fromUtf16(c.first)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(found[0].PrefName, QString::fromUtf16(c.prefecture)) << QString::fromUtf16(c.typed).toStdString();
    }
}

// Exact before starts-with before contains.
TEST_F(PointSearchTest, ExactThenStartsWithThenContains) {
    TPointSearch small;
    small.Add({1, 1, 1, QStringLiteral("北大阪"), QStringLiteral("キタオオサカ"), QStringLiteral("Kitaosaka"), {}});
    small.Add({1, 1, 2, QStringLiteral("大阪南"), QStringLiteral("オオサカミナミ"), QStringLiteral("Osakaminami"), {}});
    small.Add({1, 1, 3, QStringLiteral("大阪"), QStringLiteral("オオサカ"), QStringLiteral("Osaka"), {}});
    small.Add({1, 1, 4, QStringLiteral("京都"), QStringLiteral("キョウト"), QStringLiteral("Kyoto"), {}});
    QStringList names;
    for (const TPointEntry& entry : small.Find(QStringLiteral("おおさか")))
        names.append(entry.Name);
    EXPECT_EQ(names, QStringList({"大阪", "大阪南", "北大阪"}));
    // A limit gives that many, the first ones.
    const QList<TPointEntry> limited = small.Find(QStringLiteral("おおさか"), 2);
    ASSERT_EQ(limited.size(), 2);
    EXPECT_EQ(limited[1].Name, QStringLiteral("大阪南"));
    EXPECT_TRUE(small.Find(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(small.Find(QStringLiteral("zzz")).isEmpty());
}

} // namespace
