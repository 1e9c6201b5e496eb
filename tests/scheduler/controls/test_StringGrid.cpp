/*
 * Tests TImpStringgrid through GridFixture, which gives a grid with five columns plus the
 * fillColumn and column helpers. The tests cover column objects that take the grid's values until
 * their own are assigned, the title row drawn from captions, and row growth when Tab is pressed in
 * the last cell, including its event, its overflow event, the maximum row count and a filter. They
 * also cover the search for the last used line, exchanging and moving rows, GotoCell clamping,
 * inserting and removing rows while cells past the row count are kept, and the proportional scroll
 * bar. Table-driven tests call SetUp() again for each case so that every case starts from the
 * state the fixture builds.
 */
#include "GridFixture.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

using ImpStringgrid = GridFixture;

TEST_F(ImpStringgrid, ColumnObjectsStayFiveMoreThanColumns)
{
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Columns().Count(), 10);
    // There are always five more column objects than columns: 5 gives 10 at the start, and 3, 7
    // and 1 give 8, 12 and 6.
    const struct { int cols; int objects; } cases[] = {{3, 8}, {7, 12}, {1, 6}};
    for (const auto& c : cases) {
        grid->setColCount(c.cols);
        EXPECT_EQ(grid->Columns().Count(), c.objects) << c.cols;
    }
}

TEST_F(ImpStringgrid, ColumnValuesFollowTheGridUntilAssigned)
{
    TImpColumn* column = grid->Columns()[1];
    grid->setColor(Qt::yellow);
    EXPECT_EQ(column->Color(), QColor(Qt::yellow));
    // While the column takes the grid's colour, the colour counts as not stored.
    EXPECT_FALSE(column->isColorStored());

    column->setColor(Qt::yellow);   // assigned, but equal to the grid's
    EXPECT_FALSE(column->isColorStored());
    grid->setColor(Qt::cyan);       // now it differs: the column keeps its own
    EXPECT_EQ(column->Color(), QColor(Qt::yellow));
    EXPECT_TRUE(column->isColorStored());

    // The width follows DefaultColWidth. Setting it to the value it already has does not mark
    // cvWidth as assigned, so changing the default to 80 still moves it.
    EXPECT_EQ(column->Width(), grid->DefaultColWidth());
    column->setWidth(grid->DefaultColWidth());   // the default while unassigned stays unassigned
    EXPECT_FALSE(column->AssignedValues().testFlag(cvWidth));
    grid->setDefaultColWidth(80);
    EXPECT_EQ(column->Width(), 80);

    // Defaults of a new column: 7 drop-down rows, no button, left alignment, editable.
    EXPECT_EQ(column->DropDownRows(), 7u);
    EXPECT_EQ(column->ButtonStyle(), cbsNone);
    EXPECT_EQ(column->Alignment(), taLeftJustify);
    EXPECT_FALSE(column->ReadOnly());

    QFont big = grid->font();
    big.setPointSize(big.pointSize() + 6);
    // The title's font follows the grid until the column gets its own font; the title's colour
    // follows the grid's FixedColor.
    EXPECT_EQ(column->Title().Font(), grid->font());
    column->setFont(big);
    EXPECT_EQ(column->Title().Font(), big);   // the title's font follows the column's
    EXPECT_EQ(column->Title().Color(), grid->FixedColor());
    grid->setFixedColor(Qt::green);
    EXPECT_EQ(column->Title().Color(), QColor(Qt::green));

    // Assign copies colour, caption, pick list and button style, but not the width, which was
    // never assigned. RestoreDefaults then clears every assigned flag, so the copy takes the
    // grid's colour again and an empty pick list.
    TImpColumn copy(grid.get());
    column->Title().setCaption("Tag");
    column->setPickList({"a", "b"});
    column->setButtonStyle(cbsPicklist);
    copy.Assign(*column);
    EXPECT_EQ(copy.Color(), QColor(Qt::yellow));
    EXPECT_EQ(copy.Title().Caption(), "Tag");
    EXPECT_EQ(copy.PickList(), QStringList({"a", "b"}));
    EXPECT_EQ(copy.ButtonStyle(), cbsPicklist);
    EXPECT_FALSE(copy.AssignedValues().testFlag(cvWidth));
    copy.RestoreDefaults();
    EXPECT_EQ(copy.AssignedValues(), TImpColumnValues());
    EXPECT_EQ(copy.Color(), grid->Color());
    EXPECT_TRUE(copy.PickList().isEmpty());
}

