// Recipe selection and the hand-over through Column001..Column1000.
#include "Dispatch.h"
#include "RecipeFixture.h"
#include "RuntimeError.h"

#include <QHeaderView>
#include <QTest>

#include <functional>
#include <new>

using namespace crt;

namespace {

// n rows with k columns: column j of row i holds "r<i>c<j>" (1-based).
QString rowsSql(int rows, int columns)
{
    QStringList cols;
    for (int j = 1; j <= columns; ++j)
        cols << QStringLiteral("'r' || i || 'c%1' AS c%1").arg(j);
    // For rows 2 and columns 2 the query counts i from 1 to 2 and selects 'r' || i || 'c1' AS c1
    // and 'r' || i || 'c2' AS c2, giving the rows r1c1, r1c2 and r2c1, r2c2; %1 takes the row
    // count and %2 the column list, in that order.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT %2 FROM n")
        .arg(rows)
        .arg(cols.join(u','));
}

} // namespace

// Fixture for selection tests: sizes the control and records the name of each event it raises, in
// order, so a test can compare the whole sequence.
class RecipeSelect : public RecipeFixture {
protected:
    void SetUp() override
    {
        RecipeFixture::SetUp();
        control->setSizeTwips(12540, 9000);
        // Only the name is kept; a test that needs an event's arguments connects its own handler.
        QObject::connect(control.get(), &Control::eventRaised, [this](ControlEvent& e) { events << e.name; });
    }
    // Reads a column property through the dispatch interface. Numbers below 1000 are padded to
    // three digits, so 7 reads Column007 and 999 reads Column999, while 1000 and above all read
    // Column1000. A column no copy has reached reads as an empty string.
    QString column(int n) const { return getProperty(*control, n < 1000 ? QStringLiteral("Column%1").arg(n, 3, 10, QLatin1Char('0')) : QStringLiteral("Column1000")).value.toString(); }

    QStringList events;
};

TEST_F(RecipeSelect, IndexCases)
{
    open(rowsSql(10, 3), 1);
    ASSERT_EQ(control->VisibleRows(), 10);

    // With ShowErrorMsg off, -1 without a current row shows nothing; once it is on, the same call
    // shows exactly one information box, and neither call raises RecipeSelected.
    control->SelectRecipe(-1);
    EXPECT_TRUE(texts().isEmpty());
    control->setShowErrorMsg(true);
    control->SelectRecipe(-1);
    ASSERT_EQ(texts(), QStringList{"You have to select a record!"});
    EXPECT_EQ(boxes.shown()[0].icon(), mb::Information);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Recipe Manager"));
    EXPECT_TRUE(events.isEmpty());

    // Rows 0, 4 and 7 are selected first, so the checks below show that selecting by index
    // replaces the whole selection with that one row and moves the current row there.
    for (int row : {0, 4, 7})
        grid().addSelectedRow(row);
    control->SelectRecipe(2);
    EXPECT_EQ(grid().selectedRows(), std::vector<int>{2});
    EXPECT_EQ(grid().row(), 2);
    // Indexes are zero-based: index 2 copies the third row, so Column001 reads r3c1, and Column004
    // stays empty because the row has only three fields.
    EXPECT_EQ(column(1), QStringLiteral("r3c1"));
    EXPECT_EQ(column(3), QStringLiteral("r3c3"));
    EXPECT_EQ(column(4), QString());
    EXPECT_EQ(events, QStringList{"RecipeSelected"});

    // Both 10, one past the last of ten rows, and -2, below the -1 case, are ignored: the
    // selection stays on row 2 and no event is raised.
    for (qint16 index : {10, -2}) {
        control->SelectRecipe(index);
        EXPECT_EQ(grid().selectedRows(), std::vector<int>{2}) << index;
    }
    EXPECT_EQ(events.size(), 1);

    // -1 takes the current row, once a row is selected.
    current(5, 0);
    control->SelectRecipe(-1);
    EXPECT_EQ(column(1), QStringLiteral("r6c1"));
    // Called by name through invokeMethod, SelectRecipe returns no error and copies row index 7,
    // whose second field is r8c2.
    EXPECT_EQ(invokeMethod(*control, u"SelectRecipe", {7}).error, std::nullopt);
    EXPECT_EQ(column(2), QStringLiteral("r8c2"));
    // Three RecipeSelected events in all: from index 2, from -1 on row 5 and from index 7.
    EXPECT_EQ(events.size(), 3);
}

TEST_F(RecipeSelect, ARowOf1200ColumnsFillsTheFirst1000)
{
    // A row of 1200 fields fills Column001 to Column1000 from its first 1000 fields; fields 1001
    // to 1200 have no property to go to.
    open(rowsSql(2, 1200), 1);
    ASSERT_EQ(control->ColumnCount(), 1200);
    control->SelectRecipe(1);
    EXPECT_EQ(column(1), QStringLiteral("r2c1"));
    EXPECT_EQ(column(999), QStringLiteral("r2c999"));
    EXPECT_EQ(column(1000), QStringLiteral("r2c1000"));
}

