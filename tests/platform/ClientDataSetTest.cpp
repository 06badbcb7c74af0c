#include "platform/ClientDataSet.h"

#include "platform/Exception.h"
#include "points/PointCatalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The three linked catalogue tables as the program declares them.
struct Catalogue : TDM1 {
    ClientDataSet& area = CDSArea;
    ClientDataSet& pref = CDSPref;
    ClientDataSet& point = CDSPoint;
};

QStringList Column(ClientDataSet& table, const QString& field) {
    QStringList values;
    for (table.First(); !table.Eof(); table.Next())
        values.append(table.FieldAsString(field));
    return values;
}

QString Packet(const QString& fields, const QString& rows) {
    return QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                          "<METADATA><FIELDS>%1</FIELDS><PARAMS/></METADATA><ROWDATA>%2</ROWDATA></DATAPACKET>")
        .arg(fields, rows);
}

const QString kAreaFields = QStringLiteral(
    "<FIELD attrname=\"AreaNo\" fieldtype=\"i2\"/><FIELD attrname=\"AreaName\" fieldtype=\"string\" WIDTH=\"20\"/>");

class ClientDataSetFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
        return path;
    }
    QTemporaryDir dir;
    Catalogue tables;
};

TEST(RealCatalogue, LoadsAndFollowsTheLinks) {
    Catalogue tables;
    tables.LoadFrom(QStringLiteral(SULTRIX_DATA_DIR "/"));
    EXPECT_EQ(tables.area.RecordCount(), 11);
    EXPECT_EQ(Column(tables.area, "AreaName").first(), QStringLiteral("北海道"));

    ASSERT_TRUE(tables.area.Locate({"AreaNo"}, {9}));
    EXPECT_EQ(Column(tables.pref, "PrefName"), QStringList({QStringLiteral("香川"), QStringLiteral("徳島"),
                                                            QStringLiteral("愛媛"), QStringLiteral("高知")}));
    tables.pref.First();
    EXPECT_EQ(tables.pref.FieldAsInteger("AreaNo"), 9);
    EXPECT_EQ(tables.pref.FieldAsInteger("PrefNo"), 1);
    tables.point.First();
    EXPECT_EQ(tables.point.FieldAsString("PointName"), QStringLiteral("高松"));
    EXPECT_EQ(tables.point.FieldAsString("PointURL"), QStringLiteral("72086.html?groupCode=54&amp;areaCode=000"));

    // Every prefecture's points carry its numbers, in PointNo order from 1.
    int points = 0;
    for (tables.area.First(); !tables.area.Eof(); tables.area.Next())
        for (tables.pref.First(); !tables.pref.Eof(); tables.pref.Next()) {
            int expected = 1;
            for (tables.point.First(); !tables.point.Eof(); tables.point.Next(), ++expected, ++points) {
                EXPECT_EQ(tables.point.FieldAsInteger("AreaNo"), tables.area.FieldAsInteger("AreaNo"));
                EXPECT_EQ(tables.point.FieldAsInteger("PrefNo"), tables.pref.FieldAsInteger("PrefNo"));
                EXPECT_EQ(tables.point.FieldAsInteger("PointNo"), expected);
            }
            EXPECT_GT(expected, 1) << "a prefecture without points";
        }
    EXPECT_EQ(points, 784);
}

TEST_F(ClientDataSetFileTest, RowsAreOrderedByTheIndexWhateverTheFileOrder) {
    Write("tblAreaMst.xml", Packet(kAreaFields, "<ROW AreaNo=\"3\" AreaName=\"c\"/><ROW AreaNo=\"1\" AreaName=\"a\"/>"
                                                "<ROW AreaNo=\"2\" AreaName=\"b\"/>"));
    tables.area.LoadFromFile(dir.filePath("tblAreaMst.xml"));
    EXPECT_EQ(Column(tables.area, "AreaName"), QStringList({"a", "b", "c"}));
}

TEST_F(ClientDataSetFileTest, TheFirstOfEqualRowsAnswersASearch) {
    Write("tblAreaMst.xml",
          Packet(kAreaFields, "<ROW AreaNo=\"2\" AreaName=\"first\"/>"
                              "<ROW AreaNo=\"1\" AreaName=\"x\"/><ROW AreaNo=\"2\" AreaName=\"second\"/>"));
    tables.area.LoadFromFile(dir.filePath("tblAreaMst.xml"));
    ASSERT_TRUE(tables.area.Locate({"AreaNo"}, {2}));
    EXPECT_EQ(tables.area.FieldAsString("AreaName"), QStringLiteral("first"));
    EXPECT_FALSE(tables.area.Locate({"AreaNo"}, {7}));
}

