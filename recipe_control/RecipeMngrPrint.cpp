// Table printing of RecipeMngr: the visible columns of the grid, page after
// page, in bands of columns that fit across a page. Positions are twips in
// single precision, as the printer object takes them. The texts are read
// from the grid's rows in the order it shows them; the grid's current cell
// and scroll position are left as the operator had them.
#include "RecipeMngr.h"

#include "DataGrid.h"
#include "Printer.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "Twips.h"
#include "clockseam.h"
#include "localeseam.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QTableView>

#include <limits>

using namespace crt;

namespace {

// Margin in twips applied at the left, top, right and bottom of every page.
constexpr float kMargin = 720;

} // namespace

// Prints "Page  n" 300 twips below linePos, at scaleWidth minus twice the margin, then the short
// date at the left margin with Y 0. It moves the printer's current position, so callers must reset
// X and Y afterwards. PrintTable passes bottom, so the page number lands at scaleHeight-420.
void RecipeMngr::PrintPageFooter(float& margin, float& linePos)
{
    Printer& printer = Printer::instance();
    printer.setCurrentX(float(printer.scaleWidth()) - 2 * margin);
    printer.setCurrentY(linePos + 300);
    printer.Print(QStringLiteral("Page  ") + QString::number(printer.page()));
    printer.setCurrentX(margin);
    printer.setCurrentY(0);
    printer.Print(seams::formatShortDate(seams::now().date()));
}

void RecipeMngr::PrintTable()
{
    Printer& printer = Printer::instance();
    const ado::DataGrid& grid = *dbgRecipeTable;
    const RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    try {
        const qint16 visibleRows = qint16(grid.visibleRows());
        const qint16 lastColumn = qint16(grid.columnCount() - 1);
        // A grid with no columns or no visible rows prints nothing and shows no dialog.
        if (lastColumn < 0 || visibleRows == 0)
            return;
        if (!printer.showPrintDialog(this))
            throw RuntimeError(err::CancelError, QStringLiteral("Cancel was selected."));
        setCursor(Qt::WaitCursor);
        // Lets the wait cursor appear before the long print loop while still ignoring user input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        printer.setOrientation(shared.PrintOrientation);
        FontRef font = m_gridFont->clone();   // bold on the printer's copy only
        font->setBold(false);
        printer.setFont(font);
        float bottom = float(printer.scaleHeight()) - kMargin;
        const float right = float(printer.scaleWidth()) - kMargin;
        printer.Print(QString());

        const QAbstractItemModel& model = *grid.view()->model();
        auto width = [&](int col) { return float(toTwips(grid.columnWidth(col))); };
        float margin = kMargin;
        float x = kMargin;
        float y = kMargin;
        qint16 first = 0;
        qint16 last = lastColumn;
        // Prints the captions of the visible columns from first to last, each advancing x by the
        // column's width in twips. When limited, the first column whose right edge reaches right
        // ends the band and becomes last. For example, with columns 3000 wide and right at 11520,
        // x runs 3720, 6720, 9720, 12720, so column 3 closes the band. Repeated headers pass false
        // so the band stays as chosen.
        auto header = [&](bool limited) {
            x = kMargin;
            font->setBold(true);
            for (qint16 c = first; c <= last; ++c) {
                if (!grid.isColumnVisible(c))
                    continue;
                printer.setCurrentX(x);
                printer.setCurrentY(y);
                printer.Print(grid.columnCaption(c));
                x += width(c);
                if (limited && x >= right) {
                    last = c;
                    break;
                }
            }
            y = float(printer.currentY());
            font->setBold(false);
        };
        // One pass per band of columns. Each pass prints every row for that band, then starts a
        // new page for the next band.
        for (;;) {
            if (shared.ShowPageNumber == 1)
                PrintPageFooter(margin, bottom);
            y = kMargin;
            x = kMargin;
            printer.setCurrentX(x);
            printer.setCurrentY(y);
            header(true);

            const int rowCount = grid.approxCount();
            // Rows are counted in qint16, so more than 32768 rows raise Overflow before anything
            // of the band is printed.
            if (rowCount - 1 > std::numeric_limits<qint16>::max())
                throw RuntimeError(err::Overflow);
            // Rows are read from the model by index, 0 to approxCount()-1, not just the visible
            // rows.
            for (qint16 i = 0; i <= rowCount - 1; ++i) {
                x = kMargin;
                printer.setCurrentX(x);
                for (qint16 c = first; c <= last; ++c) {
                    if (!grid.isColumnVisible(c))
                        continue;
                    printer.setCurrentX(x);
                    printer.setCurrentY(y);
                    printer.Print(model.data(model.index(i, c)).toString());
                    x += width(c);
                }
                y = float(printer.currentY());
                // Once a row ends at or below bottom, a new page starts with the footer, Y back at
                // the margin, and the header again if RepeatHeader is 1.
                if (printer.currentY() >= bottom) {
                    printer.NewPage();
                    if (shared.ShowPageNumber == 1)
                        PrintPageFooter(margin, bottom);
                    y = kMargin;
                    printer.setCurrentY(y);
                    if (shared.RepeatHeader == 1)
                        header(false);
                }
                // Stops before ++i would overflow qint16 at 32767.
                if (i == std::numeric_limits<qint16>::max())
                    break;
            }
            // Printing ends once the band reaches lastColumn; otherwise the next band starts right
            // after last and may extend to lastColumn.
            if (last >= lastColumn)
                break;
            first = qint16(last + 1);
            last = lastColumn;
            printer.NewPage();
        }
        printer.EndDoc();
        unsetCursor();
    } catch (const RuntimeError& error) {
        if (error.number() != err::CancelError)
            RptModule1::ReportError(m_ShowErrorMsg, {error.number(), error.description()});
        unsetCursor();
        printer.KillDoc();
    }
}
