/*
 * Follows an observation page from its lines to a list of hours: SetLines cuts the lines into
 * cells, GetValue reads the cells and adds one observation per hour, and Count and Items give
 * access to them. Some tests fetch the page from a test server with ReadPageAt, which goes through
 * GetURL to SetLines; others hand SetLines a small table built here, often with a line changed.
 * GetValue works on the cells held at that moment, so it has to come after loading. Failures while
 * loading or reading do not reach the caller but appear as error lines in the trace, which the
 * tests record and count.
 */
#include "observation/PageReader.h"

#include "platform/Exception.h"
#include "support/PageService.h"
#include "support/TestSupport.h"
#include "support/WaitedGet.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// A cell as the reader expects it: the exact opening it strips, the value, the closing tag. An
// empty value gives a cell that is present but holds no text.
QString Value(const QString& v) {
    return TDisComfs::ValueCellStart + v + QStringLiteral("</td>");
}

// A small table with only the three columns the reader needs, every cell on a
// line of its own and the row tags on lines without cells.
QStringList MiniTable(int hourRows, const QString& temperature = QStringLiteral("20"),
                      const QString& humidity = QStringLiteral("50")) {
    // Other tests change lines by position: 3, 4 and 5 hold the first three headings and 8 the
    // fourth. The hour rows start at 12 and take five lines each, so hour 1 has its temperature at
    // 14 and its humidity at 15. With 24 hours the table has 12 + 24 × 5 + 2 = 134 lines. Adding
    // or moving a line here shifts these positions.
    QStringList lines = {QStringLiteral("<html><body>"),
                         QStringLiteral("<table>"),
                         QStringLiteral("<tr>"),
                         TDisComfs::HeaderCells[0],
                         TDisComfs::HeaderCells[1],
                         TDisComfs::HeaderCells[2],
                         QStringLiteral("</tr>"),
                         QStringLiteral("<tr>"),
                         TDisComfs::HeaderCells[3],
                         QStringLiteral("<td class=\"block top\">(℃)</td>"),
                         QStringLiteral("<td class=\"block top\">(％)</td>"),
                         QStringLiteral("</tr>")};
    for (int hour = 1; hour <= hourRows; ++hour)
        lines << QStringLiteral("<tr>") << QStringLiteral("<td class=\"time left\">%1</td>").arg(hour)
              << Value(temperature) << Value(humidity) << QStringLiteral("</tr>");
    // Two lines close the page, and the test that cuts the table short subtracts exactly these
    // two.
    lines << QStringLiteral("</table>") << QStringLiteral("</body></html>");
    return lines;
}

// Runs loading and reading in their required order. A page whose headings do not match yields 0
// rather than an exception.
int ObservationsOf(const QStringList& lines) {
    TDisComfs comfs;
    comfs.SetLines(lines);
    comfs.GetValue();
    return comfs.Count();
}

class DisComfsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.SetPage("/today.html", ReadFixture(QStringLiteral("today.html")));
        // The same page behind a UTF-8 byte order mark, so a difference in the cells can come from
        // the mark alone.
        server.SetPage("/bom.html", "\xEF\xBB\xBF" + ReadFixture(QStringLiteral("today.html")));
        // An empty body is still a successful response, unlike /missing.html, which is not set
        // here and answers 404.
        server.SetPage("/empty.html", "");
    }

    // Declared before the server, so it is created first and destroyed last. GoogleTest builds a
    // new fixture for each test, so no lines carry over from one test to the next.
    RecordingTraceSink trace;
    PageService server;
};

// A German desktop reads 22,0 as a number: the pages still write 22.0.
TEST_F(DisComfsPageTest, APageIsReadWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDisComfs today;
    ReadPageAt(today, server.Url("/today.html"));
    today.GetValue();
    // Set back before the assertions, because a failing ASSERT_EQ leaves the function at once and
    // the German locale, which is shared by the whole process, would stay on for later tests.
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(today.Count(), 24);
    EXPECT_TRUE(today.Items(0)->Valid());
    // An exact comparison with a double: 18.8 held as a float and widened would not be equal.
    EXPECT_EQ(today.Items(0)->Temperature(), 18.8);
    EXPECT_EQ(today.Items(0)->GetIndexText(), QStringLiteral("65.2"));
}

