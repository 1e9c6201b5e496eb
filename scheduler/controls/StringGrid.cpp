/*
 * Implements TImpStringgrid, a QTableView over ImpGridModel whose grid rows are one-based: grid
 * row R is view row R-1, and row 0 is the title row, which ImpGridTitleHeader paints from the
 * column collection. ImpGridCellDelegate paints the cells, drawing fixed columns as raised,
 * title-style cells. A separate TImpGridInplaceEdit is laid over the current cell by ShowEditor
 * and taken away by HideEditor. currentChanged, focusInEvent and withEditorOptionOff decide when
 * it reopens under goAlwaysShowEditor. Tab on the last cell grows the grid through growByTab, and
 * proportional scroll bars size the vertical page from the rows in use, as _CalcLastUsedLineInGrid
 * finds them.
 */
#include "StringGrid.h"

#include "StringGridInplaceEdit.h"
#include "StringGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

// Writes a cell's text on its filled rectangle: left at DX, right ending 3
// pixels before the edge, or centred; always DY from the top.
void drawCellText(QPainter* painter, const QRect& rect, int dx, int dy, const QString& text,
                  TAlignment alignment, const QColor& brush, const QFont& font, const QColor& pen)
{
    painter->save();
    // Clipping keeps long text from spilling into the neighbouring cells.
    painter->setClipRect(rect);
    painter->fillRect(rect, brush);
    painter->setFont(font);
    painter->setPen(pen);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    int x = rect.left() + dx;
    // For a rect with left 10 and width 100 and text 40 wide, right alignment gives x =
    // 10+100-40-3 = 67 and centring gives x = 10+50-20 = 40.
    if (alignment == taRightJustify)
        x = rect.left() + rect.width() - textWidth - 3;
    else if (alignment == taCenter)
        x = rect.left() + rect.width() / 2 - textWidth / 2;
    // drawText takes a baseline, so the ascent is added to make DY measure from the top of the
    // text.
    painter->drawText(x, rect.top() + dy + metrics.ascent(), text);
    painter->restore();
}

// Raised inner edge of a fixed cell: bottom-right first, then top-left.
void drawRaisedEdge(QPainter* painter, const QRect& rect, const QPalette& palette)
{
    painter->save();
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    // The light lines are drawn last, so they win the top-right and bottom-left corner pixels they
    // share with the dark lines.
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->restore();
}

void drawFixedCell(QPainter* painter, const QRect& rect, const QString& text, TAlignment alignment,
                   const TImpColumnTitle& title, const QPalette& palette)
{
    // The fill is inset by one pixel so that the edge lines drawn on the outer rectangle stay
    // visible. The background is the title's colour, not the grid's fixed colour.
    drawCellText(painter, rect.adjusted(1, 1, -1, -1), 1, 1, text, alignment, title.Color(),
                 title.Font(), palette.color(QPalette::ButtonText));
    drawRaisedEdge(painter, rect, palette);
}

// Row 0: the title captions, drawn over whatever the cells of row 0 hold.
class ImpGridTitleHeader : public QHeaderView {
public:
    // The header replaces the view's own horizontal header, and its sections neither react to
    // clicks nor highlight with the selection.
    explicit ImpGridTitleHeader(TImpStringgrid* grid)
        : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    // A section with no column object behind it is left unpainted, because the base painting is
    // never called.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const TImpColumn* column = m_grid->Columns().GetColumn(logicalIndex);
        if (!column)
            return;
        const TImpColumnTitle& title = column->Title();
        drawFixedCell(painter, rect, title.Caption(), title.Alignment(), title, palette());
    }

private:
    TImpStringgrid* m_grid;
};

