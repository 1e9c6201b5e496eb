/*
 * Tests the Tcal calendar grid. A fixture shows a 334 by 188 calendar whose change, click and
 * double-click callbacks bump counters, while a test clock fixes today at 3 July 2026. Helpers set
 * a date day-first, find the cell holding a given day number, and sample painted pixels from a
 * fresh grab of the widget. The tests check weekday layout for every start of week, which cells
 * can be selected, date-part validation, day-type colours, cell sizing and mouse and keyboard
 * picking.
 */
#include "CalendarGrid.h"

#include "clockseam.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Exact RGB values, because they are compared for equality with cell brushes and grabbed pixels.
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);

class CalendarGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        cal = std::make_unique<Tcal>();
        cal->resize(334, 188);
        cal->show();
        // Each callback only counts, so a test can check how many change, click or double-click
        // events one step reported.
        cal->OnChange = [this](QObject*) { ++changes; };
        cal->OnClick = [this](QObject*) { ++clicks; };
        cal->OnDblClick = [this](QObject*) { ++doubleClicks; };
    }

    // Shows the calendar on a date (day 1 first, as the editor does).
    void showDate(int year, int month, int day)
    {
        // Day 1 goes first because every month has it, so a move such as 31 January to February is
        // never refused. The change counter is zeroed afterwards so a test counts only its own
        // changes.
        ASSERT_TRUE(cal->setDay(1));
        ASSERT_TRUE(cal->setYear(year));
        ASSERT_TRUE(cal->setMonth(month));
        ASSERT_TRUE(cal->setDay(day));
        changes = 0;
    }

    // The cell that shows a day number.
    QPoint cellOf(int day) const
    {
        // Row 0 is the weekday header, so the search starts at row 1. A day that no cell shows
        // gives (-1, -1).
        for (int row = 1; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                if (cal->CellText(col, row) == QString::number(day))
                    return {col, row};
            }
        }
        return {-1, -1};
    }

    QPoint centreOf(int day) const
    {
        const QPoint cell = cellOf(day);
        return cal->CellRect(cell.x(), cell.y()).center();
    }

    // The colour painted near a cell's top-left corner, away from its text.
    QColor paintedAt(int col, int row)
    {
        // The widget is grabbed again on every call, so the pixel reflects the latest repaint.
        const QImage image = cal->grab().toImage();
        const QRect rect = cal->CellRect(col, row);
        return image.pixelColor(rect.left() + 3, rect.top() + 3);
    }

    // Today for the calendar: the start date in the first test and the date that
    // setUseCurrentDate(true) returns to.
    seams::TestClock clock{QDateTime(QDate(2026, 7, 3), QTime(9, 5, 7))};
    std::unique_ptr<Tcal> cal;
    int changes = 0;
    int clicks = 0;
    int doubleClicks = 0;
};

TEST_F(CalendarGrid, StartsOnTodayWithWhiteDayTypesOfType1)
{
    EXPECT_EQ(cal->date(), QDate(2026, 7, 3));
    EXPECT_TRUE(cal->UseCurrentDate());
    EXPECT_FALSE(cal->ShowDayTypes);
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(cal->DayTypes[day], 1);
    for (int type = 1; type <= 20; ++type)
        EXPECT_EQ(cal->DayTypeColors[type], White);
    // Part numbers outside 1 to 3 read as -1; the SetDatePart cases use 1 for year, 2 for month
    // and 3 for day.
    EXPECT_EQ(cal->GetDatePart(0), -1);
    EXPECT_EQ(cal->GetDatePart(4), -1);
}

