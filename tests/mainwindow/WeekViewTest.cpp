/*
 * Drives the one-week dialog by keyboard and compares what it shows with the hours the program
 * holds. The fixture first writes a second station into the settings, so that there is another
 * place to choose. One session then runs through the whole test: Ctrl+G opens the dialog for 高松,
 * its table, focus order, chart and accessible texts are checked, and the place is switched to 東京.
 * The order of the steps matters, as they share that dialog.
 */
#include "ProgramFixture.h"
#include "observation/DayHours.h"
#include "widgets/WeekDialog.h"

#include <QChart>
#include <QChartView>
#include <QStandardItemModel>
#include <QTableView>
#include <QXYSeries>

namespace {

class WeekViewTest : public AmedasWindowTest {
protected:
    void SetUp() override {
        AmedasWindowTest::SetUp();
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("Watch", "Points", "44132");
    }
    // Waits up to ten seconds until the note is hidden and the table has ten rows: seven past
    // days, today in row 7 and two rows after it. A timeout is reported with the note's text, but
    // the dialog is still returned, since EXPECT does not end the test.
    TWeekDialog* OpenedWeek() {
        QTest::keyClick(form, Qt::Key_G, Qt::ControlModifier);
        TWeekDialog* week = program->WeekDialog();
        EXPECT_TRUE(week->isVisible());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !week->NoteLabel->isVisible() && week->Rows->rowCount() == 10; }, 10'000))
            << week->NoteLabel->text().toStdString();
        return week;
    }
    static QStringList Row(const TWeekDialog& week, int row) {
        QStringList cells;
        for (int column = 0; column < week.Rows->columnCount(); ++column)
            cells.append(week.Rows->item(row, column)->text());
        return cells;
    }
    // The highest discomfort index of a place's live today, as its days give it.
    QString HighestToday(const QString& station) const {
        // The place must be known and today's hours read before the call, because both are
        // dereferenced directly.
        const TDayHours& today = *program->Core().FindPlace(station)->Days().today;
        float highest = 0;
        for (int i = 0; i < today.Count(); ++i)
            if (today.Items(i)->Valid())
                highest = std::max(highest, today.Items(i)->GetDiscomfortIndex());
        // A fixed single decimal with a point: a highest index of 81 gives "81.0", not "81".
        return QString::number(double(highest), 'f', 1);
    }
};

TEST_F(WeekViewTest, CtrlGShowsTheShownPlacesWeekAndAWatchedPlaceChosenInItShowsOnlyItsOwn) {
    ShowWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->Core().Reading(); }, 10'000));
    TWeekDialog* week = OpenedWeek();
    EXPECT_EQ(week->windowTitle(), QStringLiteral("高松 の一週間の推移"));
    EXPECT_EQ(Row(*week, 0)[0], QStringLiteral("7/13（月）"));
    EXPECT_EQ(Row(*week, 7)[0], QStringLiteral("今日 7/20（月）"));
    // The space after the number marks its end, so "81.0" cannot match the start of a longer
    // number.
    EXPECT_TRUE(Row(*week, 7)[1].startsWith(HighestToday(QStringLiteral("72086")) + u' '))
        << Row(*week, 7)[1].toStdString();
    EXPECT_TRUE(Row(*week, 8)[2].contains(QStringLiteral("（予報）"))) << Row(*week, 8)[2].toStdString();
    // The keyboard starts on today, in the table; the chart takes no focus.
    EXPECT_EQ(week->Table->currentIndex().row(), 7);
    EXPECT_EQ(week->ChartView->focusPolicy(), Qt::NoFocus);
    ASSERT_TRUE(QTest::qWaitForWindowActive(week));
    EXPECT_EQ(QApplication::focusWidget(), week->Table);
    // Tab goes round the place, the table and Close, the chart never in it.
    QStringList chain;
    // Focus starts on the table, so three steps that end on the table again show a closed ring of
    // three stops.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain.append(QApplication::focusWidget()->metaObject()->className());
    }
    EXPECT_EQ(chain, (QStringList{"QPushButton", "QComboBox", "QTableView"}));
    // Every observed hour is in the chart: seven days and today's 14.
    int discomfortPoints = 0;
    // The observed hours may be spread over several series, so the points of the named and the
    // unnamed ones are added up; the pen width leaves out thinner lines. The sum must be 7 × 24 +
    // 14 = 182.
    for (QAbstractSeries* series : week->ChartView->chart()->series())
        if (series->name() == QStringLiteral("不快指数（観測）") || series->name().isEmpty())
            if (auto* line = qobject_cast<QXYSeries*>(series); line && line->pen().widthF() > 2)
                discomfortPoints += line->count();
    EXPECT_EQ(discomfortPoints, 7 * 24 + 14);
    // A screen reader hears each row as a sentence.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(week->Table);
    ASSERT_TRUE(table && table->tableInterface());
    QAccessibleInterface* todayCell = table->tableInterface()->cellAt(7, 1);
    ASSERT_TRUE(todayCell);
    EXPECT_EQ(todayCell->text(QAccessible::Name), Row(*week, 7)[1]);
    EXPECT_TRUE(week->Rows->item(7, 1)->toolTip().startsWith(QStringLiteral("今日 7/20（月）。不快指数の最高 ")));
    const QList<QStringList> takamatsu = {Row(*week, 0), Row(*week, 7)};

    // 東京, chosen by keyboard in the view.
    week->PlaceBox->setFocus();
    QTest::keyClick(week->PlaceBox, Qt::Key_Down);
    EXPECT_EQ(week->Station(), QStringLiteral("44132"));
    EXPECT_EQ(week->PlaceBox->accessibleDescription(), QStringLiteral("東京"));
    // The title is awaited before the note: the note is already hidden from 高松, so waiting for it
    // alone could pass before 東京 is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return week->windowTitle() == QStringLiteral("東京 の一週間の推移"); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !week->NoteLabel->isVisible(); }, 10'000))
        << week->NoteLabel->text().toStdString();
    EXPECT_TRUE(Row(*week, 7)[1].startsWith(HighestToday(QStringLiteral("44132")) + u' '))
        << Row(*week, 7)[1].toStdString();
    EXPECT_NE((QList<QStringList>{Row(*week, 0), Row(*week, 7)}), takamatsu);

    // A refresh of the place not chosen changes nothing in the view.
    const QStringList tokyoToday = Row(*week, 7);
    Tick();
    EXPECT_EQ(week->windowTitle(), QStringLiteral("東京 の一週間の推移"));
    EXPECT_EQ(Row(*week, 7), tokyoToday);
}

} // namespace