class ImpGridCellDelegate : public QStyledItemDelegate {
public:
    explicit ImpGridCellDelegate(TImpStringgrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Fixed columns reuse the title look, with the cell's text and the column's alignment. Other
    // cells are inset by 2 and use the grid's SelectionColor rather than the palette highlight
    // when selected.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TImpColumn* column = m_grid->Columns().GetColumn(index.column());
        if (!column)
            return;
        const QString text = index.data().toString();
        const QPalette& palette = m_grid->palette();
        if (index.column() < m_grid->FixedCols()) {
            drawFixedCell(painter, option.rect, text, column->Alignment(), column->Title(), palette);
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        drawCellText(painter, option.rect, 2, 2, text, column->Alignment(),
                     selected ? m_grid->SelectionColor() : column->Color(), column->Font(),
                     palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

private:
    TImpStringgrid* m_grid;
};

int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

TImpStringgrid::TImpStringgrid(QWidget* parent)
    : QTableView(parent), m_columns(this), m_searchOptions(this)
{
    // The editor starts hidden and belongs to the grid; only ShowEditor makes it visible.
    m_editor = new TImpGridInplaceEdit(this);
    m_editor->hide();
    m_model = new ImpGridModel(this);
    setModel(m_model);
    setHorizontalHeader(new ImpGridTitleHeader(this));
    verticalHeader()->hide();
    setItemDelegate(new ImpGridCellDelegate(this));
    // The view's own editing is switched off, so m_editor is the only editor.
    setEditTriggers(NoEditTriggers);
    // Per-item scrolling makes the scroll bar values count rows and columns, which TopRow and
    // LeftCol depend on.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    setCornerButtonEnabled(false);
    m_selectionColor = palette().color(QPalette::Highlight);
    m_fixedColor = palette().color(QPalette::Button);
    // The base grid has five columns; the collection keeps five more objects.
    for (int i = 0; i < 10; ++i)
        m_columns.Add();
    // goEditing is not set here, so this only sets the selection behaviour and mode.
    setOptions(goRangeSelect);
    applyRowHeights();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth + m_gridLineWidth);
    // The starting current cell is grid row 1 in the first scrollable column.
    setCurrentIndex(m_model->index(0, m_fixedCols));
}

TImpStringgrid::~TImpStringgrid() = default;

// --- the string grid --------------------------------------------------------------

int TImpStringgrid::ColCount() const
{
    return m_model->cols();
}

void TImpStringgrid::setColCount(int value)
{
    // A grid always keeps at least one column. The column collection grows or shrinks by the same
    // difference before the model does.
    value = std::max(value, 1);
    const int old = ColCount();
    for (int i = old; i < value; ++i)
        m_columns.Add();
    for (int i = value; i < old; ++i)
        m_columns.RemoveLast();
    m_model->setCols(value);
}

int TImpStringgrid::RowCount() const
{
    return m_model->rows();
}

void TImpStringgrid::setRowCount(int value)
{
    m_model->setRows(value);
}

void TImpStringgrid::setFixedCols(int value)
{
    // The upper bound of ColCount-1 leaves at least one scrollable column. The current cell is
    // then moved off any column that has just become fixed.
    m_fixedCols = std::clamp(value, 0, ColCount() - 1);
    m_model->fixedColsChanged();
    if (Col() < m_fixedCols)
        setCol(m_fixedCols);
}

QString TImpStringgrid::Cells(int ACol, int ARow) const
{
    return m_model->cell(ACol, ARow);
}

void TImpStringgrid::setCells(int ACol, int ARow, const QString& value)
{
    m_model->setCell(ACol, ARow, value);
    // The editor is refreshed only when it shows this very cell and holds a different text.
    if (m_editor->isVisible() && ACol == Col() && ARow == Row() && m_editor->text() != value)
        m_editor->UpdateContents();
}

QStringList TImpStringgrid::Rows(int ARow) const
{
    return m_model->rowCells(ARow);
}

int TImpStringgrid::Col() const
{
    const QModelIndex current = currentIndex();
    // With no current index the first scrollable column is reported.
    return current.isValid() ? current.column() : m_fixedCols;
}

int TImpStringgrid::Row() const
{
    const QModelIndex current = currentIndex();
    // View rows are shifted by one because grid row 0 is the title header. With no current index
    // the answer is 1.
    return current.isValid() ? current.row() + 1 : 1;
}

void TImpStringgrid::setCol(int value)
{
    // An out-of-range column is ignored without notice.
    if (SelectCell(value, Row()))
        setCurrentIndex(m_model->index(Row() - 1, value));
}

void TImpStringgrid::setRow(int value)
{
    if (SelectCell(Col(), value))
        setCurrentIndex(m_model->index(value - 1, Col()));
}

int TImpStringgrid::TopRow() const
{
    // With per-item scrolling the value is the view row at the top, so adding 1 turns it into a
    // grid row.
    return verticalScrollBar()->value() + 1;
}

void TImpStringgrid::setTopRow(int value)
{
    // Pending layout is run first, so that the scroll range already covers the current rows and
    // the value is not clamped to a stale maximum.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(value - 1);
}

int TImpStringgrid::LeftCol() const
{
    return horizontalScrollBar()->value() + m_fixedCols;
}

void TImpStringgrid::setLeftCol(int value)
{
    executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(value - m_fixedCols);
}

int TImpStringgrid::VisibleRowCount() const
{
    // This counts only whole rows: a 200-pixel viewport with 18+1-pixel rows gives 10.
    return std::max(viewport()->height() / (m_defaultRowHeight + m_gridLineWidth), 0);
}

void TImpStringgrid::setDefaultRowHeight(int value)
{
    // The height is at least 1, which keeps the divisor in VisibleRowCount above zero.
    m_defaultRowHeight = std::max(value, 1);
    applyRowHeights();
}

void TImpStringgrid::setDefaultColWidth(int value)
{
    m_defaultColWidth = std::max(value, 0);
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth + m_gridLineWidth);
    // Every existing column is reset, so widths set one column at a time are lost.
    for (int col = 0; col < ColCount(); ++col)
        setColumnWidth(col, m_defaultColWidth + m_gridLineWidth);
}

void TImpStringgrid::setGridLineWidth(int value)
{
    m_gridLineWidth = std::max(value, 0);
    // A width of 0 turns the grid lines off; the width is also added to each row and column size.
    setShowGrid(m_gridLineWidth > 0);
    applyRowHeights();
}

void TImpStringgrid::applyRowHeights()
{
    const int height = m_defaultRowHeight + m_gridLineWidth;
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(height);
    // Fixed mode stops the user from resizing rows. The title header takes the same height as a
    // row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(height);
}

void TImpStringgrid::setOptions(TGridOptions value)
{
    m_options = value;
    setTabKeyNavigation(value.testFlag(goTabs));
    setSelectionBehavior(value.testFlag(goRowSelect) ? SelectRows : SelectItems);
    setSelectionMode(value.testFlag(goRangeSelect) ? ContiguousSelection : SingleSelection);
    // Dropping goEditing closes an open editor. goAlwaysShowEditor opens it now only when the grid
    // has focus; otherwise focusInEvent opens it later.
    if (!value.testFlag(goEditing))
        HideEditor();
    else if (value.testFlag(goAlwaysShowEditor) && hasFocus())
        ShowEditor();
}

QColor TImpStringgrid::Color() const
{
    return palette().color(QPalette::Base);
}

void TImpStringgrid::setColor(const QColor& value)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, value);
    setPalette(colours);
}