TEST_F(RecipeSelect, AShorterCopyLeavesTheLaterColumnsAsTheyWere)
{
    open(rowsSql(3, 8), 1);
    control->SelectRecipe(0);
    open(rowsSql(3, 5), 1);
    // The second copy, from a five-field recordset, writes only Column001 to Column005, so
    // Column006 to Column008 keep the first copy's r1 values and Column009 stays empty.
    control->SelectRecipe(1);
    EXPECT_EQ(column(5), QStringLiteral("r2c5"));
    EXPECT_EQ(column(6), QStringLiteral("r1c6"));
    EXPECT_EQ(column(8), QStringLiteral("r1c8"));
    EXPECT_EQ(column(9), QString());
}

TEST_F(RecipeSelect, AnsweringNoToTheConfirmationChangesNothing)
{
    open(rowsSql(3, 2), 1);
    control->setShowConfirmMsg(true);
    // The queued No answers the Yes/No confirmation, whose default is its second button; both the
    // copy and the event are skipped.
    boxes.queue(mb::No);
    control->SelectRecipe(1);
    EXPECT_EQ(column(1), QString());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(texts(), QStringList{"Are you sure to send the selected recipe ?"});
    EXPECT_EQ(boxes.shown()[0].buttons, mb::YesNo | mb::Question | mb::DefaultButton2);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Recipe Manager"));
    boxes.queue(mb::Yes);
    control->SelectRecipe(1);
    EXPECT_EQ(column(1), QStringLiteral("r2c1"));
    EXPECT_EQ(events, QStringList{"RecipeSelected"});
}

TEST_F(RecipeSelect, LockDownLoadDisablesOnlyTheSelectButton)
{
    open(rowsSql(3, 2), 1);
    site.changed.clear();
    // LockDownLoad 1 disables cmdSelect and notifies the site once, yet the SelectRecipe method
    // still copies the row.
    control->setLockDownLoad(1);
    EXPECT_FALSE(control->cmdSelect->isEnabled());
    EXPECT_EQ(site.changed, QStringList{"LockDownLoad"});
    control->SelectRecipe(0);
    EXPECT_EQ(column(1), QStringLiteral("r1c1"));

    control->setClick2SelectRecipe(true);
    QHeaderView* rows = grid().view()->verticalHeader();
    // A click on the record selector of row 2 selects the row and clicks the grid.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(3, rows->sectionViewportPosition(2) + rows->sectionSize(2) / 2));
    // The record-selector click copies row 2 while the button is locked, raising RecipeSelected
    // before the grid's Click.
    EXPECT_EQ(column(1), QStringLiteral("r3c1"));
    EXPECT_EQ(events, (QStringList{"RecipeSelected", "RecipeSelected", "Click"}));
    control->setLockDownLoad(0);
    EXPECT_TRUE(control->cmdSelect->isEnabled());
    control->cmdSelect->click();
    EXPECT_EQ(events.size(), 4);
}

// A page handler that fails on the control's events ends at the click or key
// that raised them: the control goes on, and so does the page.
TEST_F(RecipeSelect, AFailingPageHandlerEndsAtTheOperatorAction)
{
    open(rowsSql(3, 2), 1);
    std::function<void()> fail;
    // Connected after the fixture's recorder, so each event name is already recorded when the
    // throw happens.
    QObject::connect(control.get(), &Control::eventRaised, [&](ControlEvent&) { fail(); });
    QTableView* view = grid().view();
    const QPoint cell = view->visualRect(view->model()->index(1, 0)).center();
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList raised;
    };
    // Each step lists every event its action must raise; the grid click expects MouseDown, MouseUp
    // and Click, so a throw from one event's handler does not stop the events after it.
    const Step steps[] = {
        {"select button", [&] { view->selectRow(1); QTest::mouseClick(control->cmdSelect, Qt::LeftButton); },
         {"RecipeSelected"}},
        {"grid click", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell); },
         {"MouseDown", "MouseUp", "Click"}},
        {"grid double click", [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell); },
         {"DblClick"}},
    };
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"runtime error", [] { throw RuntimeError(err::InvalidPropertyValue); }},
        {"out of memory", [] { throw std::bad_alloc(); }},
    };
    for (const auto& [failure, thrower] : failures) {
        fail = thrower;
        for (const Step& step : steps) {
            events.clear();
            EXPECT_NO_THROW(step.act()) << failure << ": " << step.what;
            EXPECT_EQ(events, step.raised) << failure << ": " << step.what;
        }
        // The select-button step copies row 1 before the throwing RecipeSelected handler runs, so
        // Column001 reads r2c1 after each failure kind.
        EXPECT_EQ(column(1), QStringLiteral("r2c1")) << failure;
    }
}

TEST_F(RecipeSelect, AGridClickWithoutRecordSourceDoesNothing)
{
    // A connection and a stored procedure are set but no record source; a grid click then raises
    // neither Click nor RecipeSelected and shows no message, even with ShowErrorMsg on.
    control->setDBConString1(connection());
    control->setCommandType(4);
    control->setStoredProcName(QStringLiteral("GetRecipe;1"));
    control->setClick2SelectRecipe(true);
    control->setShowErrorMsg(true);
    QTest::mouseClick(grid().view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(events.contains(QStringLiteral("Click")));
    EXPECT_FALSE(events.contains(QStringLiteral("RecipeSelected")));
    EXPECT_TRUE(texts().isEmpty());
}