TEST_F(CalendarGrid, DayOneSitsInRowOneUnderItsWeekdayForEveryStartOfWeek)
{
    // Index 0 is unused, so names[n] matches DayNames[n] and names[start + 1] is the header of
    // column 0.
    const char* names[] = {"", "Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    for (int n = 1; n <= 7; ++n)
        cal->DayNames[n] = QString::fromLatin1(names[n]);
    // First days of 2026 months: Feb Sunday, Jun Monday, Sep Tuesday, Apr
    // Wednesday, Jan Thursday, May Friday, Aug Saturday.
    const struct {
        int month;
        const char* weekday;
    } months[] = {{2, "Su"}, {6, "Mo"}, {9, "Tu"}, {4, "We"}, {1, "Th"}, {5, "Fr"}, {8, "Sa"}};
    // With start 2 the columns run Tu, We, Th, Fr, Sa, so the 1 August (a Saturday) must land in
    // column 4 of row 1.
    for (int start = 0; start <= 6; ++start) {
        cal->setStartOfWeek(start);
        EXPECT_EQ(cal->CellText(0, 0), QString::fromLatin1(names[start + 1]));
        for (const auto& m : months) {
            showDate(2026, m.month, 1);
            const QPoint cell = cellOf(1);
            EXPECT_EQ(cell.y(), 1) << start << ' ' << m.month;
            EXPECT_EQ(cal->CellText(cell.x(), 0), QString::fromLatin1(m.weekday)) << start << ' ' << m.month;
            // Showing day 1 also moves the selection onto its cell.
            EXPECT_EQ(cal->Col(), cell.x());
            EXPECT_EQ(cal->Row(), 1);
        }
    }
    // The examples: Saturday in column 6 and Sunday in column 0 with weeks from Sunday.
    cal->setStartOfWeek(0);
    showDate(2026, 8, 1);
    EXPECT_EQ(cellOf(1), QPoint(6, 1));
    showDate(2026, 2, 1);
    EXPECT_EQ(cellOf(1), QPoint(0, 1));
}

TEST_F(CalendarGrid, ThirtyOneDaysFromSaturdayFillSixWeekRowsAndNoMore)
{
    cal->setStartOfWeek(0);
    // Day 1 sits at column 6. Rows 2 to 5 then hold days 2 to 29, which leaves 30 and 31 in
    // columns 0 and 1 of row 6.
    showDate(2022, 1, 15);   // 1 January 2022 was a Saturday
    EXPECT_EQ(cal->CellText(6, 1), QStringLiteral("1"));
    EXPECT_EQ(cal->CellText(0, 6), QStringLiteral("30"));
    EXPECT_EQ(cal->CellText(1, 6), QStringLiteral("31"));
    for (int col = 0; col < 6; ++col)
        EXPECT_TRUE(cal->CellText(col, 1).isEmpty()) << col;
    for (int col = 2; col < 7; ++col)
        EXPECT_TRUE(cal->CellText(col, 6).isEmpty()) << col;
}

TEST_F(CalendarGrid, CellsWithoutADayCannotBeSelected)
{
    cal->setStartOfWeek(0);
    // With 31 days from a Wednesday, row 1 holds days 1 to 4 in columns 3 to 6 and row 5 ends at
    // day 31, so row 6 is empty.
    showDate(2026, 7, 1);   // a Wednesday: columns 0..2 of row 1 are empty
    EXPECT_FALSE(cal->SelectCell(0, 1));
    EXPECT_FALSE(cal->SelectCell(6, 6));
    EXPECT_TRUE(cal->SelectCell(3, 1));
    // A click on an empty cell keeps day 1 and fires no change. Left would reach empty column 2,
    // so the selection stays put.
    QTest::mouseClick(cal.get(), Qt::LeftButton, {}, cal->CellRect(1, 1).center());
    EXPECT_EQ(cal->Day(), 1);
    EXPECT_EQ(QPoint(cal->Col(), cal->Row()), QPoint(3, 1));
    EXPECT_EQ(changes, 0);
    QTest::keyClick(cal.get(), Qt::Key_Left);
    EXPECT_EQ(QPoint(cal->Col(), cal->Row()), QPoint(3, 1));
    EXPECT_EQ(cal->Day(), 1);
}

TEST_F(CalendarGrid, DatePartsIgnoreOutOfRangeValuesAndRefuseInvalidDates)
{
    const struct {
        const char* what;
        int part;
        int value;
        bool accepted;
        QDate after;
    } cases[] = {
        {"day 0", 3, 0, true, {2026, 1, 31}},
        {"negative month", 2, -4, true, {2026, 1, 31}},
        {"year 0", 1, 0, true, {2026, 1, 31}},
        {"month 13", 2, 13, true, {2026, 1, 31}},
        {"day past the month", 3, 32, true, {2026, 1, 31}},
        {"the 31st to February", 2, 2, false, {2026, 1, 31}},
        {"the 31st to April", 2, 4, false, {2026, 1, 31}},
        {"year 10000", 1, 10000, false, {2026, 1, 31}},
        {"year 9999", 1, 9999, true, {9999, 1, 31}},
        {"the 31st to March", 2, 3, true, {2026, 3, 31}},
        {"part 4", 4, 5, true, {2026, 1, 31}},
    };
    // Every case restarts at 31 January 2026. Values outside their range (day 0, month 13, year 0)
    // are accepted but change nothing. A value that makes an impossible date (31 February, year
    // 10000) is refused, and the date stays.
    for (const auto& c : cases) {
        showDate(2026, 1, 31);
        EXPECT_EQ(cal->SetDatePart(c.part, c.value), c.accepted) << c.what;
        EXPECT_EQ(cal->date(), c.after) << c.what;
        // A change is reported exactly once when the date moves, and not at all when an accepted
        // value leaves it unchanged.
        EXPECT_EQ(changes, c.after != QDate(2026, 1, 31) ? 1 : 0) << c.what;
    }
}

TEST_F(CalendarGrid, DayOneFirstLetsTheMonthChangeAndClearsUseCurrentDate)
{
    // March 31 has no match in February, so setMonth refuses; 2024 is a leap year, so 29 February
    // is valid there but not in 2025.
    showDate(2024, 3, 31);
    EXPECT_FALSE(cal->setMonth(2));
    EXPECT_EQ(cal->date(), QDate(2024, 3, 31));
    EXPECT_TRUE(cal->setDay(1));
    EXPECT_TRUE(cal->setMonth(2));
    EXPECT_EQ(cal->date(), QDate(2024, 2, 1));
    EXPECT_TRUE(cal->setDay(29));
    EXPECT_FALSE(cal->setYear(2025));   // 29 February to a common year
    EXPECT_EQ(cal->date(), QDate(2024, 2, 29));
    // Explicit date sets have cleared UseCurrentDate. Turning it back on jumps to the clock's
    // today and selects that day's cell.
    EXPECT_FALSE(cal->UseCurrentDate());
    cal->setUseCurrentDate(true);
    EXPECT_EQ(cal->date(), QDate(2026, 7, 3));
    EXPECT_EQ(cellOf(3), QPoint(cal->Col(), cal->Row()));
}

TEST_F(CalendarGrid, DayTypesPaintTheirColoursAndKeepTheSelectedDayReadable)
{
    showDate(2026, 7, 10);
    cal->ShowDayTypes = true;
    cal->DayTypeColors[1] = Silver;
    cal->DayTypeColors[2] = Red;
    cal->DayTypeColors[3] = White;
    cal->DayTypes[5] = 2;
    cal->DayTypes[6] = 3;
    // Types 21, -4 and 0 are outside 1 to 20, and the cases expect them to paint type 1's Silver,
    // like day 11, which keeps the default type 1.
    cal->DayTypes[7] = 21;
    cal->DayTypes[8] = -4;
    cal->DayTypes[9] = 0;
    cal->RepaintDays();
    const QColor highlightText = cal->palette().color(QPalette::HighlightedText);
    const QColor text = cal->palette().color(QPalette::Text);
    const struct {
        const char* what;
        int day;
        int selected;
        QColor brush;
        QColor font;
    } cases[] = {
        {"type 2", 5, 10, Red, text},
        {"type 2 selected", 5, 5, Red, highlightText},
        {"white type", 6, 10, White, text},
        {"white type selected", 6, 6, White, Black},
        {"type 21", 7, 10, Silver, text},
        {"type -4", 8, 10, Silver, text},
        {"type 0", 9, 10, Silver, text},
        {"type 1", 11, 10, Silver, text},
    };
    // A selected coloured day keeps its brush and takes the highlighted-text colour. A selected
    // white day keeps white and uses black text instead.
    for (const auto& c : cases) {
        ASSERT_TRUE(cal->setDay(c.selected));
        const QPoint cell = cellOf(c.day);
        const Tcal::CellColors colors = cal->cellColors(cell.x(), cell.y());
        EXPECT_EQ(colors.brush, c.brush) << c.what;
        EXPECT_EQ(colors.font, c.font) << c.what;
        // The grabbed pixel checks that what is painted matches what cellColors reports.
        EXPECT_EQ(paintedAt(cell.x(), cell.y()), c.brush) << c.what;
    }
    // The header and the empty cells keep the grid's colours.
    EXPECT_EQ(paintedAt(0, 0), cal->palette().color(QPalette::Button));
    EXPECT_EQ(paintedAt(0, 1), cal->palette().color(QPalette::Base));
    // Without ShowDayTypes the grid's own colours hold.
    cal->ShowDayTypes = false;
    cal->RepaintDays();
    // With day types off, ordinary days paint Base and the selected cell paints Highlight.
    EXPECT_EQ(paintedAt(cellOf(5).x(), cellOf(5).y()), cal->palette().color(QPalette::Base));
    EXPECT_EQ(paintedAt(cal->Col(), cal->Row()), cal->palette().color(QPalette::Highlight));
}

TEST_F(CalendarGrid, CellsFillTheControlAfterEveryResize)
{
    // The expected sizes fit (client size minus 7 times the line width) / 7, rounded down. For
    // example, client 330 gives (330 - 7) / 7 = 46 and client 184 gives (184 - 7) / 7 = 25; with
    // width 3 and client 700, (700 - 21) / 7 = 97.
    const struct {
        QSize size;
        int lineWidth;
        int colWidth;
        int rowHeight;
    } cases[] = {
        {{334, 188}, 1, 46, 25},   // client 330 x 184
        {{704, 354}, 1, 99, 49},
        {{704, 354}, 3, 97, 47},
        {{40, 30}, 1, 4, 2},
    };
    for (const auto& c : cases) {
        cal->setGridLineWidth(c.lineWidth);
        cal->resize(c.size);
        EXPECT_EQ(cal->DefaultColWidth(), c.colWidth) << c.size.width();
        EXPECT_EQ(cal->DefaultRowHeight(), c.rowHeight) << c.size.width();
        const QRect last = cal->CellRect(6, 6);
        EXPECT_LE(last.right(), cal->contentsRect().right());
        // The last cell ends inside the contents and less than 7 px short of its right edge, so
        // the rounding leftover stays under one pixel per column.
        EXPECT_GT(last.right() + 7, cal->contentsRect().right());
    }
}

// On a normal (white) day only the focus frame marks the current day: it shows
// after a click or an arrow key as after Tab, while the calendar has the focus.
TEST_F(CalendarGrid, FocusedDayShowsItsFrameAfterMouseAndArrowKeys)
{
    showDate(2026, 7, 3);
    cal->ShowDayTypes = true;
    cal->DayTypeColors[1] = White;
    cal->RepaintDays();
    // The window must be active so that the click gives the calendar real focus and the focus
    // frame is drawn.
    QApplication::setActiveWindow(cal.get());
    // Whether anything but white is painted just inside the day's cell edge.
    const auto framed = [this](int day) {
        const QImage image = cal->grab().toImage();
        // The cell is shrunk so that only its top and bottom lines just inside the edge are
        // scanned for any non-white pixel.
        const QRect rect = cal->CellRect(cellOf(day).x(), cellOf(day).y()).adjusted(1, 1, -2, -2);
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixelColor(x, rect.top()) != White || image.pixelColor(x, rect.bottom()) != White)
                return true;
        }
        return false;
    };
    QTest::mouseClick(cal.get(), Qt::LeftButton, {}, centreOf(15));
    ASSERT_TRUE(cal->hasFocus());
    EXPECT_TRUE(framed(15));
    EXPECT_FALSE(framed(14));
    QTest::keyClick(cal.get(), Qt::Key_Right);
    EXPECT_TRUE(framed(16));
    EXPECT_FALSE(framed(15));
    // Once focus is lost, no frame shows, even though day 16 stays selected.
    cal->clearFocus();
    EXPECT_FALSE(framed(16));
}