void TImpStringgrid::setFixedColor(const QColor& value)
{
    m_fixedColor = value;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

bool TImpStringgrid::SelectCell(int ACol, int ARow) const
{
    // Row 0 and the fixed columns are never selectable. With RowCount 5, only grid rows 1 to 4
    // pass.
    return ACol >= m_fixedCols && ACol < ColCount() && ARow >= 1 && ARow < RowCount();
}

void TImpStringgrid::setSelectionColor(const QColor& value)
{
    m_selectionColor = value;
    viewport()->update();
}

void TImpStringgrid::setProportionalScrollBars(bool value)
{
    m_proportionalScrollBars = value;
    if (value)
        UpdateScrollBar();
    else
        updateGeometries();   // back to the view's own page size
}

// --- row helpers ------------------------------------------------------------------

void TImpStringgrid::UpdateScrollBar()
{
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || !m_proportionalScrollBars)
        return;
    // The thumb stands for the used rows, not for the whole row count.
    QScrollBar* bar = verticalScrollBar();
    // With a scroll range of 0..99, 10 visible rows and last used row 39, share = 11/40 = 0.275,
    // and the page step becomes roundHalfEven(27.5) = 28.
    const int range = bar->maximum() - bar->minimum() + 1;
    const double share = double(VisibleRowCount() + 1) / double(_CalcLastUsedLineInGrid() + 1);
    // The bar's signals stay quiet while its page step changes.
    const QSignalBlocker quiet(bar);
    bar->setPageStep(std::max(roundHalfEven(share * range), 1));
}

