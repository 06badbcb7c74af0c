#include "widgets/StringGrid.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each cell filled with a colour made from its column and row.
QColor CellColor(int col, int row) {
    // With 4 columns and 25 rows the largest parts are 120 and 240, so they stay within 255 and no
    // two cells share a colour.
    return QColor(40 * col, 10 * row, 200);
}

class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(4);
        grid.SetRowCount(25);
        grid.SetDefaultColWidth(30);
        // Without frame and scroll bars the viewport fills the whole widget, so pixel positions in
        // the tests count from the grid's own corner.
        grid.setFrameShape(QFrame::NoFrame);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.resize(200, 24 + 1 + 5 * 25 + 10); // heading, 5 whole rows and a part of one
        grid.OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect, bool fixed) {
            canvas.fillRect(rect.adjusted(-5, -5, 5, 5), CellColor(col, row)); // clipped to the cell
            calls.push_back({col, row, fixed});
        };
        grid.show();
        QCoreApplication::processEvents();
    }

    QImage Shot() {
        // Drops the records of earlier paints, such as the one after show(), so calls describes
        // this grab alone.
        calls.clear();
        return grid.viewport()->grab().toImage();
    }

    struct Call {
        int col, row;
        bool fixed;
    };
    StringGrid grid;
    std::vector<Call> calls;
};

TEST_F(StringGridTest, PaintsEveryCellThroughTheHandlerBetweenOnePixelLines) {
    grid.clearFocus(); // no focus frame on the current cell
    const QImage shot = Shot();
    // Column 0 spans x 0..29, its grid line is x 30, column 1 starts at x 31.
    EXPECT_EQ(shot.pixelColor(0, 0), CellColor(0, 0));
    EXPECT_EQ(shot.pixelColor(29, 23), CellColor(0, 0));
    EXPECT_NE(shot.pixelColor(30, 10), CellColor(0, 0));
    EXPECT_NE(shot.pixelColor(30, 10), CellColor(1, 0));
    EXPECT_EQ(shot.pixelColor(31, 10), CellColor(1, 0));
    EXPECT_NE(shot.pixelColor(10, 24), CellColor(0, 0)); // the line under the heading
    EXPECT_EQ(shot.pixelColor(10, 25), CellColor(0, 1));
    const auto fixedCall =
        std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.col == 0 && c.row == 3; });
    ASSERT_NE(fixedCall, calls.end());
    EXPECT_TRUE(fixedCall->fixed);
    const auto plainCall =
        std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.col == 2 && c.row == 3; });
    ASSERT_NE(plainCall, calls.end());
    EXPECT_FALSE(plainCall->fixed);
}

TEST_F(StringGridTest, TheFixedRowAndColumnStayWhileTheRestScrolls) {
    EXPECT_EQ(grid.VisibleRowCount(), 5);
    grid.SetTopRow(10);
    EXPECT_EQ(grid.TopRow(), 10);
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(10, 10), CellColor(0, 0));  // heading row stays
    EXPECT_EQ(shot.pixelColor(10, 30), CellColor(0, 10)); // fixed column shows row 10
    // x 40 lies in column 1 (31..60) and y 30 in the first row under the heading (25..48).
    EXPECT_EQ(shot.pixelColor(40, 30), CellColor(1, 10));
}

TEST_F(StringGridTest, OnlyRowsThatFitWhollyCountAsVisible) {
    // Below the 25-pixel heading each row takes 24 pixels and its 1-pixel line.
    const std::pair<int, int> cases[] = {{0, 0},          {24, 0},          {25, 1},          {5 * 25, 5},
                                         {5 * 25 + 1, 5}, {5 * 25 + 13, 5}, {5 * 25 + 24, 5}, {6 * 25, 6}};
    // A row counts only together with its line: 24 pixels below the heading give 0 rows, 25 give
    // 1.
    for (const auto& [below, visible] : cases) {
        grid.resize(200, 25 + below);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.VisibleRowCount(), visible) << below << " pixels below the heading";
    }
}

TEST_F(StringGridTest, TheTopRowStaysWithinTheRows) {
    grid.SetTopRow(100);
    // Rows 20..24 fill the last page; the lower limit is 1 because row 0 is the heading.
    EXPECT_EQ(grid.TopRow(), 25 - 5);
    grid.SetTopRow(-3);
    EXPECT_EQ(grid.TopRow(), 1);
}

