// The tag usage graph: tabs, today's tab, grid, curve and scale from the
// files of a scheduler folder, and search mode's folder argument.
#include "MainWindow.h"
#include "SchedulerFolderFixture.h"
#include "tab_walk.h"
#include "text_helpers.h"

#include "LanguageTexts.h"
#include "TagUsageGraph.h"

#include <application.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The graph window over C:\Plant\Kalvo; today is Friday 3 July 2026.
class TagUsage : public SchedulerFolderFixture {
protected:
    // Runs the base fixture's setup first, then resets the global run and search state so no
    // earlier test leaks in. It then creates the graph form over the fixture's scheduler folder,
    // with PUMP as the tag to plot.
    void SetUp() override
    {
        SchedulerFolderFixture::SetUp();
        SetDefaultTexts();
        RunMode = 0;
        SearchModeActive = false;
        form = desktop::application().createForm(GraphForm);
        GraphDir = SchedulerDir;
        GraphTag = QStringLiteral("PUMP");
    }
    void TearDown() override
    {
        // Search mode is switched off before the forms are destroyed, which leaves the globals as
        // SetUp expects them for the next test.
        SearchModeActive = false;
        desktop::application().destroyForms();
        SchedulerFolderFixture::TearDown();
    }

    // Writes a file into the scheduler folder, with its lines joined by CR LF.
    void file(const QString& name, const QStringList& lines) { writeBytes("Plant/Kalvo/" + name, crlf(lines)); }
    // Program `name`.prg setting PUMP to value.
    void program(const QString& name, const QString& value)
    {
        // The first line, "Start name", is what the grid's second column shows. VALVE is another
        // tag. The lower-case "pump" still counts as PUMP, so tag names are matched without regard
        // to case.
        file(name + ".prg", {"Start " + name, "VALVE\t1", "pump\t" + value});
    }
    void build(int tab = 5)
    {
        // Order matters: the tabs are filled, then a day is chosen, then the usage is built. The
        // default tab 5 is Friday, today, and a weekday tab at index i reads (i+1)Normal.Tsk, so
        // tab 5 reads 6Normal.Tsk.
        form->FillGraphTabs();
        form->TabControl1->Tabs->setCurrentIndex(tab);
        form->BuildTagUsage();
    }
    QStringList tabs() const
    {
        QStringList names;
        for (int i = 0; i < form->TabControl1->Tabs->count(); ++i)
            names.append(form->TabControl1->Tabs->tabText(i));
        return names;
    }
    QStringList gridRow(int row) const
    {
        QStringList cells;
        for (int col = 0; col < 3; ++col) {
            const QTableWidgetItem* item = form->StringGrid1->item(row, col);
            // A cell with no item reads as an empty string, so a row past the last listed line
            // compares equal to three empty strings.
            cells.append(item ? item->text() : QString());
        }
        return cells;
    }
    QColor curvePixel(int x, int y) const { return form->Image1->pixmap().toImage().pixelColor(x, y); }
    QStringList scale() const
    {
        // Gives the high, middle and low labels, with "-" standing for a hidden middle label,
        // which a scale from 0 to 1 has.
        return {form->LabelHighY->text(), form->LabelMidY->isHidden() ? QStringLiteral("-") : form->LabelMidY->text(),
                form->LabelLowY->text()};
    }

    TGraphForm* form = nullptr;
    // Teal is the colour of the bars, and grey that of the zero line drawn when the scale goes
    // negative.
    const QColor teal{0, 128, 128};
    const QColor grey{128, 128, 128};
};

TEST_F(TagUsage, OneTaskAt8SetsTheCurveFromItsSlotAndHidesTheMiddleLabel)
{
    program("a", "1");
    file("6Normal.Tsk", {"08:00\ta.prg"});
    build();
    // The line at 08:00 sets the curve from slot 160, so there are 20 slots an hour, three minutes
    // each, and the value holds through every later slot.
    for (int s = 0; s < UsageSlots; ++s)
        ASSERT_EQ(UsageCurve[std::size_t(s)], s < 160 ? 0.0 : 1.0) << s;
    EXPECT_EQ(scale(), QStringList({"1", "-", "0"}));
    // A full-scale bar reaches from row 101 up to row 1 and leaves row 0 black.
    EXPECT_EQ(curvePixel(170, 1), teal);
    EXPECT_EQ(curvePixel(170, 101), teal);
    EXPECT_EQ(curvePixel(170, 0), QColor(Qt::black));
    EXPECT_EQ(curvePixel(100, 50), QColor(Qt::black));
    EXPECT_EQ(curvePixel(100, 101), QColor(Qt::black)) << "a bar of no length draws nothing";
    EXPECT_EQ(gridRow(0), QStringList({"08:00", "Start a", "1"}));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("PUMP"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("PUMP"));
}