void TImpStringgrid::verticalScrollbarAction(int action)
{
    QTableView::verticalScrollbarAction(action);
    if (!m_proportionalScrollBars)
        return;
    // Only page clicks are remapped; dragging and line steps keep the base behaviour.
    if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub)
        return;
    // A page moves through the used rows: the position maps onto them.
    QScrollBar* bar = verticalScrollBar();
    const double range = bar->maximum() - bar->minimum() + 1;
    const double used = _CalcLastUsedLineInGrid() + 1;
    int position = bar->value();
    if (action == QAbstractSlider::SliderPageStepSub)
        position = std::max(position - bar->pageStep(), 1);
    else
        position += bar->pageStep();
    // With range 100, 40 used rows, value 20 and page step 28, a page down gives 48, then
    // round(48/100*40) = 19, so the slider goes to view row 18. A page up gives max(-8,1) = 1,
    // then 0.4 rounds to 0, is lifted to 1, and the slider goes to 0.
    const int top = std::max(roundHalfEven(position / range * used), 1);
    bar->setSliderPosition(top - 1);
}

void TImpStringgrid::BeginWait()
{
    // Override cursors stack, so every BeginWait needs a matching EndWait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TImpStringgrid::EndWait()
{
    QApplication::restoreOverrideCursor();
}

void TImpStringgrid::GotoCell(int ACol, int ARow)
{
    // A column among the fixed ones cannot be current here: the first
    // scrollable column stands in, so the row moves whatever FixedCols is.
    ACol = std::max(ACol, m_fixedCols);
    ARow = std::max(ARow, 1);
    if (!SelectCell(ACol, ARow))
        return;
    setCurrentIndex(m_model->index(ARow - 1, ACol));
    // The horizontal scroll goes back to column 1.
    setLeftCol(1);
    // The target becomes the second visible row where the grid allows it.
    const int lastTop = std::max(RowCount() - VisibleRowCount(), 1);
    if (lastTop < ARow)
        setTopRow(lastTop);
    else if (ARow < 2)
        setTopRow(1);
    else
        setTopRow(ARow - 1);
}

void TImpStringgrid::ExchangeRows(int Row1, int Row2)
{
    // Swapping 2 and 5: moving 5 to 2 pushes the old row 2 to 3, then moving 3 to 5 sets it in
    // place. The rows between end where they began. Equal rows do nothing.
    if (Row2 > Row1) {
        MoveGridRow(Row2, Row1);
        MoveGridRow(Row1 + 1, Row2);
    } else if (Row1 > Row2) {
        MoveGridRow(Row1, Row2);
        MoveGridRow(Row2 + 1, Row1);
    }
}

void TImpStringgrid::MoveGridRow(int FromIndex, int ToIndex)
{
    // The always-show option is off during the move, so the editor is not reopened halfway through
    // it.
    withEditorOptionOff([&] {
        const int current = Row();
        m_model->moveRow(FromIndex, ToIndex);
        // The current cell stays with its row.
        int follow = current;
        // Moving row 2 to 5 takes current 2 to 5 and current 4 to 3. Moving row 5 to 2 takes
        // current 3 to 4.
        if (current == FromIndex)
            follow = ToIndex;
        else if (FromIndex < current && current <= ToIndex)
            --follow;
        else if (ToIndex <= current && current < FromIndex)
            ++follow;
        if (follow != current && SelectCell(Col(), follow))
            setCurrentIndex(m_model->index(follow - 1, Col()));
    });
}

void TImpStringgrid::InsertRow(int ARow)
{
    // The new row comes out of the store's free space, never out of rows a filter hid.
    m_model->insertEmptyRow(RowCount());
    // After the increment, RowCount()-1 is the empty row just made at the end, which is then moved
    // to ARow, cleared and made current.
    setRowCount(RowCount() + 1);
    MoveGridRow(RowCount() - 1, ARow);
    m_model->setRowCells(ARow, {});
    setRow(ARow);
}

void TImpStringgrid::RemoveRow(int ARow)
{
    // The row is cleared before its store row is removed.
    m_model->setRowCells(ARow, {});
    withEditorOptionOff([&] {
        // Rows a filter hid move up with the rest, so they stay just past the count.
        m_model->removeStoreRow(ARow);
        setRowCount(RowCount() - 1);
    });
}

void TImpStringgrid::withEditorOptionOff(const std::function<void()>& step)
{
    const bool alwaysShow = m_options.testFlag(goAlwaysShowEditor);
    // Focus is read before HideEditor, because hiding passes the focus to the grid.
    const bool focused = hasFocus() || m_editor->hasFocus();
    if (alwaysShow) {
        // The flag is cleared rather than only hiding the editor, so that focusInEvent and
        // currentChanged, triggered by the step, do not reopen it.
        m_options &= ~TGridOptions(goAlwaysShowEditor);
        HideEditor();
    }
    step();
    if (alwaysShow) {
        m_options |= goAlwaysShowEditor;
        if (focused)
            ShowEditor();
    }
}

int TImpStringgrid::_CalcLastUsedLineInGrid() const
{
    const int cols = ColCount();
    const auto used = [&](int row) {
        // Column 0 never counts as content.
        for (int col = 1; col < cols; ++col) {
            if (!Cells(col, row).isEmpty())
                return true;
        }
        return false;
    };
    int last = 0;
    // First the unbroken run of used rows from row 1 is found.
    while (used(last + 1))
        ++last;
    // Gaps of up to 400 empty rows between used rows are bridged.
    int found;
    for (;;) {
        found = last - 1;
        // The scan goes downward from last+400, so it finds the furthest used row in reach. Rows
        // 1-3 used and row 150 used give last 3, then 150, then a pass that finds nothing further,
        // so 150 is returned.
        for (int row = last + 400; row >= last; --row) {
            if (used(row)) {
                found = row;
                break;
            }
        }
        if (found > 2 && found > last) {
            last = found;
            continue;
        }
        break;
    }
    // When no row is used, found stays at -1 and the result is 2.
    return std::max(found, 2);
}

void TImpStringgrid::growByTab()
{
    // A maximum of 0 or below means no limit.
    if (m_maxRowCount > 0 && RowCount() >= m_maxRowCount)
        return;
    // With 19-pixel rows and a height of 400, 20 rows fit (21*19 = 399) and 21 do not (22*19 =
    // 418). OnTooMuchrows fires once, and fires again only after the rows have fitted in between.
    if ((RowCount() + 1) * (m_defaultRowHeight + m_gridLineWidth) > height()) {
        if (!m_tooMuchRows && OnTooMuchrows)
            OnTooMuchrows(this);
        m_tooMuchRows = true;
    } else {
        m_tooMuchRows = false;
    }
    // Rows a filter hid past the count move down instead of being taken over.
    m_model->insertEmptyRow(RowCount());
    setRowCount(RowCount() + 1);
    if (OnNewRow)
        OnNewRow(this);
    // The new last row is cleared after OnNewRow returns.
    m_model->setRowCells(RowCount() - 1, {});
}

// --- the in-place editor ----------------------------------------------------------

bool TImpStringgrid::EditorMode() const
{
    return m_editor->isVisible();
}

bool TImpStringgrid::CanEditModify() const
{
    return m_options.testFlag(goEditing) && !m_editor->isReadOnly();
}

void TImpStringgrid::ShowEditor()
{
    // The editor opens only with goEditing and on a selectable cell; the text it starts with is
    // kept in m_editorStartText.
    if (!m_options.testFlag(goEditing) || !SelectCell(Col(), Row()))
        return;
    m_editorStartText = Cells(Col(), Row());
    m_editor->UpdateContents();
    // The editor is shown before placeEditor, because placeEditor moves only a visible editor.
    m_editor->show();
    placeEditor();
    m_editor->setFocus();
    // Everything is selected, so the first typed character replaces the old text.
    m_editor->selectAll();
}

void TImpStringgrid::HideEditor()
{
    if (!m_editor->isVisible())
        return;
    m_editor->CloseUp(false);
    // The grid takes the focus back before the editor hides (a focused widget
    // that hides passes the focus on, which here would be a Tab to the next
    // cell), and must not show the editor again on the way.
    if (m_editor->hasFocus()) {
        m_hidingEditor = true;
        setFocus();
        m_hidingEditor = false;
    }
    m_editor->hide();
}

void TImpStringgrid::placeEditor()
{
    // Called after every resize, scroll and layout change, so the editor stays over its cell.
    if (m_editor->isVisible())
        m_editor->setGeometry(visualRect(currentIndex()));
}

// --- Qt events ---------------------------------------------------------------------

bool TImpStringgrid::event(QEvent* event)
{
    // Tab moves between cells (and grows the grid) instead of moving the focus.
    if (event->type() == QEvent::KeyPress && m_options.testFlag(goTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Returning true keeps the base event handling from treating Tab as focus navigation.
            keyPressEvent(key);
            return true;
        }
    }
    return QTableView::event(event);
}

void TImpStringgrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_Tab && !(mods & (Qt::AltModifier | Qt::ShiftModifier))) {
        // A plain Tab on the last column of the last row adds a row first, so the base view's Tab
        // has a cell to move to.
        if (Col() == ColCount() - 1 && Row() == RowCount() - 1)
            growByTab();
    }
    if (event->key() == Qt::Key_Tab && mods.testFlag(Qt::ShiftModifier)) {
        // Shift+Tab is passed on as Backtab without Shift, which the base view takes as a backward
        // move.
        QKeyEvent backward(QEvent::KeyPress, Qt::Key_Backtab, mods & ~Qt::ShiftModifier);
        QTableView::keyPressEvent(&backward);
        event->setAccepted(backward.isAccepted());
        return;
    }
    if (m_options.testFlag(goEditing)) {
        const bool startKey = event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return
                              || event->key() == Qt::Key_Enter;
        // F2, Return or Enter opens the editor when it is not already open.
        if (startKey && !EditorMode()) {
            ShowEditor();
            return;
        }
        // A typed character opens the editor and goes into it. One the editor
        // does not take comes back here and goes no further.
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0) >= QLatin1Char(' ')
            && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            // m_forwardingKey stops the event that comes back from the editor from being forwarded
            // again.
            if (m_forwardingKey)
                return;
            if (!EditorMode())
                ShowEditor();
            if (EditorMode()) {
                m_forwardingKey = true;
                QApplication::sendEvent(m_editor, event);
                m_forwardingKey = false;
            }
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TImpStringgrid::keyReleaseEvent(QKeyEvent* event)
{
    if (OnKeyUp) {
        // OnKeyUp gets a local copy of the key code, so the event keeps its own key.
        int key = event->key();
        OnKeyUp(this, key, event->modifiers());
    }
    QTableView::keyReleaseEvent(event);
}

