/*
 * Checks how TIniFileData turns a settings file into fields and stores them again. Most tests
 * write a file into a temporary program folder, construct a TIniFileData, which reads that file at
 * once, and compare its fields, its ReadWarnings and the recorded trace. Write stores the chosen
 * point and WriteChoices the settings window's values; both must keep what else the file holds and
 * must refuse a file whose reading failed. Failures come back as text in ReadFailure and
 * WriteFailure and as trace lines, so the tests look there and expect no exception.
 */
#include "settings/Settings.h"

#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace {

// One comparable value for the point and its two prefixes, so that a test checks a whole reading
// with a single EXPECT_EQ. PointAlertArea is not part of it: two readings can be equal here and
// still differ in their alert area.
struct Fields {
    QString today, yesterday, url, name;
    int area, pref, point;
    bool operator==(const Fields&) const = default;
};

// The braces fill Fields by position. Reordering its four strings or its three numbers without
// changing this list would still compile and would compare, say, today's prefix with yesterday's.
Fields FieldsOf(const TIniFileData& data) {
    return {data.TodayPrefix, data.YesterdayPrefix, data.PointURL, data.PointName,
            data.AreaNo,      data.PrefNo,          data.PointNo};
}

// gtest builds a new fixture for each test, so the recorded lines start empty there. Within one
// test they pile up over several readings, which is why the loops that count trace lines clear
// them first.
class IniFileDataTest : public ::testing::Test {
protected:
    QString SettingsPath() const { return dir.filePath(QStringLiteral("Sultrix.ini")); }

    TemporaryProgramFolder dir;
    RecordingTraceSink trace;
};

TEST_F(IniFileDataTest, WithoutAFileThePointIsTakamatsu) {
    // The constructor does the reading: no call to Read follows, yet the trace below holds its
    // start and end.
    const TIniFileData data;
    EXPECT_EQ(data.PointName, QStringLiteral("高松"));
    EXPECT_EQ(data.AreaNo, 9);
    EXPECT_EQ(data.PrefNo, 1);
    EXPECT_EQ(data.PointNo, 1);
    // The page keeps its ampersand in the escaped form &amp; and the address is the plain join of
    // prefix and page, so nothing is unescaped on the way.
    EXPECT_EQ(data.GetTodayURL(),
              TIniFileData::DefaultTodayPrefix.toString() + QStringLiteral("72086.html?groupCode=54&amp;areaCode=000"));
    EXPECT_TRUE(
        data.GetTodayURL().endsWith(QStringLiteral("/jp/amedas_h/today-72086.html?groupCode=54&amp;areaCode=000")));
    EXPECT_TRUE(data.GetYesterdayURL().endsWith(
        QStringLiteral("/jp/amedas_h/yesterday-72086.html?groupCode=54&amp;areaCode=000")));
    // Reading must leave no file behind; only a write creates one.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    // The whole trace is compared, so a missing file must cause neither a warning nor an error
    // line between the start and the end.
    EXPECT_EQ(trace.lines, QStringList({QStringLiteral("処理開始|TIniFileData.Read"),
                                        QStringLiteral("処理終了|TIniFileData.Read")}));
}

// A value meant as "never" turns the alert off; any other that is no band
// gives the default; each is said, in the warnings the window shows and the log.
TEST_F(IniFileDataTest, TheAlertBandComesFromItsOwnSection) {
    struct Case {
        const char* text;
        // Band=0 and Band=-1 both give 0, but only -1 is warned about. Values above the range, and
        // text, give 6 instead, so a mistyped number does not silence the alert.
        int band;
        const char* warning; // empty: none
    };
    const Case cases[] = {
        {"", 6, ""},
        {"[Alert]\nBand=5\n", 5, ""},
        {"[Alert]\nBand=0\n", 0, ""},
        // The top band, 85 and above, is a band like any other.
        {"[Alert]\nBand=7\n", 7, ""},
        {"[Alert]\nBand=8\n", 6, "[Alert] Band=8 is no band 0 to 7: 6 is used"},
        {"[Alert]\nBand=hot\n", 6, "[Alert] Band=hot is no band 0 to 7: 6 is used"},
        {"[Alert]\nBand=9\n", 6, "[Alert] Band=9 is no band 0 to 7: 6 is used"},
        {"[Alert]\nBand=-1\n", 0, "[Alert] Band=-1 is below 0: the alert is off"},
    };
    for (const Case& c : cases) {
        WriteBytes(SettingsPath(), c.text);
        trace.lines.clear();
        TIniFileData data;
        EXPECT_EQ(data.AlertBand, c.band) << c.text;
        // *c.warning is the text's first character, which is the terminator for "". An empty
        // warning thus expects an empty list, not a list holding one empty string.
        const QStringList expected = *c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList();
        EXPECT_EQ(data.ReadWarnings, expected) << c.text;
        // The same number must reach the log as reaches ReadWarnings: one line where a warning is
        // expected, none where the value is accepted.
        EXPECT_EQ(trace.lines.filter(QStringLiteral("TIniFileData: [Alert]")).size(), expected.size()) << c.text;
    }
}

