/*
 * Tests the sorting and filtering of a string grid through GridFixture. Each case follows the same
 * steps: it resets the fixture with SetUp, fills a column with fillColumn, sets SortOptions or
 * SearchOptions, calls a sort, and then reads the column back with column(). A TestLocale pins the
 * date format to "dd/MM/yyyy" and the time format to "HH:mm:ss", so dates and times parse the same
 * way on any machine. Errors in the secondary index go to a ScriptedMessageSeam, which records
 * each message box that is asked for.
 */
#include "GridFixture.h"

#include "../ScriptedMessageSeam.h"
#include "localeseam.h"

using ImpGridSort = GridFixture;

namespace {

// One table row: the sort options, the texts placed in rows 1 onward of column 1, and the column
// as it must read after SortColumn.
struct SortCase {
    TSortStyle style;
    bool caseSensitive;
    TSortDirection direction;
    QStringList rows;
    QStringList expected;
};

} // namespace

// The table shows that cells which do not parse stay below the others in both directions and keep
// their input order. For example, numeric ascending {"x","nan","2.5","inf","-1","y"} gives
// {"-1","2.5","x","nan","inf","y"}, so "nan" and "inf" count as text. Equal numbers "1" and "1.0"
// also keep their input order.
TEST_F(ImpGridSort, EveryStyleAndDirection)
{
    // With day-first dates, "02/01/2026" is 2 January 2026 and "01/02/2025" is 1 February 2025,
    // which is why the 2025 date sorts first.
    const seams::TestLocale locale("dd/MM/yyyy", "HH:mm:ss");
    const SortCase cases[] = {
        {ssNormal, false, sdAscending, {"b", "A", "a"}, {"A", "a", "b"}},
        {ssNormal, false, sdDescending, {"b", "A", "a"}, {"b", "A", "a"}},
        {ssNormal, true, sdAscending, {"b", "A", "a"}, {"A", "a", "b"}},
        {ssNormal, true, sdDescending, {"b", "A", "a"}, {"b", "a", "A"}},
        {ssExtended, false, sdAscending, {"ab", "B", "a", "Aa"}, {"a", "Aa", "ab", "B"}},
        {ssExtended, true, sdAscending, {"ab", "B", "a", "Aa"}, {"Aa", "B", "a", "ab"}},
        // code-page order: "€" (0x80) before "é" (0xE9), "é" before "ÿ" (0xFF)
        {ssNormal, true, sdAscending, {"ÿ", "é", "€", "z"}, {"z", "€", "é", "ÿ"}},
        {ssNumeric, false, sdAscending, {"10", "9", "x"}, {"9", "10", "x"}},
        {ssNumeric, false, sdDescending, {"10", "9", "x"}, {"10", "9", "x"}},
        {ssNumeric, false, sdAscending, {"x", "nan", "2.5", "inf", "-1", "y"}, {"-1", "2.5", "x", "nan", "inf", "y"}},
        {ssNumeric, false, sdDescending, {"x", "1", "1e1", "y", "1.0"}, {"1e1", "1", "1.0", "x", "y"}},
        {ssDateTime, false, sdAscending, {"02/01/2026", "bad", "01/02/2025", "02/01/2026 09:30"},
         {"01/02/2025", "02/01/2026", "02/01/2026 09:30", "bad"}},
        {ssDateTime, false, sdDescending, {"02/01/2026", "bad", "01/02/2025"}, {"02/01/2026", "01/02/2025", "bad"}},
        {ssTime, false, sdAscending, {"12:00", "x", "9:30", "08:15:30"}, {"08:15:30", "9:30", "12:00", "x"}},
        {ssTime, false, sdDescending, {"12:00", "x", "9:30", "08:15:30"}, {"12:00", "9:30", "08:15:30", "x"}},
    };
    for (const SortCase& c : cases) {
        // Re-runs the fixture's SetUp so that each case starts on a fresh grid rather than on the
        // rows left by the previous case.
        SetUp();
        fillColumn(1, c.rows);
        grid->SortOptions().setSortStyle(c.style);
        grid->SortOptions().setSortCaseSensitive(c.caseSensitive);
        grid->SortOptions().setSortDirection(c.direction);
        // A successful sort returns true, records column 1 as SortCol, and leaves Sorting() false
        // once it returns.
        EXPECT_TRUE(grid->SortColumn(1));
        EXPECT_EQ(column(1), c.expected) << c.style << " " << c.caseSensitive << " " << c.direction << " "
                                         << c.rows.join(',').toStdString();
        EXPECT_EQ(grid->SortOptions().SortCol(), 1);
        EXPECT_FALSE(grid->Sorting());
    }
}

