/*
 * Lays out, paints and scrolls a table of strings by whole rows and columns, with heading cells
 * that stay put. Widths, row height, topRow_ and leftCol_ are the state; CellRect turns them into
 * pixels, and painting, hit testing and the focus frame go through it. Changes of size or count
 * clamp the scroll position and then call UpdateScrollBars, while a user's scroll comes back
 * through scrollContentsBy. Keys go through MoveCurrentCell, which scrolls, and clicks through
 * SetCurrentCell, which does not; both tell assistive technology while the grid has the focus.
 */
#include "widgets/StringGrid.h"

#include "widgets/StringGridAccessible.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    // The static initialiser runs once for the whole program, at the first grid, so the
    // accessibility factory is in place before that grid can be asked for its interface.
    static const bool accessible = (InstallStringGridAccessibility(), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // Columns come before rows, because SetRowCount makes each new row as long as ColCount() says.
    SetColCount(5);
    SetRowCount(5);
}

// At least one scrollable column remains beside the fixed one. Old columns keep their width and
// new ones get the default; the rows are resized with them so that colWidths_ and each row of
// cells_ stay equally long, which the range checks on cells rely on.
void StringGrid::SetColCount(int count) {
    count = std::max(count, FixedCols + 1);
    colWidths_.resize(count, defaultColWidth_);
    for (QStringList& row : cells_)
        row.resize(count);
    // The widths must be resized first, since MaxLeftCol reads them. It never returns less than
    // FixedCols, so the bounds of the clamp are in order.
    leftCol_ = std::clamp(leftCol_, FixedCols, MaxLeftCol());
    UpdateScrollBars();
}

void StringGrid::SetRowCount(int count) {
    count = std::max(count, FixedRows + 1);
    // Added rows start with an empty string in each column; rows that remain keep their texts.
    cells_.resize(count, QStringList(QList<QString>(ColCount())));
    topRow_ = std::clamp(topRow_, FixedRows, MaxTopRow());
    currentRow_ = std::min(currentRow_, count - 1);
    UpdateScrollBars();
}

// Out-of-range positions are clamped, which lets the keys pass a row before the first or past the
// last. The fixed column can be current, the heading row cannot.
void StringGrid::SetCurrentCell(int col, int row) {
    col = std::clamp(col, 0, ColCount() - 1);
    row = std::clamp(row, FixedRows, RowCount() - 1);
    if (col == currentCol_ && row == currentRow_)
        return;
    // The old place is repainted before the members change, because CellRect is asked for it by
    // its old position; otherwise its focus frame would stay on the screen.
    viewport()->update(CellRect(currentCol_, currentRow_).adjusted(-2, -2, 2, 2));
    currentCol_ = col;
    currentRow_ = row;
    viewport()->update(CellRect(col, row).adjusted(-2, -2, 2, 2));
    emit CurrentCellChanged(col, row);
    // Without the focus nothing is announced here; focusInEvent announces the current cell when
    // the focus arrives.
    if (hasFocus())
        NotifyCurrentCellFocused(this);
}

QString StringGrid::SpokenText(int col, int row) const {
    const QString spoken = OnSpokenText ? OnSpokenText(col, row) : QString();
    return spoken.isEmpty() ? Cells(col, row) : spoken;
}

QString StringGrid::Cells(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return {};
    return cells_[row][col];
}