// What the user does: each value that cannot be used is said, and gives the default.
TEST_F(IniFileDataTest, WhatTheUserDoesComesFromTheActivitySection) {
    struct Case {
        const char* text;
        TActivity activity;
        TAcclimatisationRule rule;
        const char* warning; // empty: none
    };
    // A default-constructed TActivity is the expected result wherever the section is missing or
    // its values are refused. The {} in the rule column plays the same part for
    // TAcclimatisationRule.
    const TActivity daily;
    // Each key falls back alone. With For=work and Work=heavy the kind stays Work and only the
    // intensity becomes Moderate; with HotDays=9 just that number returns to 4.
    const Case cases[] = {
        {"", daily, {}, ""},
        {"[Activity]\nFor=Sport\n", {TActivityKind::Sport}, {}, ""},
        {"[Activity]\nFor=work\nWork=rest\nUsedToHeat=1\n", {TActivityKind::Work, TWorkIntensity::Rest, true}, {}, ""},
        {"[Activity]\nFor=running\n", daily, {}, "[Activity] For=running is none of daily, sport, work: daily is used"},
        {"[Activity]\nFor=work\nWork=heavy\n",
         {TActivityKind::Work, TWorkIntensity::Moderate, false},
         {},
         "[Activity] Work=heavy is none of rest, light, moderate: moderate is used"},
        {"[Activity]\nUsedToHeat=yes\n", daily, {}, "[Activity] UsedToHeat=yes is neither 1 nor 0: 0 is used"},
        {"[Activity]\nHeatFrom=26\nHotDays=3\nJump=2.5\n", daily, {26, 3, 2.5f}, ""},
        {"[Activity]\nHotDays=9\n", daily, {}, "[Activity] HotDays=9 is no number 1 to 7: 4 is used"},
    };
    for (const Case& c : cases) {
        WriteBytes(SettingsPath(), c.text);
        TIniFileData data;
        EXPECT_EQ(data.Activity, c.activity) << c.text;
        EXPECT_EQ(data.Acclimatisation, c.rule) << c.text;
        const QStringList expected = *c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList();
        EXPECT_EQ(data.ReadWarnings, expected) << c.text;
    }
}

TEST_F(IniFileDataTest, TheHeatStressIndexHasItsOwnSectionAndIsNeverWritten) {
    struct Case {
        const char* text;
        const char* base;
        // 25.5 and the whole numbers used here have exact float values, so comparing with
        // EXPECT_EQ needs no tolerance.
        float alert;
        bool warned;
    };
    // Three outcomes are covered: a usable level is taken, and 0 is one; -1 becomes 0 with a
    // warning; hot, 99, 1e9, nan and inf become 28 with a warning. nan needs a case of its own
    // because comparisons with it are false, so a test such as "below 0 or above the limit" would
    // let it through. The [wbgt] case shows that section and key names match in either letter
    // case.
    const Case cases[] = {
        {"", "https://www.wbgt.env.go.jp/", 28, false},
        {"[WBGT]\nAlert=activity\n", "https://www.wbgt.env.go.jp/", 28, false},
        {"[WBGT]\nBase=http://127.0.0.1:9/w/\nAlert=31\n", "http://127.0.0.1:9/w/", 31, false},
        {"[wbgt]\nalert=25.5\n", "https://www.wbgt.env.go.jp/", 25.5f, false},
        {"[WBGT]\nAlert=0\n", "https://www.wbgt.env.go.jp/", 0, false},
        {"[WBGT]\nAlert=hot\n", "https://www.wbgt.env.go.jp/", 28, true},
        {"[WBGT]\nAlert=-1\n", "https://www.wbgt.env.go.jp/", 0, true},
        {"[WBGT]\nAlert=99\n", "https://www.wbgt.env.go.jp/", 28, true},
        {"[WBGT]\nAlert=1e9\n", "https://www.wbgt.env.go.jp/", 28, true},
        {"[WBGT]\nAlert=nan\n", "https://www.wbgt.env.go.jp/", 28, true},
        {"[WBGT]\nAlert=inf\n", "https://www.wbgt.env.go.jp/", 28, true},
    };
    for (const Case& c : cases) {
        WriteBytes(SettingsPath(), c.text);
        trace.lines.clear();
        TIniFileData data;
        EXPECT_EQ(data.WbgtBase, QString::fromUtf8(c.base)) << c.text;
        EXPECT_EQ(data.WbgtAlert, c.alert) << c.text;
        // Counted by the prefix the log line starts its message with, so the start and end lines
        // of the reading do not disturb the number.
        EXPECT_EQ(trace.lines.filter(QStringLiteral("TIniFileData: [WBGT] Alert=")).size(), c.warned ? 1 : 0) << c.text;
        EXPECT_EQ(data.ReadWarnings.size(), c.warned ? 1 : 0) << c.text;
        // Choosing a point keeps the section as the user wrote it.
        data.Write();
        // value(1) is the first key line under the section header. For the empty text there is no
        // second line, value() then gives an empty array, and an empty array is contained in
        // everything, so that case needs no branch.
        EXPECT_TRUE(ReadBytes(SettingsPath()).contains(QByteArray(c.text).split('\n').value(1))) << c.text;
    }
}

TEST_F(IniFileDataTest, TheSettingsFileIsTheExecutablesNameWithIni) {
    for (const char* executable : {"Sultrix.exe", "Sultrix"}) {
        // The settings name follows from the executable's path: Sultrix.exe loses its suffix
        // before .ini is added, and Sultrix, having none, just gains it. Both must lead to the
        // same file.
        SetExecutablePathForTesting(dir.filePath(QString::fromLatin1(executable)));
        EXPECT_EQ(TIniFileData::SettingsFileName(), SettingsPath());
    }
}

