/*
 * Presents the grid to assistive technology as a table of cells, through Qt's accessibility
 * interfaces. An installed factory makes a GridTable for a grid, and the table makes a GridCell
 * for a position when it is first asked for. Neither copies texts or sizes: both read the live
 * grid. Two numberings meet here: the grid's, with the heading row and hidden columns, and the
 * table's, which counts shown columns and starts its rows below the heading. The notify functions
 * at the end report focus and content changes.
 */
#include "widgets/StringGridAccessible.h"

#include "widgets/StringGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

class GridTable;

// One cell, made once and kept by its table for as long as the grid lives,
// so that a screen reader holding it finds it again.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCell(StringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

    // A cell can be held while the grid shrinks, so its position is checked against the present
    // counts; if the grid grows again, the same cell is valid again.
    bool isValid() const override { return grid_ && col_ < grid_->ColCount() && row_ < grid_->RowCount(); }
    // A cell has no QObject behind it, which is why GridTable registers it with Qt by hand to give
    // it an id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    // Looked up rather than stored: Qt keeps one interface for each object, so this is the same
    // pointer that indexOfChild compares with itself.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        // No description: a screen reader reads it on every move, and an hour's
        // details are many times the cell. Enter gives them on demand.
        if (kind == QAccessible::Name)
            return grid_->SpokenText(col_, row_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect cell = grid_->CellRect(col_, row_);
        // Screen coordinates are expected here, whereas CellRect gives viewport ones. A cell out
        // of view has no rectangle.
        return cell.isEmpty() ? QRect() : QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override {
        // The row is tested first, so the corner cell is a column header.
        if (row_ < StringGrid::FixedRows)
            return QAccessible::ColumnHeader;
        return col_ < StringGrid::FixedCols ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        // Heading cells cannot become current, so they are neither focusable nor selectable. Being
        // current counts as selected, and as focused only while the grid has the keyboard focus.
        state.focusable = row_ >= StringGrid::FixedRows;
        state.selectable = state.focusable;
        state.selected = isSelected();
        state.focused = state.selected && grid_->hasFocus();
        state.invisible = !grid_->ColumnShown(col_) || !grid_->isVisible();
        // Scrolled out of view is offscreen, while a column of no width is invisible as well.
        state.offscreen = grid_->CellRect(col_, row_).isEmpty();
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the class has two bases, and the table cell part lies at another
        // address than the object's first base, which a void pointer could not correct later.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return grid_ && grid_->CurrentCol() == col_ && grid_->CurrentRow() == row_; }
    // These three are defined after GridTable, whose methods they call.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    // The heading row is row 0 to its own cells, as a table's header says.
    int rowIndex() const override { return std::max(0, row_ - StringGrid::FixedRows); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Becomes null when the grid is destroyed, so a cell can tell that its grid is gone.
    QPointer<StringGrid> grid_;
    // The grid's own column number, hidden columns included; columnIndex turns it into the
    // table's.
    int col_;
    int row_;
};

// The grid as a table of its shown columns and every hour's row; the heading
// row gives the column headers and is not counted among the rows.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    // The cells are registered with Qt under their ids and would stay there after the table, so
    // they are deleted here.
    ~GridTable() override {
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The cast holds because MakeGridTable, which creates the tables, passes nothing but a
    // StringGrid.
    StringGrid* Grid() const { return static_cast<StringGrid*>(widget()); }

    // Maps table columns to grid columns: with column 2 of five hidden the list is 0, 1, 3, 4, so
    // table column 2 is grid column 3. It is built anew at each call, since widths can change at
    // any time.
    QList<int> ShownColumns() const {
        QList<int> shown;
        for (int col = 0; col < Grid()->ColCount(); ++col)
            if (Grid()->ColumnShown(col))
                shown.append(col);
        return shown;
    }

    // Takes grid numbers, heading row included, and gives null outside the grid. The same position
    // always yields the same cell, as a screen reader may hold on to it.
    QAccessibleInterface* Cell(int col, int row) const {
        if (col < 0 || col >= Grid()->ColCount() || row < 0 || row >= Grid()->RowCount())
            return nullptr;
        // Row in the upper half, column in the lower, so no two positions share a key: row 2,
        // column 3 gives 2 * 4294967296 + 3 = 8589934595.
        const quint64 key = (quint64(quint32(row)) << 32) | quint32(col);
        auto known = cells_.constFind(key);
        if (known == cells_.cend())
            known = cells_.insert(key, QAccessible::registerAccessibleInterface(new GridCell(Grid(), col, row)));
        return QAccessible::accessibleInterface(*known);
    }

    // Cells in reading order: the heading's, then each row's.
    int childCount() const override { return int(ShownColumns().size()) * Grid()->RowCount(); }
    QAccessibleInterface* child(int index) const override {
        const QList<int> shown = ShownColumns();
        if (shown.isEmpty() || index < 0)
            return nullptr;
        // With 4 shown columns, index 9 is the second shown column (9 % 4 = 1) of grid row 2 (9 /
        // 4). An index past the end gives a row that Cell answers with null.
        return Cell(shown.value(index % shown.size()), index / int(shown.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleTableCellInterface* cell =
            child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this)
            return -1;
        // The reverse of child. rowIndex is 0 both for heading cells and for the first row below,
        // so the role tells them apart. With 4 shown columns, row index 1 and column index 1 give
        // (1 + 1) * 4 + 1 = 9.
        const int row = child->role() == QAccessible::ColumnHeader ? 0 : cell->rowIndex() + StringGrid::FixedRows;
        return row * int(ShownColumns().size()) + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint cell = Grid()->CellAt(Grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        // CellAt gives -1 for a point beside the cells, which becomes null here.
        return cell.x() < 0 ? nullptr : Cell(cell.x(), cell.y());
    }
    QAccessibleInterface* focusChild() const override {
        return Grid()->hasFocus() ? Cell(Grid()->CurrentCol(), Grid()->CurrentRow()) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Table numbers come in, row first, and grid numbers go on to Cell. A column past the
        // shown ones becomes -1, for which Cell returns null.
        return Cell(ShownColumns().value(column, -1), row + StringGrid::FixedRows);
    }
    // The current cell is the whole selection, so there is always one; rows and columns are never
    // selected, and requests to select them are refused below.
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return {Cell(Grid()->CurrentCol(), Grid()->CurrentRow())};
    }
    QString columnDescription(int column) const override {
        return Grid()->SpokenText(ShownColumns().value(column, -1), 0);
    }
    QString rowDescription(int row) const override { return Grid()->SpokenText(0, row + StringGrid::FixedRows); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return int(ShownColumns().size()); }
    // Leaves out the heading row, unlike childCount, which includes its cells.
    int rowCount() const override { return Grid()->RowCount() - StringGrid::FixedRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to adjust: cells are kept by position and read the grid afresh.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Ids of the cells made so far, by the key built in Cell. Mutable because const lookups add to
    // it; entries stay when the grid shrinks.
    mutable QHash<quint64, QAccessible::Id> cells_;
};

// Null when Qt has no interface for the grid or one of another kind, so callers test the result.
GridTable* TableOf(StringGrid* grid) {
    return dynamic_cast<GridTable*>(QAccessible::queryAccessibleInterface(grid));
}

QAccessibleInterface* MakeGridTable(const QString& key, QObject* object) {
    auto* grid = qobject_cast<StringGrid*>(object);
    // Qt offers the factory other objects and class names too; null means that it does not handle
    // them. The new table then belongs to Qt.
    return grid && key == QLatin1String(StringGrid::staticMetaObject.className()) ? new GridTable(grid) : nullptr;
}

} // namespace

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
    const GridTable* table = grid_ ? TableOf(grid_) : nullptr;
    // A heading cell has no header of its own. For the others it is the heading cell of the same
    // grid column.
    return table && row_ >= StringGrid::FixedRows ? QList<QAccessibleInterface*>{table->Cell(col_, 0)}
                                                  : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> GridCell::rowHeaderCells() const {
    const GridTable* table = grid_ ? TableOf(grid_) : nullptr;
    // The fixed column's cells are the row headers, so neither they nor the heading row get one.
    return table && col_ >= StringGrid::FixedCols && row_ >= StringGrid::FixedRows
               ? QList<QAccessibleInterface*>{table->Cell(0, row_)}
               : QList<QAccessibleInterface*>{};
}

int GridCell::columnIndex() const {
    const GridTable* table = grid_ ? TableOf(grid_) : nullptr;
    // The place among the shown columns, or -1 when this column is hidden or the table is gone.
    return table ? int(table->ShownColumns().indexOf(col_)) : -1;
}

void InstallStringGridAccessibility() {
    QAccessible::installFactory(MakeGridTable);
}

void NotifyCurrentCellFocused(StringGrid* grid) {
    // With no assistive technology listening, this avoids creating cells for nothing.
    if (!QAccessible::isActive())
        return;
    GridTable* table = TableOf(grid);
    QAccessibleInterface* cell = table ? table->Cell(grid->CurrentCol(), grid->CurrentRow()) : nullptr;
    if (!cell)
        return;
    // The event names the cell itself, not the grid, so that the reader speaks the cell. This
    // works because Cell has registered it.
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void NotifyCellsChanged(StringGrid* grid) {
    if (!QAccessible::isActive())
        return;
    // One event for the whole grid stands for any number of changed cells. SetCells does not send
    // it.
    QAccessibleEvent event(grid, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&event);
}