TEST_F(CalendarGrid, MouseAndKeysPickADayAndReportIt)
{
    showDate(2026, 7, 3);
    QTest::mouseClick(cal.get(), Qt::LeftButton, {}, centreOf(15));
    EXPECT_EQ(cal->date(), QDate(2026, 7, 15));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(cal.get(), Qt::LeftButton, {}, centreOf(15));
    EXPECT_EQ(doubleClicks, 1);
    QTest::keyClick(cal.get(), Qt::Key_Right);
    EXPECT_EQ(cal->Day(), 16);
    QTest::keyClick(cal.get(), Qt::Key_Down);
    EXPECT_EQ(cal->Day(), 23);
    QTest::keyClick(cal.get(), Qt::Key_Up);
    EXPECT_EQ(cal->Day(), 16);
    // The click and the keys each made one change: 15, then 16, then 23 with Down (+7), then 16
    // with Up (-7), four in all.
    EXPECT_EQ(changes, 4);
    // A press dragged to another day picks the day where it is released.
    QTest::mousePress(cal.get(), Qt::LeftButton, {}, centreOf(20));
    QTest::mouseMove(cal.get(), centreOf(21));
    QTest::mouseRelease(cal.get(), Qt::LeftButton, {}, centreOf(21));
    EXPECT_EQ(cal->Day(), 21);
    // The header row picks nothing.
    QTest::mouseClick(cal.get(), Qt::LeftButton, {}, cal->CellRect(2, 0).center());
    EXPECT_EQ(cal->Day(), 21);
}

TEST_F(CalendarGrid, ReadOnlyKeepsTheDayButStillRebuilds)
{
    showDate(2026, 7, 3);
    cal->setReadOnly(true);
    // In read-only mode the mouse and keys neither move the day nor fire a change.
    QTest::mouseClick(cal.get(), Qt::LeftButton, {}, centreOf(15));
    QTest::keyClick(cal.get(), Qt::Key_Right);
    EXPECT_EQ(cal->Day(), 3);
    EXPECT_EQ(changes, 0);
    // Setting the month is still accepted in read-only mode, and the rebuilt grid selects the cell
    // showing day 3.
    EXPECT_TRUE(cal->setMonth(8));
    EXPECT_EQ(cellOf(3), QPoint(cal->Col(), cal->Row()));
}

} // namespace