// The point's alert area is believed only for the station it was stored with:
// a point changed by hand falls back to the catalogue, never to another's area.
TEST_F(IniFileDataTest, ThePointsAlertAreaIsOnlyTakenForItsOwnStation) {
    // The stored form is station, colon, area. 44132:44/0 counts while the URL starts with 44132;
    // a bare 44/0 names no station and is dropped. Without a URL key the point is the default
    // 72086, so 72086:72/0 fits it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "72/0"}, // no file: 高松's
        {"[URL]\nAlertArea=72086:72/0\n", "72/0"},
        {"[URL]\nURL=44132.html\nAlertArea=72086:72/0\n", ""}, // stored for 高松
        {"[URL]\nURL=44132.html\nAlertArea=44132:44/0\n", "44/0"},
        {"[URL]\nURL=44132.html\n", ""}, // an earlier version's file
        {"[URL]\nURL=44132.html\nAlertArea=44/0\n", ""},
    };
    for (const auto& [file, area] : cases) {
        WriteBytes(SettingsPath(), file);
        EXPECT_EQ(TIniFileData().PointAlertArea, QString::fromLatin1(area)) << file;
    }
}

// Starts from no file, so what is compared is purely what Write produces from the defaults.
TEST_F(IniFileDataTest, WriteStoresExactlyThePointsKeysInOrder) {
    TIniFileData data;
    data.Write();
    // The comparison is byte for byte: another key, another order, CRLF line ends or a byte-order
    // mark would each fail here. A key added to Write has to be added to this text too.
    EXPECT_EQ(ReadBytes(SettingsPath()),
              (QStringLiteral("[URL]\nURL=72086.html?groupCode=54&amp;areaCode=000\nAreaNo=9\nPrefNo=1\n"
                              "PointNo=1\nPointName=高松\nAlertArea=72086:72/0\nToday=") +
               TIniFileData::DefaultTodayPrefix.toString() + QStringLiteral("\nYesterday=") +
               TIniFileData::DefaultYesterdayPrefix.toString() + u'\n')
                  .toUtf8());
    // A failed write throws nothing to the caller, so the trace has to be asked.
    EXPECT_TRUE(trace.Errors().isEmpty());
}