TEST_F(DisComfsPageTest, ARealisticPageGivesTwentyFourHoursWithTheLaterOnesNotObserved) {
    TDisComfs today;
    ReadPageAt(today, server.Url("/today.html"));
    today.GetValue();
    ASSERT_EQ(today.Count(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(today.Items(i)->Hour(), i + 1);
        // Hours without values are still listed, so position i is hour i + 1 throughout, and
        // validity alone tells the first 14 from the rest.
        EXPECT_EQ(today.Items(i)->Valid(), i < 14) << "hour " << i + 1;
    }
    EXPECT_EQ(today.Items(0)->GetTemperatureText(), QStringLiteral("18.8"));
    EXPECT_EQ(today.Items(0)->GetHumidityText(), QStringLiteral("86"));
    // 0.81 × 18.8 + 0.86 × (0.99 × 18.8 − 14.3) + 46.3 = 65.236.
    EXPECT_EQ(today.Items(0)->GetIndexText(), QStringLiteral("65.2"));
    EXPECT_TRUE(today.Items(14)->GetIndexText().isEmpty());
    // The SetLines pair lies inside the GetURL pair because GetURL hands over the lines itself,
    // while GetValue is a separate call. Comparing the whole list also shows that the ten hours
    // without observation write no error line.
    EXPECT_EQ(
        trace.lines,
        QStringList({QStringLiteral("処理開始|TDisComfs.GetURL"), QStringLiteral("処理開始|TDisComfs.SetLines"),
                     QStringLiteral("処理終了|TDisComfs.SetLines"), QStringLiteral("処理終了|TDisComfs.GetURL"),
                     QStringLiteral("処理開始|TDisComfs.GetValue"), QStringLiteral("処理終了|TDisComfs.GetValue")}));
}

TEST_F(DisComfsPageTest, AByteOrderMarkChangesNothing) {
    TDisComfs plain, withBom;
    ReadPageAt(plain, server.Url("/today.html"));
    ReadPageAt(withBom, server.Url("/bom.html"));
    EXPECT_EQ(withBom.Cells(), plain.Cells());
    // Two empty lists would be equal too, so this makes sure that the page was really cut into
    // cells.
    EXPECT_FALSE(plain.Cells().isEmpty());
}

TEST_F(DisComfsPageTest, AFailedRequestIsReportedOnceAndKeepsTheCells) {
    TDisComfs comfs;
    // Gives the object cells to lose; an empty one could not show that they are kept.
    comfs.SetLines(MiniTable(24));
    const QStringList cellsBefore = comfs.Cells();
    ReadPageAt(comfs, server.Url("/missing.html"));
    EXPECT_EQ(comfs.Cells(), cellsBefore);
    ASSERT_EQ(trace.Errors().size(), 1);
    // The status line of the response is part of the message; what follows the last bar is left
    // open.
    EXPECT_TRUE(trace.Errors()[0].startsWith(QStringLiteral("例外　　|TDisComfs.GetURL:HTTP/1.1 404 Not Found|")));
    // The closing line is written even when the request fails.
    EXPECT_TRUE(trace.lines.endsWith(QStringLiteral("処理終了|TDisComfs.GetURL")));
}

TEST_F(DisComfsPageTest, NoPageYieldsNoObservation) {
    struct Case {
        const char* name;
        QString url;
        // An empty page counts as loaded and is no error. A refused connection is reported once,
        // and the GetValue that follows adds no second report.
        qsizetype errors;
    };
    const Case cases[] = {
        {"emptyResponse", server.Url("/empty.html"), 0},
        {"refusedConnection", QStringLiteral("http://127.0.0.1:%1/x").arg(UnusedLoopbackPort()), 1},
    };
    for (const Case& c : cases) {
        // The cases share the fixture's sink, so each has to start from an empty trace for its
        // error count to be its own.
        trace.lines.clear();
        TDisComfs comfs;
        ReadPageAt(comfs, c.url);
        comfs.GetValue();
        EXPECT_EQ(comfs.Count(), 0) << c.name;
        EXPECT_EQ(trace.Errors().size(), c.errors) << c.name;
    }
}

struct LayoutCase {
    const char* name;
    // A function rather than a finished list, so each case builds and changes its own table when
    // its test runs.
    std::function<QStringList()> lines;
    int observations;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class PageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayoutTest, GivesTheExpectedNumberOfObservations) {
    RecordingTraceSink trace;
    EXPECT_EQ(ObservationsOf(GetParam().lines()), GetParam().observations);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayoutTest,
                         ::testing::Values(LayoutCase{"complete", [] { return MiniTable(24); }, 24},
                                           LayoutCase{"noPage", [] { return QStringList(); }, 0},
                                           LayoutCase{"noTopLeftLine",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // Takes out the top left heading, which SetLines
                                                          // needs to accept a page; without it GetValue has no
                                                          // cells to read.
                                                          l.removeAt(3);
                                                          return l;
                                                      },
                                                      0},
                                           LayoutCase{"topLeftLineWithRowTag",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // The whole line has to be the heading, so a row tag
                                                          // in front of it is enough to leave the page
                                                          // unrecognised.
                                                          l[3] = QStringLiteral("<tr>") + l[3];
                                                          return l;
                                                      },
                                                      0},
                                           LayoutCase{"topLeftLineWithTrailingSpace",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // The comparison does not trim, so a single space at
                                                          // the end counts as a difference.
                                                          l[3] += u' ';
                                                          return l;
                                                      },
                                                      0},
                                           LayoutCase{"headingsInOtherCase",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // Case is ignored when headings are compared, both
                                                          // for the top left line and for a heading further
                                                          // on.
                                                          l[3] =
                                                              QStringLiteral("<td class=\"TIME TOP_LEFT\">時刻</td>");
                                                          l[8] = QStringLiteral("<td CLASS=\"time left\">時</td>");
                                                          return l;
                                                      },
                                                      24},
                                           LayoutCase{"upperCaseTagsAreNotCells",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // Cutting into cells, by contrast, looks for the
                                                          // tags in lower case. This line is therefore no
                                                          // cell, and the temperature heading is not found.
                                                          l[4] = QStringLiteral(
                                                              "<TD class=\"block top bgcolor\">気温</TD>");
                                                          return l;
                                                      },
                                                      0},
                                           LayoutCase{"textAfterACellSpoilsTheNextHeading",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // The heading on this line is still cut out whole,
                                                          // but the space left behind its closing tag goes in
                                                          // front of the next cell, so the humidity heading no
                                                          // longer matches.
                                                          l[4] += QStringLiteral(" ");
                                                          return l;
                                                      },
                                                      0},
                                           LayoutCase{"tabsAreDeletedFirst",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          for (QString& line : l)
                                                              line = QStringLiteral("\t\t") + line + u'\t';
                                                          return l;
                                                      },
                                                      24},
                                           LayoutCase{"missingHumidityHeading",
                                                      [] {
                                                          QStringList l = MiniTable(24);
                                                          // The headings are expected in sequence, so here the
                                                          // hour heading stands in the place of the humidity
                                                          // one.
                                                          l.removeAt(5);
                                                          return l;
                                                      },
                                                      0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisComfsCells, TwoCellsOnOneLineAreBothCutAndTheSecondStartsAtItsTag) {
    TDisComfs comfs;
    // Text between two cells of the same line is dropped: the junk belongs to neither of them.
    comfs.SetLines(
        {TDisComfs::HeaderCells[0], QStringLiteral("<td>a</td> junk <td>b</td>"), QStringLiteral("<td>c</td>")});
    EXPECT_EQ(comfs.Cells(), QStringList({TDisComfs::HeaderCells[0], QStringLiteral("<td>a</td>"),
                                          QStringLiteral("<td>b</td>"), QStringLiteral("<td>c</td>")}));
}