TEST_F(ImpStringgrid, ColumnWithoutGridHasItsOwnDefaults)
{
    // With no grid to take values from, the width falls back to 64 and the IME mode to imDontCare.
    TImpColumn loose(nullptr);
    EXPECT_EQ(loose.Width(), 64);
    loose.setImeName("ime");
    EXPECT_EQ(loose.ImeName(), "ime");
    EXPECT_EQ(loose.ImeMode(), imDontCare);
}

namespace {

// Shows the grid and grabs only the first header section as an image, so two renders can be
// compared pixel by pixel.
QImage renderTitle(TImpStringgrid& grid)
{
    grid.show();
    QHeaderView* header = grid.horizontalHeader();
    return header->viewport()->grab(QRect(0, 0, header->sectionSize(0), header->height())).toImage();
}

} // namespace

TEST_F(ImpStringgrid, TitleRowShowsCaptionsNotCellText)
{
    grid->Columns()[0]->Title().setCaption("Title");
    const QImage plain = renderTitle(*grid);
    // Text put into cell (0, 0) must not change the header image, while a new caption must change
    // it.
    grid->setCells(0, 0, "cell text");
    EXPECT_EQ(renderTitle(*grid), plain);
    grid->Columns()[0]->Title().setCaption("Other");
    EXPECT_NE(renderTitle(*grid), plain);
}

TEST_F(ImpStringgrid, TabInTheLastCellAppendsAnEmptyRow)
{
    struct Case { int col; int row; bool appends; };
    // With 4 rows and 5 columns, only (4, 3) is the last cell. The other cases, (3, 3), (4, 2) and
    // (0, 1), only move to another cell.
    const Case cases[] = {{4, 3, true}, {3, 3, false}, {4, 2, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SetUp();
        grid->setRowCount(4);
        grid->setCells(4, 3, "last");
        int newRows = 0;
        // The handler also checks that the grid passes itself as the sender.
        grid->OnNewRow = [&](QObject* sender) {
            EXPECT_EQ(sender, grid.get());
            ++newRows;
        };
        // Row 4 lies past the count; when a row is appended it must come out as five empty
        // strings, so leftover text must not show up.
        grid->setCells(2, 4, "left over");   // a stale cell past the count
        grid->GotoCell(c.col, c.row);
        QTest::keyClick(grid.get(), Qt::Key_Tab);
        EXPECT_EQ(grid->RowCount(), c.appends ? 5 : 4) << c.col << "," << c.row;
        EXPECT_EQ(newRows, c.appends ? 1 : 0);
        if (c.appends) {
            EXPECT_EQ(grid->Row(), 4);
            EXPECT_EQ(grid->Col(), 0);
            EXPECT_EQ(grid->Rows(4), QStringList(5, QString()));
        }
    }
}

TEST_F(ImpStringgrid, TooMuchRowsFiresOncePerOverflow)
{
    // Each row takes 18 plus 1 for the grid line, 19 pixels, in a widget 100 pixels high.
    grid->setDefaultRowHeight(18);
    grid->setGridLineWidth(1);
    grid->resize(300, 100);
    grid->setRowCount(2);
    std::vector<int> firedAt;
    grid->OnTooMuchrows = [&](QObject*) { firedAt.push_back(grid->RowCount()); };
    for (int i = 0; i < 6; ++i) {
        // Each round jumps to the last cell and presses Tab, so six rounds take the count from 2
        // to 8.
        grid->GotoCell(4, grid->RowCount() - 1);
        QTest::keyClick(grid.get(), Qt::Key_Tab);
    }
    EXPECT_EQ(grid->RowCount(), 8);
    // Fired while the count went from 5 to 6 (6 x 19 = 114 > 100), not again.
    EXPECT_EQ(firedAt, std::vector<int>({5}));
    // The flag stays set after the overflow.
    EXPECT_TRUE(grid->TooMuchRows());
}

TEST_F(ImpStringgrid, TabGrowthStopsAtTheMaximumRowCount)
{
    // At the maximum of 4 rows, Tab in the last cell appends nothing.
    grid->setMaxRowCount(4);
    grid->setRowCount(4);
    grid->GotoCell(4, 3);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->RowCount(), 4);
}

