// Grid columns of RecipeMngr: sorting by header, hiding and restoring
// columns, moving a column by a drag begun with a double click, the scroll
// buttons and the help box.
#include "RecipeMngr.h"

#include "CommandButton.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ErrorBoundary.h"
#include "PictureBox.h"
#include "Recordset.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "TextBox.h"
#include "Timer.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

using namespace crt;

namespace {

// The filter indicator: a funnel drawn over the Filter button.
void drawFunnel(PictureBox& box)
{
    // The cone is filled with horizontal strokes every 15 twips from 15% to 50% of the height,
    // each inset more than the last, so the top spans 15% to 85% of the width. Example: at y =
    // 0.5h the inset is 0.35h / 0.35h × 0.28w = 0.28w, so the stroke runs from 0.43w to 0.57w and
    // meets the stem.
    const double w = box.widthTwips(), h = box.heightTwips();
    box.setDrawWidth(1);
    for (double y = h * 0.15; y <= h * 0.5; y += 15) {
        const double inset = (y - h * 0.15) / (h * 0.35) * (w * 0.28);
        box.Line(w * 0.15 + inset, y, w * 0.85 - inset, y, 0x00C8FF);
    }
    // The stem is filled first, so the outline strokes drawn after it lie on top of the fill.
    box.Line(w * 0.43, h * 0.5, w * 0.57, h * 0.8, 0x00C8FF, LineMode::BoxFilled);
    box.Line(w * 0.15, h * 0.15, w * 0.85, h * 0.15, 0x800000);
    box.Line(w * 0.15, h * 0.15, w * 0.43, h * 0.5, 0x800000);
    box.Line(w * 0.85, h * 0.15, w * 0.57, h * 0.5, 0x800000);
    box.Line(w * 0.43, h * 0.5, w * 0.57, h * 0.8, 0x800000, LineMode::Box);
}

} // namespace

void RecipeMngr::connectOperatorTools()
{
    using G = ado::DataGrid;
    connect(dbgRecipeTable, &G::headClick, this, &RecipeMngr::dbgRecipeTable_HeadClick);
    // A double click on a header is one gesture: its first click sorts but
    // leaves the column to move, clicked before, as the selected one.
    connect(dbgRecipeTable->view()->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this] { m_SelectedColumn = m_selectedBeforeHeadClick; });
    connect(dbgRecipeTable, &G::dragDrop, this, [this](int x, int) { dbgRecipeTable_DragDrop(x); });
    // Before the move is relayed to the page.
    connect(dbgRecipeTable, &G::mouseMove, txtToolHelp, &QWidget::hide);
    connect(cmdHide, &QToolButton::clicked, this, &RecipeMngr::cmdHide_Click);
    connect(cmdRestore, &QToolButton::clicked, this, &RecipeMngr::cmdRestore_Click);
    connect(cmdFilter, &QToolButton::clicked, this, &RecipeMngr::cmdFilter_Click);
    connect(cmdSettings, &QToolButton::clicked, this, &RecipeMngr::cmdSettings_Click);
    connect(Timer1, &Timer::timeout, this, &RecipeMngr::Timer1_Timer);
    for (int i = 0; i < 4; ++i)
        connect(cmdScroll[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdScroll_Click(qint16(i)); });
    // Mouse tracking lets plain moves, with no button held, reach eventFilter, which shows or
    // hides the help box for these five widgets.
    for (QWidget* w : {static_cast<QWidget*>(imgToggleHelp), static_cast<QWidget*>(cmdFilter),
                       static_cast<QWidget*>(cmdSelect), static_cast<QWidget*>(picFilterON),
                       static_cast<QWidget*>(picMenuBar)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // The funnel is drawn once here; afterwards the indicator is only shown or hidden.
    drawFunnel(*picFilterON);
    // The indicator follows the recordset's filter whatever set or dropped it.
    connectDroppingErrors(dbgRecipeTable->view()->model(), &QAbstractItemModel::modelReset, this,
                          &RecipeMngr::followFilter);
}

// Nothing is consumed here: every event is passed on to Control::eventFilter after the help box or
// the filter builder has been handled.
bool RecipeMngr::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // A move that a child of the bar ignored reaches the bar as well.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A move over a child of picMenuBar is skipped, so the move on the bar itself does not
        // override the one the child already reported.
        if (watched != picMenuBar || !picMenuBar->childAt(at)) {
            txtToolHelp->setVisible(watched == imgToggleHelp);
            if (watched == imgToggleHelp)
                txtToolHelp->raise();   // over the grid, which lies above it
        }
    }
    else if (event->type() == QEvent::MouseButtonRelease && watched == picFilterON)
        dropErrors([this] { picFilterON_Click(); });
    return Control::eventFilter(watched, event);
}