TEST_F(TagUsage, NegativeValuesMakeTheScaleSymmetricWithAZeroLine)
{
    program("a", "2.5");
    program("b", "-1");
    file("6Normal.Tsk", {"06:00\ta.prg", "12:00\tb.prg"});
    build();
    // A highest value of 2.5 and a lowest of -1 give a scale of plus and minus 3: the larger
    // magnitude is rounded up to a whole number and used on both sides, with 0 in the middle.
    EXPECT_EQ(scale(), QStringList({"3", "0", "-3"}));
    // The zero line sits at row 51. 2.5 of 3 is 42 of its 50 rows, so the bar rises to row 9 and
    // covers row 35; -1 of 3 is about 16 rows, so it goes down to row 67.
    EXPECT_EQ(curvePixel(150, 51), grey);
    EXPECT_EQ(curvePixel(150, 35), teal);     // 2.5 of 3: up to row 51 - 42
    EXPECT_EQ(curvePixel(150, 60), QColor(Qt::black));
    EXPECT_EQ(curvePixel(300, 60), teal);     // -1 of 3: down to row 67
    EXPECT_EQ(curvePixel(300, 40), QColor(Qt::black));
}

TEST_F(TagUsage, GridShowsTextsAsWrittenAndTheCurveCountsTheirNumbers)
{
    program("word", "MARCHE");
    program("first", "5");
    program("later", "7");
    program("other", "1");
    file("other.prg", {"Other", "VALVE\t9"});
    file("6Normal.Tsk", {"09:00\tword.prg", "", "10:00\tfirst.prg", "10:02\tlater.prg", "11:00\tother.prg",
                         "12:00\tmissing.prg", "13:00\t..\\up.prg"});
    build();
    EXPECT_EQ(gridRow(0), QStringList({"09:00", "Start word", "MARCHE"}));
    EXPECT_EQ(gridRow(1), QStringList({"10:00", "Start first", "5"}));
    EXPECT_EQ(gridRow(2), QStringList({"10:02", "Start later", "7"}));
    EXPECT_EQ(gridRow(3), QStringList({"", "", ""}));
    // MARCHE is listed as written but is not a number, so slots 180 to 199 after 09:00 stay at 0.
    EXPECT_EQ(UsageCurve[180], 0.0);
    EXPECT_EQ(UsageCurve[199], 0.0);
    EXPECT_EQ(UsageCurve[200], 7.0) << "same slot: the later line wins";
    // 10:00 and 10:02 both fall in slot 200. The program at 11:00 does not set the tag, so the 7
    // lasts through slot 480.
    EXPECT_EQ(UsageCurve[480], 7.0);
    // With a highest value of 7 and a lowest of 0, the middle label shows 3, the whole part of
    // 3.5.
    EXPECT_EQ(scale(), QStringList({"7", "3", "0"}));
}

TEST_F(TagUsage, TimesOutsideTheDayAreListedButNotPlotted)
{
    program("a", "5");
    program("b", "2");
    // 25:99, -1:00 and 12:75 are listed in file order as rows 0 to 2 but plotted nowhere. Their 5
    // does not reach the scale, whose top is the 2 set at 06:00, in slot 120.
    file("6Normal.Tsk", {"25:99\ta.prg", "-1:00\ta.prg", "12:75\ta.prg", "06:00\tb.prg"});
    build();
    EXPECT_EQ(gridRow(0), QStringList({"25:99", "Start a", "5"}));
    EXPECT_EQ(gridRow(2), QStringList({"12:75", "Start a", "5"}));
    EXPECT_EQ(gridRow(3), QStringList({"06:00", "Start b", "2"}));
    EXPECT_EQ(scale(), QStringList({"2", "1", "0"}));
    EXPECT_EQ(UsageCurve[119], 0.0);
    EXPECT_EQ(UsageCurve[120], 2.0);
}

TEST_F(TagUsage, HugeValuesGivePlainWholeLabels)
{
    // Magnitudes are capped at 1e15. 1e300 and the 20-digit negative plot as plus and minus 1e15,
    // and 1e999, which no double holds, plots as 0. The grid keeps the text as written, and the
    // labels print the cap in full digits.
    program("a", "1e300");
    program("b", "-12345678901234567890");
    program("c", "1e999");
    file("6Normal.Tsk", {"01:00\ta.prg", "02:00\tb.prg", "03:00\tc.prg"});
    build();
    EXPECT_EQ(scale(), QStringList({"1000000000000000", "0", "-1000000000000000"}));
    EXPECT_EQ(UsageCurve[20], 1e15);
    EXPECT_EQ(UsageCurve[40], -1e15);
    EXPECT_EQ(UsageCurve[60], 0.0);
    EXPECT_EQ(gridRow(0)[2], QStringLiteral("1e300"));
}