TEST_F(ImpStringgrid, TabGrowthKeepsTheRowsAFilterHid)
{
    // The filter on column 0 with "ab" shows "ab" and "xAB" in the asserted order and hides "c".
    // The appended empty row must stay when the filter is switched off, after "c" comes back.
    fillColumn(0, {"xAB", "c", "ab"});
    grid->SearchOptions().setSearchCol(0);
    grid->SearchOptions().setSearchText("ab");
    grid->SearchOptions().setFiltered(true);
    ASSERT_EQ(column(0), QStringList({"ab", "xAB"}));
    grid->GotoCell(4, grid->RowCount() - 1);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(column(0), QStringList({"ab", "xAB", ""}));
    grid->SearchOptions().setFiltered(false);
    EXPECT_EQ(column(0), QStringList({"ab", "c", "xAB", ""}));
}

TEST_F(ImpStringgrid, LastUsedLine)
{
    struct Case { const char* name; std::vector<std::pair<int, int>> cells; int rowCount; int expected; };
    // The result is at least 2 even for an empty grid, and column 0 is never read. Gaps of 297 and
    // 349 empty rows (3–299, 301–649) are bridged, but the 400 empty rows 4–403 are not, so the
    // result stays 3. Cells past the row count still count, which gives 9 in a grid of 4 rows.
    const Case cases[] = {
        {"empty grid", {}, 5, 2},
        {"only row 1", {{1, 1}}, 5, 2},
        {"column 0 is not looked at", {{0, 1}, {0, 2}, {0, 3}}, 5, 2},
        {"unbroken run", {{1, 1}, {2, 2}, {4, 3}, {1, 4}}, 6, 4},
        {"a gap is bridged", {{1, 1}, {1, 2}, {1, 300}}, 500, 300},
        {"gaps chain", {{1, 1}, {1, 2}, {1, 300}, {1, 650}}, 800, 650},
        {"a gap over 400 rows is not", {{1, 1}, {1, 2}, {1, 3}, {1, 404}}, 500, 3},
        {"rows past the count are read", {{1, 1}, {1, 2}, {1, 3}, {1, 9}}, 4, 9},
    };
    for (const Case& c : cases) {
        SetUp();
        grid->setRowCount(c.rowCount);
        for (const auto& [col, row] : c.cells)
            grid->setCells(col, row, "x");
        EXPECT_EQ(grid->_CalcLastUsedLineInGrid(), c.expected) << c.name;
    }
}

TEST_F(ImpStringgrid, ExchangeAndMoveRows)
{
    struct Case { const char* op; int a; int b; QStringList expected; };
    // Exchange gives the same result in either order and leaves rows alone when a equals b. Move
    // takes row a out and puts it at b, so moving 1 to 3 turns a,b,c,d into b,c,a,d.
    const Case cases[] = {
        {"exchange", 1, 4, {"d", "b", "c", "a"}},
        {"exchange", 4, 1, {"d", "b", "c", "a"}},
        {"exchange", 2, 3, {"a", "c", "b", "d"}},
        {"exchange", 2, 2, {"a", "b", "c", "d"}},
        {"move", 1, 3, {"b", "c", "a", "d"}},
        {"move", 4, 2, {"a", "d", "b", "c"}},
    };
    for (const Case& c : cases) {
        SetUp();
        fillColumn(1, {"a", "b", "c", "d"});
        if (QString(c.op) == "exchange")
            grid->ExchangeRows(c.a, c.b);
        else
            grid->MoveGridRow(c.a, c.b);
        EXPECT_EQ(column(1), c.expected) << c.op << " " << c.a << "," << c.b;
    }
}

TEST_F(ImpStringgrid, MovedRowKeepsTheCurrentCellAndTheAlwaysShownEditor)
{
    grid->setOptions(goEditing | goTabs | goAlwaysShowEditor);
    fillColumn(1, {"a", "b", "c", "d"});
    grid->show();
    grid->setFocus();
    grid->GotoCell(1, 2);
    // The current row 2 is moved to 4; the current cell goes with it, and the options, including
    // goAlwaysShowEditor, stay the same.
    grid->MoveGridRow(2, 4);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Options(), goEditing | goTabs | goAlwaysShowEditor);
}

