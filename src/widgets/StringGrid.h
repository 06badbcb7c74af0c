#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QStringList>
#include <functional>

// A grid of text cells with one fixed row and one fixed column that stay in
// view while the rest scrolls by whole rows and columns. It paints no cell
// content itself: the draw-cell handler paints every cell completely, the
// fixed ones and the corner included. Cells are separated by one-pixel grid
// lines; the user scrolls with the mouse or the keys, and cannot select or
// edit cells or resize columns. One cell is current: the keys move it, it
// shows a focus frame while the grid has the focus, and assistive technology
// reads the grid as a table with its current cell (StringGridAccessible.h).
class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    using DrawCellHandler = std::function<void(QPainter& canvas, int col, int row, const QRect& rect, bool fixed)>;

    static constexpr int FixedCols = 1;
    static constexpr int FixedRows = 1;
    static constexpr int GridLineWidth = 1;

    explicit StringGrid(QWidget* parent = nullptr);

    int ColCount() const { return int(colWidths_.size()); }
    void SetColCount(int count);
    int RowCount() const { return int(cells_.size()); }
    void SetRowCount(int count);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    int ColWidths(int col) const { return colWidths_.value(col); }
    void SetColWidths(int col, int width);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);

    // The first scrollable row and column shown.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    // Scrollable rows and columns that fit entirely in the visible area.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // The cell's rectangle in viewport pixels; empty when it is not shown.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point, or (-1, -1).
    QPoint CellAt(const QPoint& point) const;

    // The current cell, never in the heading row. Setting it does not scroll:
    // its owner keeps the row it makes current in view; the keys scroll.
    int CurrentCol() const { return currentCol_; }
    int CurrentRow() const { return currentRow_; }
    void SetCurrentCell(int col, int row);
    // Columns of no width are not shown, and are skipped by the keys.
    bool ColumnShown(int col) const { return ColWidths(col) > 0; }

    DrawCellHandler OnDrawCell;
    // The tooltip of a cell (rich or plain text); none when empty.
    std::function<QString(int col, int row)> OnToolTip;
    // What assistive technology reads of a cell, where that is more than its
    // text (a value with its word); its text when unset or empty.
    std::function<QString(int col, int row)> OnSpokenText;
    QString SpokenText(int col, int row) const;

signals:
    void CurrentCellChanged(int col, int row);
    // Enter or Return on the current cell.
    void CellActivated(int col, int row);

public:
    QSize sizeHint() const override;
    // The current cell is where the keyboard's context menu opens.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int MaxTopRow() const;
    int MaxLeftCol() const;
    int FixedWidth() const;
    int FixedHeight() const;
    int ColumnLeft(int col) const; // viewport x of a shown column, or -1
    void UpdateScrollBars();
    // The next shown column from col in the direction step, or col.
    int ShownColumnFrom(int col, int step) const;
    void MoveCurrentCell(int col, int row);
    void PaintFocusFrame(QPainter& painter);

    QList<QStringList> cells_; // rows of columns
    QList<int> colWidths_;
    int defaultColWidth_ = 64;
    int rowHeight_ = 24;
    int topRow_ = FixedRows;
    int leftCol_ = FixedCols;
    bool updatingScrollBars_ = false;
    int currentCol_ = 0;
    int currentRow_ = FixedRows;
};