TEST_F(TagUsage, TagSetByNoTaskShowsTheNotFoundLineInRed)
{
    file("other.prg", {"Other", "VALVE\t9"});
    file("6Normal.Tsk", {"11:00\tother.prg"});
    // No line sets PUMP, so the caption and the window title both carry the not-found text, and
    // the caption turns red.
    build();
    EXPECT_EQ(form->Label1->text(), TAG_NOT_FOUND + QStringLiteral(": PUMP"));
    EXPECT_EQ(form->windowTitle(), TAG_NOT_FOUND + QStringLiteral(": PUMP"));
    EXPECT_TRUE(form->Label1->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(curvePixel(200, 101), QColor(Qt::black)) << "bars of no length: nothing drawn";
}

TEST_F(TagUsage, MissingTaskFileLeavesGridEmptyCurveBlackAndCaptionsAsThey)
{
    program("a", "4");
    file("6Normal.Tsk", {"08:00\ta.prg"});
    build();
    // Changing the tab rebuilds from that day's file. With no 2Normal.Tsk the grid empties and the
    // curve goes black, but the caption and the scale keep what the Friday build gave them.
    form->TabControl1->Tabs->setCurrentIndex(1);   // no 2Normal.Tsk
    EXPECT_EQ(gridRow(0), QStringList({"", "", ""}));
    EXPECT_EQ(curvePixel(200, 101), QColor(Qt::black));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("PUMP"));
    EXPECT_EQ(scale(), QStringList({"4", "2", "0"}));
}

TEST_F(TagUsage, TabsAreTheWeekdaysAndEveryNamedDayTypeAndTodayIsChosenByTheMonth)
{
    // Day type k is named by line k-1 of jour.lst: Ferie is type 2, the blank line is type 3 and
    // gets no tab, #Old is type 4 and Vacances type 5. Their tabs follow the seven weekdays, at 7,
    // 8 and 9.
    file("jour.lst", {"Ferie", "", "#Old", "Vacances"});
    file("2Special.Tsk", {"08:00\ta.prg"});
    program("a", "3");
    const QStringList weekdays = {DAY_SUNDAY, DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY,
                                  DAY_THURSDAY, DAY_FRIDAY, DAY_SATURDAY};
    const struct {
        const char* name;
        QStringList def;   // empty: no month definition
        int tab;
    } cases[] = {
        {"no month definition", {}, 5},
        {"normal day", {"2", "2", "1"}, 5},
        {"named special day", {"1", "1", "2"}, 7},
        {"inactive type has a tab", {"1", "1", "4"}, 8},
        {"type without a name", {"1", "1", "3"}, 5},
        {"not a number", {"1", "1", "x"}, 5},
        {"outside 1..20", {"1", "1", "21"}, 5},
        {"shorter than today", {"2", "2"}, 5},
    };
    for (const auto& c : cases) {
        // The def file is removed every round, so a case without a definition does not read the
        // previous case's file.
        QFile::remove(disk("Plant/Kalvo/2026_7.def"));
        if (!c.def.isEmpty())
            file("2026_7.def", c.def);
        form->FillGraphTabs();
        EXPECT_EQ(tabs(), weekdays + QStringList({"Ferie", "#Old", "Vacances"})) << c.name;
        EXPECT_EQ(form->TabControl1->Tabs->currentIndex(), c.tab) << c.name;
    }
    form->TabControl1->Tabs->setCurrentIndex(7);
    // Choosing tab 7, type 2, reads 2Special.Tsk with no explicit build.
    EXPECT_EQ(form->StringGrid1->item(0, 2)->text(), QStringLiteral("3")) << "2Special.Tsk, read on the tab change";
}