// The sort direction toggles on each header click whatever the column. An empty or Desc order
// gives Asc, and Asc gives Desc. So after column 1 is sorted Asc, a click on column 2 sorts it
// Desc.
void RecipeMngr::dbgRecipeTable_HeadClick(int colIndex)
{
    m_selectedBeforeHeadClick = m_SelectedColumn;
    m_SelectedColumn = qint16(colIndex);
    m_SortOrder = (m_SortOrder.isEmpty() || m_SortOrder == QLatin1String("Desc")) ? QStringLiteral("Asc")
                                                                                  : QStringLiteral("Desc");
    ado::Recordset* rs = Adodc1->recordset();
    // The sort text is the column's data field in brackets followed by the direction, e.g.
    // "[Field] Asc". With no recordset, a closed-object error is reported the same way as a failed
    // sort.
    const ado::Error error =
        rs ? rs->setSort(u'[' + dbgRecipeTable->columnDataField(colIndex) + QStringLiteral("] ") + m_SortOrder)
           : ado::Error{ado::err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed.")};
    if (error)
        RptModule1::ReportError(m_ShowErrorMsg, error);
}

void RecipeMngr::cmdHide_Click()
{
    // A column clicked before a reopen may be gone: then nothing is hidden.
    if (m_SelectedColumn < 0 || m_SelectedColumn >= dbgRecipeTable->columnCount())
        return;
    dbgRecipeTable->setColumnVisible(m_SelectedColumn, false);
}

void RecipeMngr::cmdRestore_Click()
{
    // Every hidden column is shown again, then the grid is redrawn.
    for (int i = 0; i < dbgRecipeTable->columnCount(); ++i)
        if (!dbgRecipeTable->isColumnVisible(i))
            dbgRecipeTable->setColumnVisible(i, true);
    dbgRecipeTable->refresh();
}

void RecipeMngr::dbgRecipeTable_DblClick()
{
    // A drag starts only when the current row is below 1, a column is current and the operator is
    // not refused. DblClick is still raised to the page in every case.
    if (dbgRecipeTable->row() < 1 && dbgRecipeTable->col() >= 0 && m_Privilege >= m_AccessPrivilege)
        dbgRecipeTable->beginDrag();
    raiseDblClick();
}

// Column s moves to the drop column t. Each column between them takes the data field and caption
// of its neighbour one step toward s, and t gets s's. Example: s = 1, t = 4 gives d = -1, so
// columns 1, 2 and 3 take those of 2, 3 and 4, and column 4 takes the old column 1.
void RecipeMngr::dbgRecipeTable_DragDrop(int x)
{
    const qint16 t = qint16(dbgRecipeTable->colContaining(x));
    const qint16 s = m_SelectedColumn;
    if (s < 0 || t == s || t < 0)
        return;
    ado::DataGrid& grid = *dbgRecipeTable;
    // s may predate a reopen that left fewer columns, so it is reported as out of range instead of
    // being used.
    if (s >= grid.columnCount()) {
        RptModule1::ReportError(m_ShowErrorMsg, {err::SubscriptOutOfRange,
                                                 RuntimeError::standardDescription(err::SubscriptOutOfRange)});
        return;
    }
    const int d = s > t ? 1 : -1;
    const QString field = grid.columnDataField(s);
    const QString caption = grid.columnCaption(s);
    for (int i = s; i != t; i -= d) {
        grid.setColumnDataField(i, grid.columnDataField(i - d));
        grid.setColumnCaption(i, grid.columnCaption(i - d));
    }
    grid.setColumnDataField(t, field);
    grid.setColumnCaption(t, caption);
    grid.setHoldFields(true);
    grid.rebind();
    grid.refresh();
    // The selection follows the moved column, so a later Hide or drag acts on it.
    m_SelectedColumn = t;
    grid.setSelectedColumns(t, t);
}

// Index 0 pages up and 1 pages down by the visible rows; 2 pages left and 3 pages right by the
// visible columns. If a left page leaves the current column unchanged, a one-column step is tried.
// Any other index only refreshes the grid.
void RecipeMngr::cmdScroll_Click(int index)
{
    ado::DataGrid& grid = *dbgRecipeTable;
    switch (index) {
    case 0:
        grid.scroll(0, -grid.visibleRows());
        break;
    case 1:
        grid.scroll(0, grid.visibleRows());
        break;
    case 2: {
        const int col = grid.col();
        grid.scroll(-grid.visibleCols(), 0);
        if (grid.col() == col)
            grid.scroll(-1, 0);
        break;
    }
    case 3:
        grid.scroll(grid.visibleCols(), 0);
        break;
    default:
        break;
    }
    grid.refresh();
}
