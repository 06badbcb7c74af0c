#include "widgets/StringGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A grid of four columns (the third not shown) and 25 rows, read as a screen
// reader reads it.
class StringGridAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(4);
        grid.SetRowCount(25);
        grid.SetDefaultColWidth(40);
        grid.SetColWidths(2, 0);
        for (int col = 0; col < 4; ++col)
            grid.SetCells(col, 0, QStringLiteral("見出し%1").arg(col));
        for (int row = 1; row < 25; ++row)
            for (int col = 0; col < 4; ++col)
                grid.SetCells(col, row, QStringLiteral("%1-%2").arg(col).arg(row));
        grid.OnSpokenText = [](int col, int row) {
            return col == 3 && row == 5 ? QStringLiteral("28.4（厳重警戒）") : QString();
        };
        grid.OnToolTip = [](int, int row) { return QStringLiteral("%1時の<b>詳細</b>").arg(row); };
        grid.resize(300, 200);
        grid.show();
        QCoreApplication::processEvents();
        table = QAccessible::queryAccessibleInterface(&grid);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->tableInterface(), nullptr);
    }

    StringGrid grid;
    QAccessibleInterface* table = nullptr;
};

TEST_F(StringGridAccessibleTest, TheGridIsATableOfItsShownColumnsWithHeaders) {
    QAccessibleTableInterface* t = table->tableInterface();
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(t->rowCount(), 24);
    EXPECT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->columnDescription(2), QStringLiteral("見出し3"));

    struct Case {
        int row, column;
        QString name;
        QString header;
        QString rowHeader;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("0-1"), QStringLiteral("見出し0"), QString(), QAccessible::RowHeader},
        {0, 1, QStringLiteral("1-1"), QStringLiteral("見出し1"), QStringLiteral("0-1"), QAccessible::Cell},
        // The column not shown is left out: table column 2 is the grid's 3.
        {3, 2, QStringLiteral("3-4"), QStringLiteral("見出し3"), QStringLiteral("0-4"), QAccessible::Cell},
        {4, 2, QStringLiteral("28.4（厳重警戒）"), QStringLiteral("見出し3"), QStringLiteral("0-5"), QAccessible::Cell},
        {23, 1, QStringLiteral("1-24"), QStringLiteral("見出し1"), QStringLiteral("0-24"), QAccessible::Cell},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* cell = t->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(cell->text(QAccessible::Name), c.name);
        EXPECT_EQ(cell->role(), c.role) << c.name.toStdString();
        QAccessibleTableCellInterface* cellInterface = cell->tableCellInterface();
        ASSERT_NE(cellInterface, nullptr);
        EXPECT_EQ(cellInterface->rowIndex(), c.row);
        EXPECT_EQ(cellInterface->columnIndex(), c.column);
        ASSERT_EQ(cellInterface->columnHeaderCells().size(), 1);
        EXPECT_EQ(cellInterface->columnHeaderCells()[0]->text(QAccessible::Name), c.header);
        EXPECT_EQ(cellInterface->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
        const QList<QAccessibleInterface*> rowHeaders = cellInterface->rowHeaderCells();
        EXPECT_EQ(rowHeaders.isEmpty() ? QString() : rowHeaders[0]->text(QAccessible::Name), c.rowHeader);
        // A move reads the cell alone: the row's tooltip is no description,
        // or a screen reader would read the hour's details on every key.
        EXPECT_EQ(cell->text(QAccessible::Description), QString());
        // The same cell each time, found again by its index.
        EXPECT_EQ(t->cellAt(c.row, c.column), cell);
        const int index = table->indexOfChild(cell);
        EXPECT_EQ(table->child(index), cell);
        EXPECT_EQ(cell->parent(), table);
    }
    EXPECT_EQ(t->cellAt(24, 0), nullptr);
    EXPECT_EQ(t->cellAt(0, 3), nullptr);
    // The headings first, then the rows.
    EXPECT_EQ(table->childCount(), 3 * 25);
    EXPECT_EQ(table->child(0)->text(QAccessible::Name), QStringLiteral("見出し0"));
    EXPECT_EQ(table->child(3)->text(QAccessible::Name), QStringLiteral("0-1"));
}

// The current cell is the selected one and, with the focus, the focused one.
// (That each move is told is seen through the desktop's accessibility bus, in
// the accessibility test: offscreen, Qt tells assistive technology nothing.)
TEST_F(StringGridAccessibleTest, TheCurrentCellIsSelectedAndFocused) {
    grid.SetCurrentCell(1, 14);
    QAccessibleInterface* current = table->tableInterface()->cellAt(13, 1);
    EXPECT_TRUE(current->state().selected);
    EXPECT_TRUE(current->tableCellInterface()->isSelected());
    EXPECT_FALSE(table->tableInterface()->cellAt(12, 1)->state().selected);

    grid.activateWindow();
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid.hasFocus(); }, 2000)) << "no focus in this session";
    EXPECT_EQ(table->focusChild(), current);
    EXPECT_TRUE(current->state().focused);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(table->focusChild(), table->tableInterface()->cellAt(14, 2));
    EXPECT_FALSE(current->state().focused);
    // A row scrolled out of view is off screen.
    grid.SetTopRow(20);
    EXPECT_TRUE(table->tableInterface()->cellAt(0, 0)->state().offscreen);
    EXPECT_FALSE(table->tableInterface()->cellAt(21, 0)->state().offscreen);
}

} // namespace