// From the grid, Tab and Shift+Tab reach the window's other controls, and
// Ctrl+Tab / Ctrl+Page Down and Ctrl+Shift+Tab / Ctrl+Page Up choose the next
// and previous day, whose tasks the grid then shows.
TEST_F(TagUsage, KeysLeaveTheGridAndChooseTheDays)
{
    // Each neighbouring day gets its own program, so the grid's first row shows which day's file
    // was read.
    file("5Normal.Tsk", {"07:00\tc.prg"});
    file("6Normal.Tsk", {"08:00\ta.prg"});
    file("7Normal.Tsk", {"09:00\tb.prg"});
    file("1Normal.Tsk", {"10:00\ta.prg"});
    program("a", "1");
    program("b", "2");
    program("c", "3");
    build();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    const struct {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
        QStringList firstRow;
    } days[] = {
        {5, Qt::Key_Tab, Qt::ControlModifier, 6, {"09:00", "Start b", "2"}},
        {5, Qt::Key_PageDown, Qt::ControlModifier, 6, {"09:00", "Start b", "2"}},
        {5, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 4, {"07:00", "Start c", "3"}},
        {5, Qt::Key_PageUp, Qt::ControlModifier, 4, {"07:00", "Start c", "3"}},
        {6, Qt::Key_PageDown, Qt::ControlModifier, 0, {"10:00", "Start a", "1"}},
        {0, Qt::Key_PageUp, Qt::ControlModifier, 6, {"09:00", "Start b", "2"}},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(testing::Message() << "from " << d.from << " key " << d.key);
        form->TabControl1->Tabs->setCurrentIndex(d.from);
        form->StringGrid1->setFocus();
        QTest::keyClick(form->StringGrid1, d.key, d.modifiers);
        EXPECT_EQ(form->TabControl1->Tabs->currentIndex(), d.to);
        EXPECT_EQ(gridRow(0), d.firstRow);
        // Choosing a day never moves the focus out of the grid.
        EXPECT_EQ(QApplication::focusWidget(), form->StringGrid1);
    }

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* reached;
    } leaving[] = {
        {Qt::Key_Tab, Qt::NoModifier, form->TabControl1->Tabs},
        {Qt::Key_Backtab, Qt::ShiftModifier, form->Button1},
    };
    for (const auto& l : leaving) {
        SCOPED_TRACE(l.key);
        form->TabControl1->Tabs->setCurrentIndex(5);
        form->StringGrid1->setFocus();
        // A current cell is set so the grid has one to keep; Tab and Shift+Tab must leave the grid
        // without changing that row or the day.
        form->StringGrid1->setCurrentCell(0, 0);
        QTest::keyClick(form->StringGrid1, l.key, l.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), l.reached);
        EXPECT_EQ(form->StringGrid1->currentRow(), 0);
        EXPECT_EQ(form->TabControl1->Tabs->currentIndex(), 5);
    }
    form->hide();
}

// Every stop of Tab shows the focus, the close button too (a dialog's button
// with the focus is its default one, which a style only outlines), and the
// grid its first shown cell. Day types enough for the tabs to scroll.
TEST_F(TagUsage, EveryTabStopShowsTheFocus)
{
    file("jour.lst", {"Ferie", "Vacances", "Inventaire", "Maintenance", "Arret technique", "Pont"});
    file("6Normal.Tsk", {"08:00\ta.prg"});
    program("a", "1");
    build();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // The six day types give enough tabs to scroll. The stops are expected in the order tab bar,
    // Close button, grid.
    expectTabOrder({{"days", form->TabControl1->Tabs}, {"Close", form->Button1}, {"grid", form->StringGrid1}});
    form->hide();
}

TEST_F(TagUsage, SearchModeReadsTheFolderWithOrWithoutItsBackslash)
{
    program("a", "1");
    file("6Normal.Tsk", {"08:00\ta.prg"});
    SearchModeActive = true;
    SearchModeTag = QStringLiteral("PUMP");
    for (const char* dir : {"C:\\Plant\\Kalvo", "C:\\Plant\\Kalvo\\"}) {
        SearchModeDir = QString::fromLatin1(dir);
        // In search mode, FormActivate takes the folder and tag from the search globals. Both
        // spellings of the folder end up in GraphDir with exactly one trailing backslash and show
        // Friday's line.
        form->FormActivate();
        EXPECT_EQ(GraphDir, QStringLiteral("C:\\Plant\\Kalvo\\")) << dir;
        EXPECT_EQ(form->TabControl1->Tabs->currentIndex(), 5) << dir;
        EXPECT_EQ(gridRow(0), QStringList({"08:00", "Start a", "1"})) << dir;
    }
    // A folder that does not exist leaves only the seven weekday tabs and an empty grid, and
    // raises no message box.
    SearchModeDir = QStringLiteral("C:\\Nowhere");
    form->FormActivate();
    EXPECT_EQ(tabs().size(), 7);
    EXPECT_EQ(gridRow(0), QStringList({"", "", ""}));
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(TagUsage, TabRowIsTallEnoughForTabsAddedAfterTheWindowAppeared)
{
    // The tabs are filled only after the window is shown. The tab row must still grow to at least
    // its preferred height and not stay at zero.
    form->show();
    form->FillGraphTabs();
    EXPECT_GE(form->TabControl1->Tabs->height(), form->TabControl1->Tabs->sizeHint().height());
    EXPECT_GT(form->TabControl1->Tabs->height(), 0);
}

} // namespace