// Whatever the texts, the comparison is a strict weak ordering (in fact total).
TEST_F(ImpGridSort, ComparisonIsAConsistentOrder)
{
    const seams::TestLocale locale("dd/MM/yyyy", "HH:mm:ss");
    const QStringList texts = {"", "x", "10", "9", "nan", "inf", "-inf", "1e400", "1.5", "A", "a",
                               "01/01/2026", "12:00", "10", "x"};
    // Rows are numbered from 1. "10" and "x" each appear twice, so equal texts on different rows
    // are also tested.
    std::vector<TSortedListEntry> entries;
    for (int i = 0; i < texts.size(); ++i)
        entries.push_back({texts[i], i + 1});
    for (TSortStyle style : {ssNormal, ssNumeric, ssDateTime, ssTime}) {
        for (TSortDirection direction : {sdAscending, sdDescending}) {
            grid->SortOptions().setSortStyle(style);
            grid->SortOptions().setSortDirection(direction);
            const auto less = [&](const TSortedListEntry& a, const TSortedListEntry& b) {
                return grid->CompareSortEntries(a, b) < 0;
            };
            for (const auto& a : entries) {
                // An entry compared with itself gives 0, so less is irreflexive.
                EXPECT_EQ(grid->CompareSortEntries(a, a), 0);
                for (const auto& b : entries) {
                    if (a.Row != b.Row) {
                        // Exactly one direction must hold for distinct rows, even for the
                        // duplicate texts.
                        EXPECT_NE(less(a, b), less(b, a)) << style << " " << a.Str.toStdString() << " " << b.Str.toStdString();
                    }
                    // Checks transitivity over every triple: 15 × 15 × 15 = 3375 checks per style
                    // and direction.
                    for (const auto& c : entries) {
                        if (less(a, b) && less(b, c)) {
                            EXPECT_TRUE(less(a, c)) << style << " " << direction;
                        }
                    }
                }
            }
        }
    }
}

// Numeric only when every row parses as a number. One empty cell, a text, or "nan" makes the style
// ssNormal, and so does the impossible date 31/02.
TEST_F(ImpGridSort, DetermineSortStyle)
{
    const seams::TestLocale locale("dd/MM/yyyy", "HH:mm:ss");
    struct Case { QStringList rows; TSortStyle expected; };
    const Case cases[] = {
        {{"1", "2.5", "-3"}, ssNumeric},
        {{"a", "1"}, ssNormal},
        {{"1", ""}, ssNormal},
        {{"nan", "1"}, ssNormal},
        {{"01/02/2026", "13/05/2025 10:00"}, ssDateTime},
        {{"31/02/2026"}, ssNormal},
        // a time alone reads as a date and time on day zero
        {{"10:00", "9:30:15"}, ssDateTime},
    };
    for (const Case& c : cases) {
        SetUp();
        fillColumn(2, c.rows);
        EXPECT_EQ(grid->DetermineSortStyle(2), c.expected) << c.rows.join(',').toStdString();
    }
    SetUp();
    // With a single row there are no data rows to check, and the result is ssNumeric.
    grid->setRowCount(1);
    EXPECT_EQ(grid->DetermineSortStyle(2), ssNumeric);
}

TEST_F(ImpGridSort, AutomaticStyleIsResolvedAndKept)
{
    // After the sort, ssAutomatic is replaced by the detected ssNumeric, so "100" sorts after
    // "10".
    fillColumn(1, {"10", "9", "100"});
    grid->SortOptions().setSortStyle(ssAutomatic);
    grid->SortColumn(1);
    EXPECT_EQ(grid->SortOptions().SortStyle(), ssNumeric);
    EXPECT_EQ(column(1), QStringList({"9", "10", "100"}));
}

TEST_F(ImpGridSort, OneDataRowOnlyMovesTheCurrentCell)
{
    fillColumn(1, {"b"});
    // Rows(1) lists row 1 across columns 0–4. "z" sits in column 3 and the current cell starts
    // there.
    grid->setCells(3, 1, "z");
    grid->GotoCell(3, 1);
    // With one data row, no row moves; only the current column changes to the sorted column 1.
    grid->SortColumn(1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Rows(1), QStringList({"", "b", "", "z", ""}));
}

TEST_F(ImpGridSort, SecondaryIndexOrdersEqualRows)
{
    fillColumn(0, {"b", "a", "b", "a"});
    const QStringList second = {"2", "9", "1", "3"};
    for (int i = 0; i < second.size(); ++i)
        grid->setCells(2, i + 1, second[i]);
    grid->setSecondaryIndex("2");
    EXPECT_TRUE(grid->SortColumn(0));
    // Ties in column 0 are broken by column 2: the "a" rows carry 9 and 3 and come out as 3, 9;
    // the "b" rows carry 2 and 1 and come out as 1, 2.
    EXPECT_EQ(column(0), QStringList({"a", "a", "b", "b"}));
    EXPECT_EQ(column(2), QStringList({"3", "9", "1", "2"}));
}