TEST_F(ClientDataSetFileTest, AttributeValuesAreUnescaped) {
    Write("tblAreaMst.xml", Packet(kAreaFields, "<ROW AreaNo=\"1\" AreaName=\"a&amp;amp;b &lt;&quot;\"/>"));
    tables.area.LoadFromFile(dir.filePath("tblAreaMst.xml"));
    EXPECT_EQ(tables.area.FieldAsString("AreaName"), QStringLiteral("a&amp;b <\""));
}

TEST_F(ClientDataSetFileTest, APacketWithoutRowsIsAnEmptyTable) {
    Write("tblAreaMst.xml", Packet(kAreaFields, ""));
    tables.area.LoadFromFile(dir.filePath("tblAreaMst.xml"));
    EXPECT_TRUE(tables.area.Active());
    tables.area.First();
    EXPECT_TRUE(tables.area.Eof());
    EXPECT_EQ(tables.area.RecordCount(), 0);
    EXPECT_FALSE(tables.area.Locate({"AreaNo"}, {1}));
}

TEST_F(ClientDataSetFileTest, ADetailOfAnEmptyMasterShowsNothing) {
    Write("a.xml", Packet(kAreaFields, ""));
    tables.area.LoadFromFile(dir.filePath("a.xml"));
    tables.pref.LoadFromFile(QStringLiteral(SULTRIX_DATA_DIR "/tblPrefMst.xml"));
    tables.pref.First();
    EXPECT_TRUE(tables.pref.Eof());
}

struct BadFileCase {
    const char* name;
    const char* content; // nullptr: no file at all
    const char* fault;
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTableFileTest : public ClientDataSetFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadTableFileTest, RaisesAMessageNamingTheFileAndTheFault) {
    const QString path = dir.filePath("tblAreaMst.xml");
    if (GetParam().content)
        Write("tblAreaMst.xml", QString::fromUtf8(GetParam().content));
    try {
        tables.area.LoadFromFile(path);
        FAIL() << "no failure";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(path + ": ")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().fault))) << e.Message().toStdString();
    }
    EXPECT_FALSE(tables.area.Active());
    EXPECT_THROW(tables.area.First(), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTableFileTest,
    ::testing::Values(BadFileCase{"missing", nullptr, "cannot open"},
                      BadFileCase{"brokenXml", "<DATAPACKET><METADATA>", "XML error"},
                      BadFileCase{"notAPacket", "<html><body/></html>", "not a data packet"},
                      BadFileCase{"emptyFile", "", "XML error"},
                      BadFileCase{"missingColumn",
                                  "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"AreaNo\" fieldtype=\"i2\"/></FIELDS>"
                                  "</METADATA><ROWDATA/></DATAPACKET>",
                                  "AreaName is missing"},
                      BadFileCase{"badNumber",
                                  "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"AreaNo\" fieldtype=\"i2\"/>"
                                  "<FIELD attrname=\"AreaName\" fieldtype=\"string\"/></FIELDS></METADATA>"
                                  "<ROWDATA><ROW AreaNo=\"nine\" AreaName=\"x\"/></ROWDATA></DATAPACKET>",
                                  "not a valid value for AreaNo"},
                      BadFileCase{
                          "documentType",
                          "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<DATAPACKET><ROWDATA><ROW AreaName=\"&x;\"/></ROWDATA></DATAPACKET>",
                          "document type"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 100 MB catalogue once held the window's thread for a minute.
TEST_F(ClientDataSetFileTest, AFileFarLargerThanACatalogueIsRefusedUnread) {
    const QString row = QStringLiteral("<ROW AreaNo=\"1\" AreaName=\"%1\"/>").arg(QString(100, u'x'));
    const qsizetype rows = ClientDataSet::MaxFileBytes / row.size() + 1;
    const QString path = Write("tblAreaMst.xml", Packet(kAreaFields, row.repeated(rows)));
    try {
        tables.area.LoadFromFile(path);
        FAIL() << "no failure";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("more than the 4194304 a catalogue can have")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(tables.area.Active());
}

TEST(ClientDataSetClosed, EveryUseOfAClosedTableRaises) {
    Catalogue tables;
    const std::function<void()> uses[] = {
        [&] { tables.pref.First(); },
        [&] { tables.pref.Next(); },
        [&] { tables.pref.Eof(); },
        [&] { tables.pref.Locate({"AreaNo"}, {9}); },
        [&] { tables.pref.FieldAsInteger("AreaNo"); },
        [&] { tables.pref.FieldAsString("PrefName"); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "no failure";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("CDSPref: 閉じているデータセットでは操作を実行できません"));
        }
    }
}

} // namespace