TEST_F(ImpStringgrid, GotoCell)
{
    // Each case gives fixed columns, a target cell and the expected column, row and top row. A
    // column below the first non-fixed column is raised to it, row 0 becomes row 1, and a row past
    // the rows leaves the previous state (1, 58, top 50).
    struct Case { int fixedCols; int col; int row; int expectedCol; int expectedRow; int expectedTop; };
    // 60 rows, 10 of them visible.
    const Case cases[] = {
        {0, -3, 0, 0, 1, 1},
        {0, 2, 1, 2, 1, 1},
        {0, 2, 5, 2, 5, 4},
        {0, 1, 58, 1, 58, 50},
        {0, 4, 60, 1, 58, 50},   // past the rows: nothing changes
        // A fixed column cannot be current: the row moves all the same.
        {1, 0, 7, 1, 7, 6},
        {2, -3, 0, 2, 1, 1},
        {1, 3, 9, 3, 9, 8},
    };
    grid->setDefaultRowHeight(18);
    grid->setRowCount(60);
    grid->show();
    // The height is set so the viewport holds exactly 10 rows of 19 pixels; the assert checks this
    // before the cases run.
    grid->resize(400, grid->height() - grid->viewport()->height() + 10 * 19);
    ASSERT_EQ(grid->VisibleRowCount(), 10);
    for (const Case& c : cases) {
        grid->setFixedCols(c.fixedCols);
        grid->GotoCell(c.col, c.row);
        EXPECT_EQ(grid->Col(), c.expectedCol) << c.col << "," << c.row;
        EXPECT_EQ(grid->Row(), c.expectedRow) << c.col << "," << c.row;
        EXPECT_EQ(grid->TopRow(), c.expectedTop) << c.col << "," << c.row;
    }
}

TEST_F(ImpStringgrid, InsertAndRemoveRowsKeepHiddenRows)
{
    fillColumn(1, {"a", "b", "c", "d"});
    // Shrinking to 3 rows shows only a and b, while c and d stay stored past the count.
    grid->setRowCount(3);   // c and d now lie past the count
    grid->InsertRow(1);
    // InsertRow(1) puts an empty row first and grows the count, so a and b both stay visible.
    EXPECT_EQ(column(1), QStringList({"", "a", "b"}));
    EXPECT_EQ(grid->Row(), 1);
    grid->RemoveRow(2);
    EXPECT_EQ(column(1), QStringList({"", "b"}));
    grid->setRowCount(5);
    // The rows past the count were shifted too, so c and d come back right after b.
    EXPECT_EQ(column(1), QStringList({"", "b", "c", "d"}));
}

TEST_F(ImpStringgrid, ProportionalThumbFollowsTheUsedRows)
{
    grid->setDefaultRowHeight(18);
    grid->setRowCount(200);
    grid->show();
    for (int row = 1; row <= 20; ++row)
        grid->setCells(1, row, "x");
    grid->UpdateScrollBarPostion();
    // With 200 rows but only 20 used, the page step is bigger than it is once 150 are used,
    // because the thumb follows the used rows rather than the row count.
    const int fewUsed = grid->verticalScrollBar()->pageStep();
    for (int row = 21; row <= 150; ++row)
        grid->setCells(1, row, "x");
    grid->UpdateScrollBarPostion();
    EXPECT_GT(fewUsed, grid->verticalScrollBar()->pageStep());
}

TEST_F(ImpStringgrid, PageScrollingMovesThroughTheUsedRows)
{
    grid->setDefaultRowHeight(18);
    grid->setRowCount(200);
    for (int row = 1; row <= 20; ++row)
        grid->setCells(1, row, "x");
    grid->show();
    grid->resize(400, grid->height() - grid->viewport()->height() + 10 * 19);
    ASSERT_EQ(grid->VisibleRowCount(), 10);
    QScrollBar* bar = grid->verticalScrollBar();
    // range 190 positions, page round(11 / 21 x 190) = 100
    ASSERT_EQ(bar->maximum() - bar->minimum() + 1, 190);
    ASSERT_EQ(bar->pageStep(), 100);
    struct Step { QAbstractSlider::SliderAction action; int top; };
    const Step steps[] = {
        {QAbstractSlider::SliderPageStepAdd, 11},    // round(100 / 190 x 21)
        {QAbstractSlider::SliderPageStepSub, 1},
    };
    for (const Step& s : steps) {
        bar->triggerAction(s.action);
        EXPECT_EQ(grid->TopRow(), s.top);
    }
    // Without proportional scroll bars the page step is the 10 visible rows, and Page Down moves
    // the top from 1 to 11.
    grid->setProportionalScrollBars(false);
    EXPECT_EQ(bar->pageStep(), 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid->TopRow(), 11);
}