TEST_F(ImpGridSort, CurrentCellFollowsItsRow)
{
    fillColumn(1, {"c", "a", "b"});
    // The current cell is column 2, row 1, which holds "c". Ascending order puts "c" last, so the
    // current row becomes 3 and the current column becomes the sorted column 1.
    grid->GotoCell(2, 1);
    grid->SortColumn(1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(ImpGridSort, BadSecondaryIndexStopsTheSortAfterTheDonePasses)
{
    fillColumn(1, {"b", "c", "a"});
    const QStringList second = {"2", "1", "3"};
    for (int i = 0; i < second.size(); ++i)
        grid->setCells(2, i + 1, second[i]);
    // Rows (b,2),(c,1),(a,3) are first sorted by column 2 into (c,1),(b,2),(a,3). Then "x" fails,
    // so the pass on column 1 never runs and column 1 stays c,b,a.
    grid->setSecondaryIndex("x, 2");   // passes run from the last key: 2, then x fails
    ScriptedMessageSeam boxes;
    EXPECT_FALSE(grid->SortColumn(1));
    EXPECT_FALSE(grid->Sorting());
    // The conversion error reaches the default error display.
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].message, "'x' is not a valid integer value");
    EXPECT_EQ(column(2), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(1), QStringList({"c", "b", "a"}));
}

// filterCount is the number of hidden rows, made negative when nothing matches. For example, 3
// rows with no match give -3, and one visible empty row remains. A searchCol of -1 searches every
// column. The restored order is pinned as shown and is not always the input order.
TEST_F(ImpGridSort, FilterAndUnfilter)
{
    struct Case {
        const char* name;
        int searchCol;
        QString text;
        bool caseSensitive;
        QStringList rows;
        QStringList filtered;
        int filterCount;
        QStringList restored;
    };
    const Case cases[] = {
        {"column 0", 0, "ab", false, {"xAB", "c", "ab"}, {"ab", "xAB"}, 1, {"ab", "c", "xAB"}},
        {"case sensitive", 0, "ab", true, {"xAB", "c", "ab"}, {"ab"}, 2, {"ab", "c", "xAB"}},
        {"found nowhere", -1, "zz", false, {"a", "b", "c"}, {""}, -3, {"b", "c", "a"}},
        {"empty text matches nothing", -1, "", false, {"a", "b"}, {""}, -2, {"b", "a"}},
        {"any column", -1, "b", false, {"a", "b", "cb", "d"}, {"cb", "b"}, 2, {"cb", "b", "a", "d"}},
    };
    for (const Case& c : cases) {
        SetUp();
        fillColumn(0, c.rows);
        grid->SearchOptions().setSearchCol(c.searchCol);
        grid->SearchOptions().setSearchText(c.text);
        grid->SearchOptions().setCaseSensitive(c.caseSensitive);
        grid->SearchOptions().setFiltered(true);
        EXPECT_EQ(column(0), c.filtered) << c.name;
        EXPECT_EQ(grid->FilterCount(), c.filterCount) << c.name;
        grid->SearchOptions().setFiltered(false);
        EXPECT_EQ(column(0), c.restored) << c.name;
        EXPECT_EQ(grid->FilterCount(), 0) << c.name;
    }
}

TEST_F(ImpGridSort, FilteringAgainStartsFromAllRows)
{
    fillColumn(0, {"ab", "cd", "ae"});
    grid->SearchOptions().setSearchCol(0);
    grid->SearchOptions().setSearchText("a");
    grid->SearchOptions().setFiltered(true);
    ASSERT_EQ(column(0), QStringList({"ab", "ae"}));
    // The second filter matches "cd", which the first filter had hidden, so it works on all rows.
    grid->SearchOptions().setSearchText("c");
    grid->SearchOptions().setFiltered(true);
    EXPECT_EQ(column(0), QStringList({"cd"}));
    grid->SearchOptions().setFiltered(false);
    EXPECT_EQ(column(0), QStringList({"ab", "ae", "cd"}));
}

TEST_F(ImpGridSort, SortingAFilteredGridSortsOnlyTheShownRows)
{
    fillColumn(0, {"xAB", "c", "ab", "zab"});
    grid->setCells(1, 2, "used");   // the hidden row counts as used
    grid->SearchOptions().setSearchCol(0);
    grid->SearchOptions().setSearchText("ab");
    grid->SearchOptions().setFiltered(true);
    grid->SortOptions().setSortDirection(sdDescending);
    // Only the three matching rows are sorted. The hidden "c" row ends up at row 4, below them.
    grid->SortColumn(0);
    EXPECT_EQ(column(0), QStringList({"zab", "xAB", "ab"}));
    EXPECT_EQ(grid->Cells(0, 4), "c");
    grid->SearchOptions().setFiltered(false);
    EXPECT_EQ(column(0), QStringList({"zab", "xAB", "c", "ab"}));
}

TEST_F(ImpGridSort, FilterSortLeavesEmptyCellsBelow)
{
    fillColumn(1, {"b", "", "a", ""});
    grid->setCells(2, 2, "keep");
    // Non-empty cells rise and the empty ones sink. The empty row 2 that carries "keep" in column
    // 2 moves to row 3 with its row.
    EXPECT_TRUE(grid->SortColumnFilter(1));
    EXPECT_EQ(column(1), QStringList({"a", "b", "", ""}));
    EXPECT_EQ(grid->Cells(2, 3), "keep");

    const QStringList before = column(1);
    // A column of -1 still returns true and leaves column 1 as it was.
    EXPECT_TRUE(grid->SortColumnFilter(-1));
    EXPECT_EQ(column(1), before);
}