struct HandEditedCase {
    const char* name;
    const char* file;
    // The complete reading, not just the field under test, so a bad value in one key cannot
    // disturb its neighbours unnoticed.
    Fields expected;
};
// gtest calls this to describe the parameter; without it the struct would be printed as raw bytes.
void PrintTo(const HandEditedCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// beside the one IniFileDataTest already has.
class HandEditedFileTest : public IniFileDataTest, public ::testing::WithParamInterface<HandEditedCase> {};

TEST_P(HandEditedFileTest, ReadsWithTheBuiltInDefaults) {
    WriteBytes(SettingsPath(), GetParam().file);
    EXPECT_EQ(FieldsOf(TIniFileData()), GetParam().expected);
    EXPECT_TRUE(trace.Errors().isEmpty());
}

// The built-in values, so that each case below differs from them just in the field its file sets.
const QString kToday = TIniFileData::DefaultTodayPrefix.toString();
const QString kYesterday = TIniFileData::DefaultYesterdayPrefix.toString();
const QString kPage = QStringLiteral("72086.html?groupCode=54&amp;areaCode=000");

// Letters in a number give the default, 0x0C is read as hexadecimal 12, and -3 is taken as it
// stands, since reading does not limit these numbers to a range. "Today=" is a value, the empty
// one, and does not bring the default back. A URL without a PointName leaves the name at 高松,
// because each key has its default by itself.
INSTANTIATE_TEST_SUITE_P(
    Files, HandEditedFileTest,
    ::testing::Values(
        HandEditedCase{"lettersInPointNo", "[URL]\nPointNo=abc\n", {kToday, kYesterday, kPage, "高松", 9, 1, 1}},
        HandEditedCase{"hexAreaNo", "[URL]\nAreaNo=0x0C\n", {kToday, kYesterday, kPage, "高松", 12, 1, 1}},
        HandEditedCase{"negativePrefNo", "[URL]\nPrefNo=-3\n", {kToday, kYesterday, kPage, "高松", 9, -3, 1}},
        HandEditedCase{"emptyToday", "[URL]\nToday=\n", {"", kYesterday, kPage, "高松", 9, 1, 1}},
        HandEditedCase{"urlWithoutName",
                       "[URL]\nURL=47401.html?groupCode=10\n",
                       {kToday, kYesterday, "47401.html?groupCode=10", "高松", 9, 1, 1}},
        HandEditedCase{"otherSectionOnly", "[TFormMain]\nPointName=x\n", {kToday, kYesterday, kPage, "高松", 9, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileDataTest, AnEmptyTodayMakesTodaysAddressThePointPageAlone) {
    WriteBytes(SettingsPath(), "[URL]\nToday=\n");
    // The address is prefix plus page, and an empty prefix adds nothing.
    EXPECT_EQ(TIniFileData().GetTodayURL(), kPage);
}

// The file has no PointNo, so the two readings are equal only if Read supplies its defaults again
// after Reset has cleared the object.
TEST_F(IniFileDataTest, ResetThenReadEqualsTheConstructor) {
    WriteBytes(SettingsPath(), "[URL]\nURL=x.html\nAreaNo=3\nPrefNo=2\nPointName=東京\n");
    TIniFileData data;
    const Fields constructed = FieldsOf(data);
    // Values found neither in the file nor in the defaults: one that survived Reset or Read would
    // be seen.
    data.AreaNo = 77;
    data.PointName = QStringLiteral("changed");
    data.Reset();
    // Reset empties the fields and does not load the defaults: the name is blank and not 高松, the
    // area 0 and not 9. Between Reset and Read the object therefore names no point.
    EXPECT_EQ(data.PointName, QString());
    EXPECT_EQ(data.AreaNo, 0);
    data.Read();
    EXPECT_EQ(FieldsOf(data), constructed);
}

TEST_F(IniFileDataTest, AnUnreadableFileIsReportedAndTheDefaultsAreUsed) {
    // A folder of that name exists but cannot be read as a file. Unlike taken-away permissions,
    // this also fails for a user such as root, whom permissions do not stop.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Sultrix.ini")));
    TIniFileData data;
    // As with no file at all: 高松, not no station.
    EXPECT_EQ(data.StationCode(), QStringLiteral("72086"));
    EXPECT_FALSE(data.ReadFailure.isEmpty());
    ASSERT_EQ(trace.Errors().size(), 1);
    EXPECT_TRUE(trace.Errors()[0].startsWith(QStringLiteral("例外　　|TIniFileData.Read:")));
    // The end line must follow the error too, so that start and end stay paired in the log.
    EXPECT_EQ(trace.lines.last(), QStringLiteral("処理終了|TIniFileData.Read"));
    // The folder has to go before the next reading, which is to find nothing at all and serve as
    // the standard of comparison.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Sultrix.ini")));
    const TIniFileData none;
    EXPECT_EQ(FieldsOf(data), FieldsOf(none));
}

// A confirmed choice is stored whole or not at all: a file-size limit that
// lets only part of the new file through leaves the old one as it was.
TEST_F(IniFileDataTest, AWriteFailureKeepsTheWholeFileAsItWas) {
    // The old file has another section first and blank lines between the two, so a partial or
    // tidied rewrite would differ from it.
    const QByteArray original = "[TFormMain]\nPlaceShowCmd=3\n\n\n[URL]\nURL=old.html\nAreaNo=1\nPrefNo=1\nPointNo=1\n"
                                "PointName=old\nToday=t\nYesterday=y\n";
    WriteBytes(SettingsPath(), original);
    TIniFileData data;
    data.PointURL = QStringLiteral("new-page.html");
    data.AreaNo = 10;
    data.PointName = QStringLiteral("new");
    // Taken after the changes and before the write: a failed write must leave the new choice in
    // memory, so that it can be tried again.
    const Fields before = FieldsOf(data);

    {
        // The limit is the old file's size, and the new text needs more: new-page.html is five
        // characters longer than old.html and 10 one longer than 1. The block bounds the limit's
        // life, so that the later write has room.
        FileSizeLimit fullDisk(rlim_t(original.size()));
        // Without the limit in force the write would succeed and the checks below would say
        // nothing about a full disk, so the test stops here.
        ASSERT_TRUE(fullDisk.Applied());
        trace.lines.clear();
        data.Write();
    }

    EXPECT_EQ(ReadBytes(SettingsPath()), original);
    EXPECT_EQ(FieldsOf(data), before);
    // The message names the file, so that the user can tell what was not saved.
    EXPECT_TRUE(data.WriteFailure.contains(SettingsPath()));
    ASSERT_EQ(trace.Errors().size(), 1);
    EXPECT_TRUE(trace.Errors()[0].startsWith(QStringLiteral("例外　　|TIniFileData.Write:")));
    EXPECT_EQ(trace.lines.last(), QStringLiteral("処理終了|TIniFileData.Write"));
    // Hidden files are counted because a write's temporary file begins with a dot. One entry means
    // that the settings file is alone and the failed write has cleared up after itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The next write succeeds whole, and clears the failure.
    data.Write();
    // WriteFailure speaks of the latest write only; text left over from the failed one would
    // report a saved choice as lost.
    EXPECT_TRUE(data.WriteFailure.isEmpty());
    EXPECT_TRUE(ReadBytes(SettingsPath()).contains("URL=new-page.html\nAreaNo=10\n"));
}

TEST_F(IniFileDataTest, AWriteRemovesTheTemporaryFilesOfAnInterruptedOne) {
    WriteBytes(SettingsPath(), "[URL]\nPointName=old\n");
    // The pattern a write recognises as its own: a dot, the settings file's name, a marker and six
    // characters. Sultrix.ini.a1B2c3 below has the same six characters but neither dot nor marker,
    // so a looser match would delete a user's file.
    const QString left = dir.filePath(QStringLiteral(".Sultrix.ini.sultrix-save-a1B2c3"));
    WriteBytes(left, "[URL]\nPointName=half");
    // A user's own copies look alike but are not the program's.
    for (const char* name : {"Sultrix.ini.keep", "Sultrix.ini.a1B2c3"})
        WriteBytes(dir.filePath(QString::fromLatin1(name)), "other");
    // Only Write is given the task of clearing up; the checks come after it because a reading
    // alone is not expected to remove anything.
    TIniFileData data;
    data.Write();
    EXPECT_FALSE(QFile::exists(left));
    for (const char* name : {"Sultrix.ini.keep", "Sultrix.ini.a1B2c3"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(name)))) << name;
}

// A UTF-16 file read as defaults must not be replaced by those defaults.
TEST_F(IniFileDataTest, AFileThatCouldNotBeReadIsNeverRewritten) {
    // The length is given because the text holds zero bytes: a constructor that stops at the first
    // one would keep 3 of the 12. The first two bytes are the UTF-16 little-endian mark, and
    // neither value can occur in UTF-8.
    const QByteArray utf16("\xff\xfe[\0U\0R\0L\0]\0", 12);
    WriteBytes(SettingsPath(), utf16);
    TIniFileData data;
    // The refusal tested below depends on this state, so without a ReadFailure the rest would
    // prove nothing.
    ASSERT_FALSE(data.ReadFailure.isEmpty());
    // In memory the object now holds the defaults and a new name. Writing that would look like a
    // good save while the user's own settings were lost.
    data.PointName = QStringLiteral("多度津");
    data.Write();
    EXPECT_EQ(ReadBytes(SettingsPath()), utf16);
    // The refusal has its own wording, which tells it apart from a write that was tried and
    // failed.
    EXPECT_TRUE(data.WriteFailure.contains(QStringLiteral("could not be read, so it is not written")))
        << data.WriteFailure.toStdString();
}

TEST_F(IniFileDataTest, WritesLeaveThePlacementSectionUntouched) {
    WriteBytes(SettingsPath(), "[TFormMain]\nPlaceShowCmd=3\nPlaceNormalPos.Left=-8\n");
    TIniFileData data;
    data.PointName = QStringLiteral("多度津");
    data.Write();
    // The second write starts from the first one's result, so a loss that shows only on rewriting
    // the program's own output is caught as well.
    data.Write();
    const IniFile ini(SettingsPath());
    // The fallback 0 differs from both stored numbers, so a key that had vanished could not pass
    // for a kept one.
    EXPECT_EQ(ini.ReadInteger("TFormMain", "PlaceShowCmd", 0), 3);
    EXPECT_EQ(ini.ReadInteger("TFormMain", "PlaceNormalPos.Left", 0), -8);
    EXPECT_EQ(ini.ReadString("URL", "PointName", ""), QStringLiteral("多度津"));
}

// Which reader a settings file chooses.
struct SourceCase {
    const char* name;
    const char* file;
    std::optional<TObservationSource> expected; // nothing: an error naming the text
};
void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

// Built like HandEditedFileTest: the settings fixture with a parameter added.
class SourceChoiceTest : public IniFileDataTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceChoiceTest, ChoosesTheReader) {
    WriteBytes(SettingsPath(), GetParam().file);
    const TIniFileData data;
    const Expected<TObservationSource> source = data.ObservationSource();
    if (GetParam().expected) {
        // Asserted before the value is taken out with *, and the error text is printed if there is
        // no value.
        ASSERT_TRUE(source.Ok()) << source.Error().toStdString();
        EXPECT_EQ(*source, *GetParam().expected);
    } else {
        ASSERT_FALSE(source.Ok());
        // The error must quote the text it could not use. "json" is fixed here because
        // unknownSource is the one case that expects an error; a further one with another text
        // would need its own.
        EXPECT_TRUE(source.Error().contains(QStringLiteral("\"json\""))) << source.Error().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SourceChoiceTest,
    ::testing::Values(SourceCase{"noFile", "", TObservationSource::Amedas},
                      SourceCase{"retiredPrefixes",
                                 "[URL]\nToday=http://www.jma.go.jp/jp/amedas_h/today-\n"
                                 "Yesterday=http://www.jma.go.jp/jp/amedas_h/yesterday-\n",
                                 TObservationSource::Amedas},
                      SourceCase{"retiredPrefixesOverHttps", "[URL]\nToday=https://www.jma.go.jp/jp/amedas_h/today-\n",
                                 TObservationSource::Amedas},
                      SourceCase{"customPagesWithoutSource",
                                 "[URL]\nToday=http://127.0.0.1:8080/jp/amedas_h/today-\n"
                                 "Yesterday=http://127.0.0.1:8080/jp/amedas_h/yesterday-\n",
                                 TObservationSource::Pages},
                      SourceCase{"customYesterdayOnly", "[URL]\nYesterday=http://pages.example/y-\n",
                                 TObservationSource::Pages},
                      SourceCase{"sourcePagesWithRetiredPrefixes", "[URL]\nSource=pages\n", TObservationSource::Pages},
                      SourceCase{"sourceAmedasWithCustomPages", "[URL]\nSource=amedas\nToday=http://127.0.0.1/t-\n",
                                 TObservationSource::Amedas},
                      SourceCase{"unknownSource", "[URL]\nSource=json\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileDataTest, SourceAndBaseAreReadButNeverWritten) {
    WriteBytes(SettingsPath(), "[URL]\nSource=amedas\nAmedasBase=http://127.0.0.1:9/bosai/amedas/\n");
    TIniFileData data;
    EXPECT_EQ(data.AmedasBase, QStringLiteral("http://127.0.0.1:9/bosai/amedas/"));
    // Changed in memory only. Write stores the point and must leave both keys as the file has
    // them; storing them is the part of WriteChoices.
    data.Source = QStringLiteral("pages");
    data.AmedasBase = QStringLiteral("changed");
    data.Write();
    const IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadString("URL", "Source", ""), QStringLiteral("amedas"));
    EXPECT_EQ(ini.ReadString("URL", "AmedasBase", ""), QStringLiteral("http://127.0.0.1:9/bosai/amedas/"));
    WriteBytes(SettingsPath(), "");
    // The object still holds "changed". Against an empty file, Reset and Read must bring back the
    // built-in address.
    data.Reset();
    data.Read();
    EXPECT_EQ(data.AmedasBase, QStringLiteral("https://www.jma.go.jp/bosai/amedas/"));
}

TEST_F(IniFileDataTest, TheStationCodeIsTheFiveDigitsThePointPageStartsWith) {
    TIniFileData data;
    // Exactly five ASCII digits at the start, followed by the end or by something that is no
    // digit. 7208 is one short, 720861 one too long, and today- puts the digits in the wrong
    // place. The full-width digits are there because QChar::isDigit would accept them.
    const std::pair<const char*, const char*> cases[] = {
        {"72086.html?groupCode=54&amp;areaCode=000", "72086"},
        {"47401.html", "47401"},
        {"72086", "72086"},
        {"", nullptr},
        {"7208.html", nullptr},
        {"720861.html", nullptr},
        {"today-72086.html", nullptr},
        {"７２０８６.html", nullptr},
    };
    for (const auto& [pointUrl, code] : cases) {
        data.PointURL = QString::fromUtf8(pointUrl);
        EXPECT_EQ(data.StationCode(), code ? QString::fromUtf8(code) : QString()) << pointUrl;
        if (!code) {
            // The reason quotes the page as it is, so for an empty page it must show an empty pair
            // of quotes.
            EXPECT_TRUE(data.NoStationCodeReason().contains(u'"' + data.PointURL + u'"'))
                << data.NoStationCodeReason().toStdString();
        }
    }
}

} // namespace

// The settings window's choices: each written under its key in one replace,
// read back the same, with every other key and comment kept.
TEST_F(IniFileDataTest, TheChoicesAreWrittenUnderTheirKeysAndReadBack) {
    struct Case {
        const char* name;
        // Changes the object after it has read the file, as a user's choice would; the defaults
        // case changes nothing.
        std::function<void(TIniFileData&)> choose;
        // Only the listed keys are checked. The first case lists many of them, since WriteChoices
        // also writes values that are still at their default; the others name just what their
        // choice affects.
        std::vector<std::pair<const char*, const char*>> keys; // "Section/Key", value
    };
    const Case cases[] = {
        {"the defaults",
         [](TIniFileData&) {},
         {{"Alert/Band", "6"},
          {"WBGT/Alert", "activity"},
          {"Activity/For", "daily"},
          {"Activity/Work", "moderate"},
          {"Activity/UsedToHeat", "0"},
          {"Activity/HeatFrom", "25"},
          {"Activity/HotDays", "4"},
          {"Activity/Jump", "3"},
          {"Activity/Acclimatisation", "1"},
          {"Activity/Night", "1"},
          {"WBGT/Enabled", "1"},
          {"WBGT/AreaAlerts", "1"},
          {"Tray/Shows", "danger"},
          {"Window/CloseToTray", "1"},
          {"URL/AmedasBase", "https://www.jma.go.jp/bosai/amedas/"}}},
        {"alerts off",
         [](TIniFileData& d) {
             d.AlertBand = 0;
             // While this is true the key is written as the word activity, as in the first case,
             // and the number is not stored. A fixed level therefore needs both assignments, here
             // and in the next case.
             d.WbgtAlertFollowsActivity = false;
             d.WbgtAlert = 0;
             d.NotifyAreaAlerts = false;
         },
         {{"Alert/Band", "0"}, {"WBGT/Alert", "0"}, {"WBGT/AreaAlerts", "0"}}},
        {"a level between the ministry's",
         [](TIniFileData& d) {
             d.WbgtAlertFollowsActivity = false;
             d.WbgtAlert = 25.5f;
         },
         {{"WBGT/Alert", "25.5"}}},
        {"light work, used to the heat, the news of the heat off",
         [](TIniFileData& d) {
             // All three parts are set away from their defaults of daily, moderate and 0, so each
             // of the three keys has to change.
             d.Activity = {TActivityKind::Work, TWorkIntensity::Light, true};
             d.NotifyAcclimatisation = false;
             d.NotifyNight = false;
         },
         {{"Activity/For", "work"},
          {"Activity/Work", "light"},
          {"Activity/UsedToHeat", "1"},
          {"Activity/Acclimatisation", "0"},
          {"Activity/Night", "0"}}},
        {"the index off, its address kept",
         [](TIniFileData& d) { d.WbgtEnabled = false; },
         {{"WBGT/Enabled", "0"}, {"WBGT/Base", "https://www.wbgt.env.go.jp/"}}},
        {"the tray and the window",
         [](TIniFileData& d) {
             // Both differ from what the defaults case writes, danger and 1, so a choice that was
             // not stored would be noticed.
             d.TrayShows = TTrayShows::Discomfort;
             d.CloseToTray = false;
         },
         {{"Tray/Shows", "discomfort"}, {"Window/CloseToTray", "0"}}},
        {"English", [](TIniFileData& d) { d.Language = QStringLiteral("en"); }, {{"Window/Language", "en"}}},
        {"watched places",
         [](TIniFileData& d) {
             d.WatchedStations = {QStringLiteral("44132"), QStringLiteral("62078")};
         },
         {{"Watch/Points", "44132,62078"}}},
        {"the old pages",
         [](TIniFileData& d) {
             // Source is stored beside the prefix, so the reader is chosen by name; the prefix is
             // then compared through GetTodayURL further down.
             d.Source = QStringLiteral("pages");
             d.TodayPrefix = QStringLiteral("http://127.0.0.1:9/today-");
         },
         {{"URL/Source", "pages"}, {"URL/Today", "http://127.0.0.1:9/today-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file as a user might keep it: a comment, a [URL] section with only some of its keys,
        // and a section the program does not know. It is written afresh for each case, so no
        // choice leaks into the next.
        const QByteArray hand = "; mine\n[URL]\nURL=62078.html\nPointName=大阪\n[Mine]\nKey=kept\n";
        WriteBytes(SettingsPath(), hand);
        TIniFileData data;
        c.choose(data);
        data.WriteChoices();
        EXPECT_TRUE(data.WriteFailure.isEmpty());
        const IniFile ini(SettingsPath());
        for (const auto& [key, value] : c.keys) {
            const QString name = QString::fromLatin1(key);
            // The fallback "missing" makes an absent key fail with a clear text and keeps it apart
            // from a key stored empty.
            EXPECT_EQ(ini.ReadString(name.section(u'/', 0, 0), name.section(u'/', 1), "missing"), value) << key;
        }
        const QByteArray written = ReadBytes(SettingsPath());
        for (const char* kept : {"; mine", "URL=62078.html", "PointName=大阪", "[Mine]\nKey=kept"})
            EXPECT_TRUE(written.contains(kept)) << written.constData();
        // A new object knows only what the file says, so a choice kept merely in memory fails the
        // comparisons below.
        TIniFileData again;
        // What WriteChoices writes must be acceptable to Read: a value in a form the reader
        // refuses would come back as its default with a warning.
        EXPECT_TRUE(again.ReadWarnings.isEmpty()) << again.ReadWarnings.join(u'\n').toStdString();
        EXPECT_EQ(again.AlertBand, data.AlertBand);
        EXPECT_EQ(again.WbgtAlert, data.WbgtAlert);
        EXPECT_EQ(again.WbgtEnabled, data.WbgtEnabled);
        EXPECT_EQ(again.NotifyAreaAlerts, data.NotifyAreaAlerts);
        EXPECT_EQ(again.TrayShows, data.TrayShows);
        EXPECT_EQ(again.CloseToTray, data.CloseToTray);
        EXPECT_EQ(again.Language, data.Language);
        // Called without an object, this must give the same language as a full reading does.
        EXPECT_EQ(TIniFileData::StoredLanguage(), data.Language);
        EXPECT_EQ(again.WatchedStations, data.WatchedStations);
        EXPECT_EQ(*again.ObservationSource(), *data.ObservationSource());
        EXPECT_EQ(again.GetTodayURL(), data.GetTodayURL());
    }

    // Watched places: five-digit numbers in the user's order, at most five;
    // anything else is left out and said.
    WriteBytes(SettingsPath(), "[Watch]\nPoints=44132, 62078,abc,44132,1,11111,22222,33333,44444\n");
    // In turn: 44132 is taken, 62078 too, its leading space ignored; abc, the second 44132 and 1
    // are left out; 11111, 22222 and 33333 fill the five places, and 44444 comes too late. Four
    // entries are dropped but three warnings are given, as these go by kind and not by entry.
    TIniFileData watching;
    EXPECT_EQ(watching.WatchedStations, QStringList({"44132", "62078", "11111", "22222", "33333"}));
    EXPECT_EQ(watching.ReadWarnings.size(), 3) << watching.ReadWarnings.join(u'\n').toStdString();
    // However many are left out, each kind is said once; home takes no place.
    QByteArray many = "[URL]\nURL=72086.html\n[Watch]\nPoints=44132,72086,62078,11111,22222,33333";
    // 50000 to 59999: all of them five digits long, different from each other and from those
    // before, so having no place left is the only ground for dropping them.
    for (int i = 0; i < 10000; ++i)
        many += "," + QByteArray::number(50000 + i);
    WriteBytes(SettingsPath(), many + "\n");
    TIniFileData crowded;
    // Six entries although five is the limit: 72086 is the station of the URL above, so it keeps
    // its position in the list without using up a place.
    EXPECT_EQ(crowded.WatchedStations, QStringList({"44132", "72086", "62078", "11111", "22222", "33333"}));
    ASSERT_EQ(crowded.ReadWarnings.size(), 1) << crowded.ReadWarnings.join(u'\n').toStdString();
    // The one message gives the number left out, which keeps the warnings short for a list of this
    // length.
    EXPECT_TRUE(crowded.ReadWarnings[0].contains(QStringLiteral("(10000 in all) is more than 5 places")))
        << crowded.ReadWarnings[0].toStdString();

    // A switch that is neither 1 nor 0 keeps its default and is said.
    WriteBytes(SettingsPath(), "[Window]\nCloseToTray=yes\nLanguage=fr\n[Tray]\nShows=both\n");
    TIniFileData unclear;
    EXPECT_TRUE(unclear.CloseToTray);
    EXPECT_EQ(unclear.TrayShows, TTrayShows::Danger);
    EXPECT_EQ(unclear.Language, QString());
    // fr is refused by this reading as well, so the two ways of asking for the language agree on
    // bad input too.
    EXPECT_EQ(TIniFileData::StoredLanguage(), QString());
    // One warning each for CloseToTray, Language and Shows: a refused value does not end the
    // reading of those after it.
    EXPECT_EQ(unclear.ReadWarnings.size(), 3);

    // A file that could not be read is not rewritten by the choices either.
    WriteBytes(SettingsPath(), "[URL]\nPointName=\xff\xfe\n");
    TIniFileData unreadable;
    // Two bytes that are not UTF-8 inside a single value are enough to fail the whole file, though
    // its section and key are readable.
    ASSERT_FALSE(unreadable.ReadFailure.isEmpty());
    unreadable.WriteChoices();
    // Both checks are needed: the bytes must be unchanged, and the user must be told that the
    // choices were not stored.
    EXPECT_FALSE(unreadable.WriteFailure.isEmpty());
    EXPECT_EQ(ReadBytes(SettingsPath()), QByteArray("[URL]\nPointName=\xff\xfe\n"));
}

// Each refusal names its real reason, after what the address is of.
TEST_F(IniFileDataTest, OnlyUsableAddressesPassTheCheck) {
    // The four addresses and the switch are set straight on the object; what and reason are the
    // expected opening of the message and a part of its explanation.
    struct Case {
        const char* name;
        const char* source;
        const char* amedas;
        const char* today;
        const char* wbgt;
        // An index that is switched off has its address left alone, so the base without a slash is
        // a problem only where this is true.
        bool wbgtOn;
        const char* what; // empty: no problem
        const char* reason;
    };
    // Only addresses in use are judged: the service's base for amedas, the page prefixes for
    // pages, and the heat-stress base while the index is on. An empty heat-stress base passes even
    // then, while an empty service base is refused. Percent escapes count as the characters they
    // stand for, in either letter case, so .%2e/ is a climb like ../. Ports are judged by their
    // number, so 00 is port 0, and behind an IPv6 host the port is what follows the bracket.
    const Case cases[] = {
        {"the defaults", "", "https://www.jma.go.jp/bosai/amedas/", "http://www.jma.go.jp/jp/amedas_h/today-",
         "https://www.wbgt.env.go.jp/", true, "", ""},
        {"a port and an IPv6 host", "amedas", "http://[::1]:8080/amedas/", "", "", true, "", ""},
        {"pages check the pages, not the service", "pages", "nonsense", "http://127.0.0.1:9/today-", "", true, "", ""},
        {"the index off: its address is not asked", "amedas", "http://a.example/", "", "http://w.example", false, "",
         ""},
        {"a base without its slash", "amedas", "http://127.0.0.1:8080/amedas", "", "", true, "観測サービス",
         "末尾を / にしてください"},
        {"no scheme", "amedas", "www.jma.go.jp/bosai/amedas/", "", "", true, "観測サービス", "http:// か https://"},
        {"another scheme", "amedas", "file:///etc/", "", "", true, "観測サービス", "http:// か https://"},
        {"no host", "amedas", "http:///amedas/", "", "", true, "観測サービス", "ホスト名がありません"},
        {"empty", "amedas", "", "", "", true, "観測サービス", "アドレスが空です"},
        {"a port above 65535", "amedas", "http://127.0.0.1:70000/amedas/", "", "", true, "観測サービス",
         "ポート番号は 1 から 65535"},
        {"port 0", "amedas", "http://127.0.0.1:0/amedas/", "", "", true, "観測サービス", "ポート番号は 1 から 65535"},
        {"port 0 of an IPv6 host", "amedas", "http://[::1]:00/amedas/", "", "", true, "観測サービス", "ポート番号は"},
        {"a dot segment the client refuses", "amedas", "http://127.0.0.1/./bosai/amedas/", "", "", true, "観測サービス",
         "パスに . だけの区切りを含めないで"},
        {"a dot segment encoded", "amedas", "http://127.0.0.1/bosai/%2e/amedas/", "", "", true, "観測サービス",
         "パスに . だけの区切り"},
        {"a port that is no number", "amedas", "http://127.0.0.1:80a/amedas/", "", "", true, "観測サービス",
         "ポート番号は"},
        {"a space", "amedas", "http://127.0.0.1/ame das/", "", "", true, "観測サービス", "空白を含めないでください"},
        {"a climb", "amedas", "http://127.0.0.1/amedas/../", "", "", true, "観測サービス", "パスに .. を含めないで"},
        {"a climb encoded", "amedas", "http://127.0.0.1/amedas/%2e%2E/", "", "", true, "観測サービス", "パスに .. を"},
        {"a climb half encoded", "amedas", "http://127.0.0.1/a/.%2e/", "", "", true, "観測サービス", "パスに .. を"},
        {"a fragment", "amedas", "http://127.0.0.1/amedas/#top/", "", "", true, "観測サービス", "# から後"},
        {"a page prefix that is no address", "pages", "", "today-", "", true, "本日のページ", "http:// か"},
        {"a page prefix with a climb", "pages", "", "http://127.0.0.1/../today-", "", true, "本日のページ",
         "パスに .. を"},
        {"a heat-stress base without its slash", "amedas", "http://a.example/", "", "http://w.example", true,
         "暑さ指数", "末尾を / に"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No settings file is written in this test, so each case starts from the defaults, and the
        // fields set below are all that differs.
        TIniFileData data;
        data.Source = QString::fromUtf8(c.source);
        data.AmedasBase = QString::fromUtf8(c.amedas);
        data.TodayPrefix = QString::fromUtf8(c.today);
        // Pages need both prefixes, but the table varies only today's. Yesterday's gets an address
        // that passes, so a problem found is about today's.
        if (data.Source == u"pages")
            data.YesterdayPrefix = QStringLiteral("http://127.0.0.1:9/yesterday-");
        data.WbgtBase = QString::fromUtf8(c.wbgt);
        data.WbgtEnabled = c.wbgtOn;
        const QStringList problems = data.AddressProblems();
        if (*c.what == 0) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        } else {
            // One fault must give one message. An address reported twice, or a second address
            // complained about, fails here before the wording is looked at.
            ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
            EXPECT_TRUE(problems[0].startsWith(QString::fromUtf8(c.what))) << problems[0].toStdString();
            EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.reason))) << problems[0].toStdString();
        }
    }
}