// The keys move the current cell and scroll only to keep it in view.
TEST_F(StringGridTest, KeysMoveTheCurrentCellAndKeepItInView) {
    grid.SetColWidths(2, 0); // a column not shown is skipped
    struct Step {
        Qt::Key key;
        int col, row, topRow;
    };
    // Five rows fit wholly; the sixth shows in part and is not in view.
    const Step steps[] = {{Qt::Key_Down, 0, 2, 1},      {Qt::Key_PageDown, 0, 7, 3}, {Qt::Key_Up, 0, 6, 3},
                          {Qt::Key_End, 0, 24, 20},     {Qt::Key_PageUp, 0, 19, 19}, {Qt::Key_Home, 0, 1, 1},
                          {Qt::Key_Down, 0, 2, 1},      {Qt::Key_Down, 0, 3, 1},     {Qt::Key_Down, 0, 4, 1},
                          {Qt::Key_Down, 0, 5, 1},      {Qt::Key_Down, 0, 6, 2}, // one row past the last whole one
                          {Qt::Key_PageDown, 0, 11, 7}, {Qt::Key_PageUp, 0, 6, 6},   {Qt::Key_Home, 0, 1, 1},
                          {Qt::Key_Right, 1, 1, 1},     {Qt::Key_Right, 3, 1, 1},    {Qt::Key_Right, 3, 1, 1},
                          {Qt::Key_Left, 1, 1, 1},      {Qt::Key_Up, 1, 1, 1}};
    for (const Step& step : steps) {
        QTest::keyClick(&grid, step.key);
        EXPECT_EQ(QPoint(grid.CurrentCol(), grid.CurrentRow()), QPoint(step.col, step.row)) << step.key;
        EXPECT_EQ(grid.TopRow(), step.topRow) << step.key;
        // The current cell is wholly in view.
        const QRect cell = grid.CellRect(grid.CurrentCol(), grid.CurrentRow());
        EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << step.key << " row " << grid.CurrentRow();
    }
    std::vector<QPoint> activated;
    QObject::connect(&grid, &StringGrid::CellActivated, [&](int col, int row) { activated.push_back({col, row}); });
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(activated, std::vector<QPoint>{QPoint(1, 1)});
}

// A click makes its cell current; the focus frame shows only with the focus.
TEST_F(StringGridTest, AClickMakesItsCellCurrentAndTheFocusShowsWhereItIs) {
    grid.clearFocus();
    const QImage unfocused = Shot();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 4).center());
    EXPECT_EQ(QPoint(grid.CurrentCol(), grid.CurrentRow()), QPoint(3, 4));
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid.hasFocus(); }, 2000)) << "no focus in this session";
    const QImage focused = Shot();
    const QRect current = grid.CellRect(3, 4);
    EXPECT_NE(focused.pixelColor(current.left() + 1, current.center().y()), CellColor(3, 4));
    EXPECT_EQ(focused.pixelColor(current.center()), CellColor(3, 4));
    // Every other cell is painted as without the focus.
    const QRect other = grid.CellRect(1, 2);
    EXPECT_EQ(focused.pixelColor(other.left() + 1, other.center().y()),
              unfocused.pixelColor(other.left() + 1, other.center().y()));
    // The heading row is never current.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 0).center());
    EXPECT_EQ(grid.CurrentRow(), 4);
}

// The menu key opens the context menu at the current cell, not the grid's middle.
TEST_F(StringGridTest, TheKeyboardsContextMenuOpensAtTheCurrentCell) {
    grid.SetCurrentCell(3, 4);
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    std::vector<QPoint> asked;
    QObject::connect(&grid, &QWidget::customContextMenuRequested, [&](const QPoint& at) { asked.push_back(at); });
    grid.activateWindow();
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid.hasFocus(); }, 2000)) << "no focus in this session";
    // As the window system sends the menu key: to the window, which finds the focus.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), grid.mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(grid.windowHandle(), &menuKey);
    ASSERT_EQ(asked.size(), 1u);
    const QRect cell = grid.CellRect(3, 4).translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    EXPECT_TRUE(cell.contains(asked[0])) << asked[0].x() << "," << asked[0].y();
}

TEST_F(StringGridTest, CellsHoldText) {
    grid.SetCells(2, 3, QStringLiteral("快い"));
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("快い"));
    // Column 9 lies outside the 4 columns and reads as empty text.
    EXPECT_EQ(grid.Cells(9, 3), QString());
    grid.SetColCount(3);
    grid.SetColCount(4);
    EXPECT_EQ(grid.Cells(3, 3), QString());
}

} // namespace