TEST(DisComfsCells, TextAfterTheLastCellOfALineStartsTheNextCell) {
    TDisComfs comfs;
    // What follows the last closing tag of a line stays pending. The row's closing tag is kept,
    // the opening tag from the next line is added to it, and both end up in front of cell b.
    comfs.SetLines({TDisComfs::HeaderCells[0], QStringLiteral("<td>a</td></tr>"), QStringLiteral("<tr>"),
                    QStringLiteral("<td>b</td>")});
    EXPECT_EQ(comfs.Cells(), QStringList({TDisComfs::HeaderCells[0], QStringLiteral("<td>a</td>"),
                                          QStringLiteral("</tr><tr><td>b</td>")}));
}

TEST(DisComfsCells, AValueCellSplitOverTwoLinesIsOneCell) {
    QStringList lines = MiniTable(24);
    const qsizetype firstTemperature = lines.indexOf(Value(QStringLiteral("20")));
    // The order of these edits matters. The value replaces the old cell at 14, then the opening is
    // inserted before it, which pushes the humidity from 15 to 16; hence firstTemperature + 2.
    lines[firstTemperature] = QStringLiteral("25.3</td>");
    lines.insert(firstTemperature, TDisComfs::ValueCellStart);
    lines[firstTemperature + 2] = TDisComfs::ValueCellStart + QStringLiteral("\t60\t</td>");
    TDisComfs comfs;
    comfs.SetLines(lines);
    comfs.GetValue();
    ASSERT_EQ(comfs.Count(), 24);
    EXPECT_EQ(comfs.Items(0)->GetTemperatureText(), QStringLiteral("25.3"));
    EXPECT_EQ(comfs.Items(0)->GetHumidityText(), QStringLiteral("60"));
    EXPECT_EQ(comfs.Items(0)->GetIndexText(), QStringLiteral("73.2"));
}