void StringGrid::SetCells(int col, int row, const QString& text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount())
        return;
    cells_[row][col] = text;
    const QRect rect = CellRect(col, row);
    // A cell out of view has an empty rectangle and needs no repaint; its text is stored all the
    // same.
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void StringGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= ColCount())
        return;
    // Width 0 hides the column. Any change of width can move the last useful left column, so
    // leftCol_ is clamped again before the bars are set.
    colWidths_[col] = std::max(width, 0);
    leftCol_ = std::clamp(leftCol_, FixedCols, MaxLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetDefaultColWidth(int width) {
    defaultColWidth_ = width;
    // This replaces widths set one by one with SetColWidths, and SetColCount gives the same width
    // to columns added later.
    colWidths_.fill(width);
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetDefaultRowHeight(int height) {
    rowHeight_ = std::max(height, 1);
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::FixedWidth() const {
    int width = 0;
    for (int c = 0; c < FixedCols; ++c)
        width += colWidths_[c] + GridLineWidth;
    return width;
}

int StringGrid::FixedHeight() const {
    return FixedRows * (rowHeight_ + GridLineWidth);
}

// Counts whole rows below the heading: with a viewport 200 high and rows of 24 plus a line, (200 -
// 25) / 25 gives 7. A viewport lower than the heading gives 0, so callers that need a step take at
// least 1.
int StringGrid::VisibleRowCount() const {
    const int available = viewport()->height() - FixedHeight();
    return std::max(0, available / (rowHeight_ + GridLineWidth));
}

int StringGrid::VisibleColCount() const {
    int x = FixedWidth();
    int count = 0;
    for (int c = leftCol_; c < ColCount(); ++c) {
        x += colWidths_[c] + GridLineWidth;
        if (x > viewport()->width())
            break;
        ++count;
    }
    return count;
}

// The last top row that still fills the view: 25 rows with 7 visible give 18, showing rows 18 to
// 24.
int StringGrid::MaxTopRow() const {
    return std::max(FixedRows, RowCount() - VisibleRowCount());
}

int StringGrid::MaxLeftCol() const {
    // The leftmost column from which all remaining columns fit.
    const int available = viewport()->width() - FixedWidth();
    int used = 0;
    int col = ColCount();
    // Columns are taken from the right while they fit. Six columns of 64 in a viewport 260 wide
    // leave 195 beside the fixed one; columns 5, 4 and 3 use 65 each, so the result is 3. If not
    // even the last column fits, the clamp below returns that column.
    while (col > FixedCols && used + colWidths_[col - 1] + GridLineWidth <= available) {
        used += colWidths_[col - 1] + GridLineWidth;
        --col;
    }
    return std::clamp(col, FixedCols, ColCount() - 1);
}

void StringGrid::SetTopRow(int row) {
    row = std::clamp(row, FixedRows, MaxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::SetLeftCol(int col) {
    col = std::clamp(col, FixedCols, MaxLeftCol());
    if (col == leftCol_)
        return;
    leftCol_ = col;
    UpdateScrollBars();
    viewport()->update();
}

void StringGrid::UpdateScrollBars() {
    if (updatingScrollBars_)
        return;
    // Setting a range or value can call scrollContentsBy at once, which reads both bars and would
    // overwrite leftCol_ with the horizontal bar's old value while the vertical one is being set.
    // A bar that appears or goes can also resize the viewport and lead back here, which the flag
    // stops too.
    updatingScrollBars_ = true;
    verticalScrollBar()->setRange(FixedRows, MaxTopRow());
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    verticalScrollBar()->setValue(topRow_);
    horizontalScrollBar()->setRange(FixedCols, MaxLeftCol());
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    horizontalScrollBar()->setValue(leftCol_);
    updatingScrollBars_ = false;
}

void StringGrid::scrollContentsBy(int, int) {
    if (updatingScrollBars_)
        return;
    // The bars count rows and columns, not pixels, so their values are taken as they are and the
    // pixel deltas are ignored.
    topRow_ = verticalScrollBar()->value();
    leftCol_ = horizontalScrollBar()->value();
    viewport()->update();
}

void StringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A larger viewport lowers the last useful top row and left column; clamping keeps blank space
    // from opening after the last cells.
    topRow_ = std::clamp(topRow_, FixedRows, MaxTopRow());
    leftCol_ = std::clamp(leftCol_, FixedCols, MaxLeftCol());
    UpdateScrollBars();
}

int StringGrid::ColumnLeft(int col) const {
    if (col < FixedCols) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += colWidths_[c] + GridLineWidth;
        return x;
    }
    // A column scrolled off to the left has no position. With leftCol_ 3 and widths of 64, column
    // 4 starts at 65 + 65 = 130.
    if (col < leftCol_)
        return -1;
    int x = FixedWidth();
    for (int c = leftCol_; c < col; ++c)
        x += colWidths_[c] + GridLineWidth;
    return x;
}

// The rectangle leaves out the grid lines, and a cell cut by the right or bottom edge is returned
// at full size. With topRow_ 3 and rows of 24, row 5 starts at 25 + 2 * 25 = 75. A hidden column
// gives width 0 and so an empty rectangle.
QRect StringGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    const int x = ColumnLeft(col);
    int y;
    if (row < FixedRows)
        y = row * (rowHeight_ + GridLineWidth);
    else if (row < topRow_)
        return {};
    else
        y = FixedHeight() + (row - topRow_) * (rowHeight_ + GridLineWidth);
    if (x < 0 || x >= viewport()->width() || y >= viewport()->height())
        return {};
    return QRect(x, y, colWidths_[col], rowHeight_);
}

QPoint StringGrid::CellAt(const QPoint& point) const {
    for (int row = 0; row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col) {
            const QRect rect = CellRect(col, row);
            // The line to the right of and below a cell counts as part of it, so there are no dead
            // pixels between cells.
            if (!rect.isEmpty() && rect.adjusted(0, 0, GridLineWidth, GridLineWidth).contains(point))
                return {col, row};
        }
    return {-1, -1};
}

QVariant StringGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QRect cell = CellRect(currentCol_, currentRow_);
    if (query != Qt::ImCursorRectangle || cell.isEmpty())
        return QAbstractScrollArea::inputMethodQuery(query);
    // CellRect is in viewport pixels, but the answer is in the grid's own, which the frame shifts.
    return QRect(viewport()->mapTo(this, cell.topLeft()), cell.size());
}

// Room for all rows and columns without scrolling, plus the frame on both sides.
QSize StringGrid::sizeHint() const {
    int width = 2 * frameWidth();
    for (int w : colWidths_)
        width += w + GridLineWidth;
    const int height = 2 * frameWidth() + RowCount() * (rowHeight_ + GridLineWidth);
    return {width, height};
}

bool StringGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint cell = CellAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // This test drops the heading row and also the (-1, -1) of a click beside the cells. The
        // press still goes on to the base class.
        if (cell.y() >= FixedRows)
            SetCurrentCell(cell.x(), cell.y());
    }
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPoint cell = CellAt(help->pos());
    // A point outside the cells must not reach the handler, as its coordinates would be -1. Given
    // the cell's rectangle, the tooltip goes away when the mouse leaves that cell.
    const QString text = OnToolTip && cell.x() >= 0 ? OnToolTip(cell.x(), cell.y()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport(), CellRect(cell.x(), cell.y()));
    return true;
}

void StringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QColor lineColor = palette().color(QPalette::Mid);
    const QRect dirty = event->rect();
    for (int row = 0; row < RowCount(); ++row) {
        if (row >= FixedRows && row < topRow_)
            continue;
        for (int col = 0; col < ColCount(); ++col) {
            const QRect rect = CellRect(col, row);
            if (rect.isEmpty())
                continue;
            const QRect withLines = rect.adjusted(0, 0, GridLineWidth, GridLineWidth);
            if (!withLines.intersects(dirty))
                continue;
            // The right-hand line is one pixel longer than the cell, to fill the corner where it
            // meets the line below.
            painter.fillRect(QRect(rect.right() + 1, rect.top(), GridLineWidth, rect.height() + GridLineWidth),
                             lineColor);
            painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), GridLineWidth), lineColor);
            if (!OnDrawCell)
                continue;
            painter.save();
            // A cell paints only itself: a bar longer than its cell stops at the edge.
            painter.setClipRect(rect);
            painter.setPen(palette().color(QPalette::Text));
            painter.setFont(font());
            OnDrawCell(painter, col, row, rect, col < FixedCols || row < FixedRows);
            painter.restore();
        }
    }
    // The frame comes last, or the cells' own painting would cover it.
    if (hasFocus())
        PaintFocusFrame(painter);
}

