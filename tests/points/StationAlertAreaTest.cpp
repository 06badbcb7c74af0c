#include "points/StationAlertArea.h"

#include "observation/WbgtFiles.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kCatalogue = QStringLiteral(SULTRIX_DATA_DIR "/tblPointMst.xml");

// The alert file's 58 area lines as display number and sub number.
std::set<std::pair<int, int>> AlertFileAreas() {
    std::set<std::pair<int, int>> areas;
    for (const int number : {11, 12, 14, 17, 18, 20, 21, 23, 31, 32, 33, 34, 35, 36, 40, 41, 42, 43, 44,
                             45, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62, 63, 64, 65, 66,
                             67, 68, 69, 71, 72, 73, 74, 81, 82, 83, 84, 85, 86, 87, 91, 92, 93, 94})
        areas.insert({number, 0});
    areas.insert({88, 1});
    areas.insert({88, 2});
    return areas;
}

TEST(StationAlertArea, EachSpecialCaseFindsTheAreaTheMinistryIssuesFor) {
    const std::pair<const char*, const char*> cases[] = {
        {"13277", "12/0"},                    // 留萌, in 上川・留萌地方
        {"15041", "12/0"},                    // 朱鞠内: its number says 空知, the ministry says 上川
        {"16091", "14/0"},                    // 小樽 (後志), in 石狩・空知・後志地方
        {"19432", "18/0"},                    // 釧路, in 釧路・根室地方
        {"22327", "21/0"},                    // 浦河 (日高), in 胆振・日高地方
        {"24217", "23/0"},                    // 江差 (檜山), in 渡島・檜山地方
        {"44263", "44/0"},                    // 八丈島 and 父島: Tokyo's islands are 東京都's
        {"44301", "44/0"}, {"88317", "88/1"}, // 鹿児島 and 屋久島: the mainland area
        {"88686", "88/1"}, {"88837", "88/2"}, // 名瀬 (奄美市) and 古仁屋 (大島郡): 奄美地方
        {"88901", "88/2"}, {"91197", "91/0"}, // 那覇, 南大東, 宮古島, 石垣島: Okinawa's four areas
        {"92011", "92/0"}, {"93041", "93/0"}, {"94081", "94/0"},
        {"72086", "72/0"}, {"99999", ""}, // not in the catalogue
    };
    for (const auto& [station, area] : cases)
        EXPECT_EQ(StationAlertArea(kCatalogue, QString::fromLatin1(station)), QString::fromLatin1(area)) << station;
}

TEST(StationAlertArea, EveryCatalogueStationIsInExactlyOneAreaOfTheAlertFile) {
    const QByteArray xml = ReadBytes(kCatalogue);
    static const QRegularExpression row(QStringLiteral("PointURL=\"(\\d{5})\\.html[^\"]*\".*AlertArea=\"([^\"]*)\""));
    const std::set<std::pair<int, int>> areas = AlertFileAreas();
    std::set<std::pair<int, int>> used;
    int stations = 0;
    for (auto match = row.globalMatch(QString::fromUtf8(xml)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const TWbgtAreaKey key = TWbgtAreaKey::FromText(found.captured(2));
        EXPECT_TRUE(areas.count({key.number, key.sub})) << found.captured(1).toStdString();
        used.insert({key.number, key.sub});
        ++stations;
    }
    EXPECT_EQ(stations, 784);
    // And every area has a station to show it.
    EXPECT_EQ(used, areas);
}

TEST(StationAlertArea, AFileWithoutTheColumnOrNoFileGivesNone) {
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("tblPointMst.xml"));
    WriteBytes(old, "<DATAPACKET><ROWDATA><ROW PointURL=\"72086.html?groupCode=54\"/></ROWDATA></DATAPACKET>");
    EXPECT_EQ(StationAlertArea(old, QStringLiteral("72086")), QString());
    EXPECT_EQ(StationAlertArea(folder.filePath(QStringLiteral("missing.xml")), QStringLiteral("72086")), QString());
    EXPECT_FALSE(TWbgtAreaKey::FromText(QString()).Valid());
    EXPECT_FALSE(TWbgtAreaKey::FromText(QStringLiteral("44")).Valid());
    EXPECT_FALSE(TWbgtAreaKey::FromText(QStringLiteral("x/0")).Valid());
}

} // namespace