TEST(DisComfsCells, APageWithoutTheTopLeftLineKeepsTheOldCells) {
    TDisComfs comfs;
    comfs.SetLines(MiniTable(24));
    const QStringList before = comfs.Cells();
    // A page without the top left heading is refused as a whole. Filled cells are therefore no
    // proof that the last page was accepted.
    comfs.SetLines({QStringLiteral("<td>x</td>")});
    EXPECT_EQ(comfs.Cells(), before);
}

TEST(DisComfsValues, EmptyValueCellsGiveAnInvalidTemperatureAndAZeroHumidity) {
    TDisComfs comfs;
    comfs.SetLines(MiniTable(24, QString(), QString()));
    comfs.GetValue();
    // A row with empty cells still makes an observation, just not a valid one.
    ASSERT_EQ(comfs.Count(), 24);
    EXPECT_FALSE(comfs.Items(0)->Valid());
    EXPECT_EQ(comfs.Items(0)->Humidity(), 0.0);
}

TEST(DisComfsValues, ACellWithoutTheValueOpeningIsReadWhole) {
    QStringList lines = MiniTable(24);
    const qsizetype firstHumidity = lines.indexOf(Value(QStringLiteral("50")));
    // This has the tags of a cell but not the opening in ValueCellStart, so nothing is stripped
    // and the tags stay in the text.
    lines[firstHumidity] = QStringLiteral("<td>50</td>");
    TDisComfs comfs;
    comfs.SetLines(lines);
    comfs.GetValue();
    // Read whole, the cell is no number: the hour has no humidity and does not count.
    EXPECT_FALSE(comfs.Items(0)->Valid());
    // The fault stays within hour 1: the changed line is still one cell, so the cells after it
    // keep their places.
    EXPECT_TRUE(comfs.Items(1)->Valid());
}

TEST(DisComfsValues, ATableEndingInsideHourTwentyKeepsTwentyObservationsAndReportsOnce) {
    struct Cut {
        const char* name;
        int dropLines; // lines removed from the end of hour 20's row
        bool lastValid;
        const char* lastIndex;
    };
    // An hour the table ends inside does not count, whichever cell is missing.
    for (const Cut& cut : {Cut{"humidityMissing", 2, false, ""}, Cut{"temperatureMissing", 3, false, ""}}) {
        SCOPED_TRACE(cut.name);
        QStringList lines = MiniTable(20);
        // MiniTable(20) has 114 lines. Dropping 2 + 2 leaves 110, ending with the temperature of
        // hour 20; dropping 2 + 3 leaves 109, ending with its hour label.
        lines.resize(lines.size() - 2 - cut.dropLines); // "</table>", "</body>" and the cut cells
        RecordingTraceSink trace;
        TDisComfs comfs;
        comfs.SetLines(lines);
        comfs.GetValue();
        // The unfinished hour 20 remains in the list, not valid, rather than being taken out
        // again.
        ASSERT_EQ(comfs.Count(), 20);
        EXPECT_EQ(comfs.Items(19)->Valid(), cut.lastValid);
        EXPECT_EQ(comfs.Items(19)->GetIndexText(), QString::fromLatin1(cut.lastIndex));
        ASSERT_EQ(trace.Errors().size(), 1);
        // The expected text stops at the bracket, so the test does not depend on which index was
        // out of range.
        EXPECT_TRUE(trace.Errors()[0].startsWith(
            QStringLiteral("例外　　|TDisComfs.GetValue:リストのインデックスが範囲を超えています (")));
        // GetValue keeps the range error to itself and still writes its closing line.
        EXPECT_EQ(trace.lines.last(), QStringLiteral("処理終了|TDisComfs.GetValue"));
    }
}

TEST(DisComfsValues, GetValueTwiceAppendsASecondSet) {
    TDisComfs comfs;
    comfs.SetLines(MiniTable(24));
    comfs.GetValue();
    // GetValue does not clear the list first, so reading again into the same object adds to the
    // old set, and the hours restart at 1 from index 24.
    comfs.GetValue();
    EXPECT_EQ(comfs.Count(), 48);
    EXPECT_EQ(comfs.Items(24)->Hour(), 1);
}

TEST(DisComfsValues, ItemsOutsideTheListRaiseTheListIndexError) {
    TDisComfs comfs;
    try {
        // Unlike GetValue, Items lets the range error reach its caller, with the requested index
        // in the message.
        comfs.Items(0);
        // Reached when nothing was thrown; FAIL records the failure and leaves the function.
        FAIL() << "no failure";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("リストのインデックスが範囲を超えています (0)"));
    }
    // With one entry, 0 is the sole valid index, and −1 and 1 test both sides of it.
    comfs.Add();
    EXPECT_NO_THROW(comfs.Items(0));
    EXPECT_THROW(comfs.Items(-1), EListError);
    EXPECT_THROW(comfs.Items(1), EListError);
}

} // namespace