// Dark outside and light inside, so that it shows on any cell's colour.
void StringGrid::PaintFocusFrame(QPainter& painter) {
    const QRect rect = CellRect(currentCol_, currentRow_);
    if (rect.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    // A pen 2 wide, centred 1 inside the edge, covers the outer two pixels; the next one, centred
    // at 2.5, covers the third. The frame thus stays within the cell.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(palette().color(QPalette::Base), 1));
    painter.drawRect(QRectF(rect).adjusted(2.5, 2.5, -2.5, -2.5));
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(CellRect(currentCol_, currentRow_).adjusted(-2, -2, 2, 2));
    NotifyCurrentCellFocused(this);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update(CellRect(currentCol_, currentRow_).adjusted(-2, -2, 2, 2));
}

// Hidden columns are stepped over: with column 2 hidden, a step of 1 from column 1 gives 3. The
// step must not be 0, or a hidden starting column would loop forever.
int StringGrid::ShownColumnFrom(int col, int step) const {
    for (int c = col + step; c >= 0 && c < ColCount(); c += step)
        if (ColumnShown(c))
            return c;
    return col;
}

// The current cell moves and comes into view.
void StringGrid::MoveCurrentCell(int col, int row) {
    SetCurrentCell(col, row);
    // Scrolls by the least that shows the row: with 7 rows visible from row 1, moving to row 8
    // makes row 2 the top. This runs even if the cell did not change, so a key at the end of the
    // grid brings a scrolled-away cell back.
    if (currentRow_ < topRow_)
        SetTopRow(currentRow_);
    else if (currentRow_ >= topRow_ + std::max(1, VisibleRowCount()))
        SetTopRow(currentRow_ - std::max(1, VisibleRowCount()) + 1);
    if (currentCol_ >= FixedCols && currentCol_ < leftCol_)
        SetLeftCol(currentCol_);
    // The heading cell is tested because it is never scrolled away vertically, so an empty
    // rectangle speaks of the column alone. MaxLeftCol bounds the loop.
    while (currentCol_ >= FixedCols && leftCol_ < MaxLeftCol() && CellRect(currentCol_, FixedRows - 1).isEmpty())
        SetLeftCol(leftCol_ + 1);
}

// The keys move the current cell by cell, page and to either end; Enter
// asks for the current cell's details.
void StringGrid::keyPressEvent(QKeyEvent* event) {
    const int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCurrentCell(ShownColumnFrom(currentCol_, -1), currentRow_);
        break;
    case Qt::Key_Right:
        MoveCurrentCell(ShownColumnFrom(currentCol_, 1), currentRow_);
        break;
    case Qt::Key_Up:
        MoveCurrentCell(currentCol_, currentRow_ - 1);
        break;
    case Qt::Key_Down:
        MoveCurrentCell(currentCol_, currentRow_ + 1);
        break;
    case Qt::Key_PageUp:
        MoveCurrentCell(currentCol_, currentRow_ - page);
        break;
    case Qt::Key_PageDown:
        MoveCurrentCell(currentCol_, currentRow_ + page);
        break;
    case Qt::Key_Home:
        MoveCurrentCell(currentCol_, FixedRows);
        break;
    case Qt::Key_End:
        MoveCurrentCell(currentCol_, RowCount() - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit CellActivated(currentCol_, currentRow_);
        break;
    default:
        // Other keys are left to the base class, and the return skips the accept below so that its
        // decision on the event stands.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