void TImpStringgrid::mousePressEvent(QMouseEvent* event)
{
    // Read before the base press moves the current index; afterwards every click would look like a
    // click on the current cell.
    const bool onCurrent = indexAt(event->position().toPoint()) == currentIndex();
    QTableView::mousePressEvent(event);
    // A click on the cell that is already current opens its editor.
    if (onCurrent && event->button() == Qt::LeftButton && m_options.testFlag(goEditing))
        ShowEditor();
}

void TImpStringgrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

void TImpStringgrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // m_hidingEditor is set while HideEditor hands the focus back, so that hand-back does not
    // reopen the editor.
    if (m_options.testFlag(goAlwaysShowEditor) && !m_hidingEditor)
        ShowEditor();
}

void TImpStringgrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    viewport()->update();
    // The visible row count depends on the height, so the proportional page step is recomputed.
    UpdateScrollBar();
    placeEditor();
}

void TImpStringgrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The editor moves with its cell as the content scrolls.
    placeEditor();
}

void TImpStringgrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The base layout resets the scroll bar's page step, so the proportional one is applied again
    // after it.
    UpdateScrollBar();
    placeEditor();
}

void TImpStringgrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The state is read before hiding, since HideEditor moves the focus. Any move of the current
    // cell closes the editor; it reopens only under always-show with focus.
    const bool editing = m_editor->isVisible();
    const bool focused = hasFocus() || m_editor->hasFocus();
    if (editing)
        HideEditor();
    // An editor that is always shown follows the current cell.
    if (focused && m_options.testFlag(goAlwaysShowEditor))
        ShowEditor();
}
