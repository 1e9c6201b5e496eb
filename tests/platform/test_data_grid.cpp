// The data grid over a recordset: columns, current cell, visible and
// selected rows, and the editing notifications a control watches and vetoes.
#include "DataControl.h"
#include "DataGrid.h"
#include "Recordset.h"
#include "recipe_db.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ado;

// Fixture giving each test a fresh SQLite database in a temporary directory, bound through a
// DataControl to the Recipes table and shown in a DataGrid.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory must exist before its path is used for the database file.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("r.db"));
        ASSERT_TRUE(recipedb::createSqlite(file));
        source.setConnectionString(QStringLiteral("Data Source=") + file);
        source.setCommandType(CmdTable);
        source.setRecordSource(QStringLiteral("[Recipes]"));
        grid.setDataSource(&source);
        // The tests require refresh to return false; any other result stops the setup before the
        // grid is shown.
        ASSERT_FALSE(source.refresh());
        grid.resize(600, 200);
        // The grid is shown so that header positions and the rows that fit its height exist for
        // the geometry tests.
        grid.show();
        // Anything the grid would tell the user lands in messages, so tests count it to tell a
        // raised message from a silenced one.
        grid.setMessageHandler([this](const QString& text) { messages << text; });
    }

    void current(int row, int col)
    {
        // Sets the current index on the view's own model; the tests then read grid.row(),
        // grid.col() and grid.text() from that cell.
        grid.view()->setCurrentIndex(grid.view()->model()->index(row, col));
    }
    QLineEdit* editor() const { return grid.editor(); }
    Recordset& rs() { return *source.recordset(); }

    QTemporaryDir dir;
    QString file;
    DataControl source;
    DataGrid grid;
    QStringList messages;
};

TEST_F(DataGridTest, ShowsOneColumnPerFieldAndANewRecordRow)
{
    // Five records give six model rows: the extra row at index 5 is the new-record row, marked "*"
    // in the vertical header and left out of approxCount.
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.columnDataField(1), QStringLiteral("Name"));
    EXPECT_EQ(grid.columnCaption(1), QStringLiteral("Name"));
    EXPECT_EQ(grid.view()->model()->rowCount(), 6);
    EXPECT_EQ(grid.approxCount(), 5);
    EXPECT_EQ(grid.view()->model()->headerData(5, Qt::Vertical).toString(), QStringLiteral("*"));
    current(1, 1);
    EXPECT_EQ(grid.text(), QStringLiteral("cake"));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);

    // Moving a data field and caption to another column changes what it shows.
    grid.setHoldFields(true);
    // With fields held, column 0 is rebound to Qty and survives a refresh; after hold is turned
    // off, rebind restores the Id caption.
    grid.setColumnDataField(0, QStringLiteral("Qty"));
    grid.setColumnCaption(0, QStringLiteral("Quantity"));
    current(1, 0);
    EXPECT_EQ(grid.text(), QStringLiteral("4"));
    ASSERT_FALSE(source.refresh());
    EXPECT_EQ(grid.columnCaption(0), QStringLiteral("Quantity")) << "held fields survive a reopen";
    grid.setHoldFields(false);
    grid.rebind();
    EXPECT_EQ(grid.columnCaption(0), QStringLiteral("Id"));
}

TEST_F(DataGridTest, VisibleRowsScrollAndSelectedRows)
{
    // At a height of 200 some but not all rows fit. At 2000 every row fits, yet visibleRows stays
    // at 5 because the new-record row is not counted.
    const int visible = grid.visibleRows();
    EXPECT_GT(visible, 0);
    EXPECT_LE(visible, 5);
    grid.resize(600, 2000);
    EXPECT_EQ(grid.visibleRows(), 5) << "the new-record row is no record";
    grid.addSelectedRow(1);
    grid.addSelectedRow(3);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{1, 3}));
    grid.clearSelectedRows();
    EXPECT_TRUE(grid.selectedRows().empty());
    // rowBookmark gives 2 for row 2 and -1 for row 7, which is past the records.
    EXPECT_EQ(grid.rowBookmark(2), 2);
    EXPECT_EQ(grid.rowBookmark(7), -1);

    grid.resize(600, 90);
    const int page = grid.visibleRows();
    ASSERT_LT(page, 5);
    // The page is asserted smaller than five rows so that scrolling has room. Scrolling by 2 makes
    // row 2 first, and scrolling by -100 stops at row 0.
    grid.scroll(0, 2);
    EXPECT_EQ(grid.firstRow(), 2);
    grid.scroll(0, -100);
    EXPECT_EQ(grid.firstRow(), 0);
}

TEST_F(DataGridTest, AHeaderClickNamesTheColumnAndSelectsNothing)
{
    QSignalSpy heads(&grid, &DataGrid::headClick);
    QHeaderView* header = grid.view()->horizontalHeader();
    // Clicks 5 pixels inside header section 2; the grid must emit headClick once with column 2 and
    // leave the selection empty.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, 5));
    ASSERT_EQ(heads.count(), 1);
    EXPECT_EQ(heads.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(grid.view()->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(DataGridTest, AnAcceptedEditGoesIntoTheRecordsetAsAPendingChange)
{
    QSignalSpy changes(&grid, &DataGrid::change);
    QSignalSpy written(&grid, &DataGrid::rowWritten);
    QVariant old;
    // The handler keeps the value beforeColUpdate passes, which is the cell's value before the
    // edit: 10 here.
    QObject::connect(&grid, &DataGrid::beforeColUpdate, [&](int, const QVariant& value, bool*) { old = value; });
    current(0, 2);
    grid.beginEdit();
    ASSERT_NE(editor(), nullptr);
    // Selecting all first makes the typed "15" replace the old text; each of the two keystrokes
    // emits one change.
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("15"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(grid.text(), QStringLiteral("15"));
    // The accepted commit writes one row and puts 15 into the recordset, but only as a pending
    // change.
    EXPECT_TRUE(grid.commitEdit());
    EXPECT_EQ(old.toInt(), 10);
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(rs().text(0, 2), QStringLiteral("15"));
    EXPECT_TRUE(rs().hasPendingChanges());
}

TEST_F(DataGridTest, AVetoedEditKeepsTheEditorAndRaisesAnError)
{
    int response = -1;
    // The handler changes the editor text and vetoes, so the commit fails and the editor stays
    // open showing "restored".
    QObject::connect(&grid, &DataGrid::beforeColUpdate, [&](int, const QVariant&, bool* cancel) {
        grid.setText(QStringLiteral("restored"));
        *cancel = true;
    });
    // The error arrives as Cancelled with a response of 1. Setting the response to 0 keeps the
    // grid from adding a message.
    QObject::connect(&grid, &DataGrid::error, [&](int number, int* r) {
        EXPECT_EQ(number, DataGrid::Cancelled);
        response = *r;
        *r = 0;
    });
    current(0, 1);
    grid.beginEdit();
    editor()->setText(QStringLiteral("Rye"));
    EXPECT_FALSE(grid.commitEdit());
    EXPECT_EQ(response, 1);
    EXPECT_TRUE(messages.isEmpty()) << "a response of 0 silences the grid";
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("restored"));
    EXPECT_FALSE(rs().hasPendingChanges());
    // Cancelling ends editing and shows the stored value "Bread" again.
    grid.cancelEdit();
    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.text(), QStringLiteral("Bread"));
}

TEST_F(DataGridTest, TextThatDoesNotFitTheFieldIsInvalidData)
{
    QList<int> errors;
    QObject::connect(&grid, &DataGrid::error, [&](int number, int*) { errors << number; });
    current(0, 2);
    grid.beginEdit();
    // "many" cannot go into column 2, which held the number 10. The commit fails with InvalidData,
    // and the untouched response lets one message through.
    editor()->setText(QStringLiteral("many"));
    EXPECT_FALSE(grid.commitEdit());
    EXPECT_EQ(errors, QList<int>{DataGrid::InvalidData});
    EXPECT_EQ(messages.size(), 1);
}

// A column without a declared type takes any text: text that reads as the
// number the cell held stays a number, other text is stored as text.
TEST_F(DataGridTest, AColumnWithoutTypeTakesAnyText)
{
    // Column V has no declared type. Rows 1 to 3 hold integers, rows 4 and 5 reals, row 6 text and
    // row 7 NULL.
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                               {QStringLiteral("CREATE TABLE A (Id INTEGER PRIMARY KEY, V)"),
                                QStringLiteral("INSERT INTO A VALUES (1, 5), (2, 5), (3, 5), (4, 2.5), (5, 2.5),"
                                               " (6, 'abc'), (7, NULL)")}));
    source.setRecordSource(QStringLiteral("[A]"));
    ASSERT_FALSE(source.refresh());
    QList<int> errors;
    QObject::connect(&grid, &DataGrid::error, [&](int number, int*) { errors << number; });
    // Each pair holds the text typed into a row and the typeof and value the database must hold
    // after the batch update. For example, "7" over the integer 5 stays an integer, "12" over
    // 'abc' stays text, and "3" over NULL becomes an integer.
    const std::pair<const char*, const char*> typed[] = {
        {"7", "integer 7"},  {"many", "text many"}, {"2.75", "real 2.75"}, {"0.25", "real 0.25"},
        {"1e", "text 1e"},   {"12", "text 12"},     {"3", "integer 3"},   // NULL: the column's kind as read
    };
    for (int row = 0; row < int(std::size(typed)); ++row) {
        current(row, 1);
        grid.beginEdit();
        ASSERT_NE(editor(), nullptr);
        editor()->setText(QString::fromUtf8(typed[row].first));
        EXPECT_TRUE(grid.commitEdit()) << typed[row].first;
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // The edits reach the file only through updateBatch, which must return false here.
    ASSERT_FALSE(rs().updateBatch());
    QStringList expected;
    for (const auto& [text, value] : typed)
        expected << QString::fromUtf8(value);
    EXPECT_EQ(recipedb::column(QStringLiteral("QSQLITE"), file,
                               QStringLiteral("SELECT typeof(V) || ' ' || V FROM A ORDER BY Id")),
              expected);
}

TEST_F(DataGridTest, DeleteKeyEditsACellOrDeletesSelectedRows)
{
    QList<int> keys;
    QObject::connect(&grid, &DataGrid::keyDown, [&](int key, int) { keys << key; });
    QSignalSpy changes(&grid, &DataGrid::change);
    current(2, 1);
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    // With no rows selected, Delete reaches keyDown as key 46 and then opens an editor on the
    // current cell with empty text and one change.
    EXPECT_EQ(keys, QList<int>{46});
    ASSERT_TRUE(grid.isEditing());
    EXPECT_EQ(grid.text(), QString());
    EXPECT_EQ(changes.count(), 1);
    grid.cancelEdit();

    bool veto = true;
    int asked = 0;
    QObject::connect(&grid, &DataGrid::beforeDelete, [&](bool* cancel) {
        ++asked;
        *cancel = veto;
    });
    // With rows 1 and 3 selected, each press of Delete asks beforeDelete once. A veto keeps all 5
    // records, while an allowed delete removes both rows, leaving 3 and pending changes.
    grid.addSelectedRow(1);
    grid.addSelectedRow(3);
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rs().recordCount(), 5);
    veto = false;
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rs().recordCount(), 3);
    EXPECT_TRUE(rs().hasPendingChanges());
}

TEST_F(DataGridTest, TypingIntoTheNewRecordRowInsertsUnlessVetoed)
{
    bool veto = true;
    QObject::connect(&grid, &DataGrid::beforeInsert, [&](bool* cancel) { *cancel = veto; });
    // Row 5 is the new-record row. A vetoed insert fails the commit but keeps the editor and its
    // text, and a second commit with the veto off adds "Scone" as record 5.
    current(5, 1);
    grid.beginEdit();
    editor()->setText(QStringLiteral("Scone"));
    EXPECT_FALSE(grid.commitEdit());
    EXPECT_EQ(rs().recordCount(), 5);
    ASSERT_TRUE(grid.isEditing()) << "a vetoed insert keeps its editor";
    EXPECT_EQ(editor()->text(), QStringLiteral("Scone"));
    veto = false;
    EXPECT_TRUE(grid.commitEdit());
    EXPECT_FALSE(grid.isEditing());
    ASSERT_EQ(rs().recordCount(), 6);
    EXPECT_EQ(rs().text(5, 1), QStringLiteral("Scone"));
}

TEST_F(DataGridTest, AReadOnlySourceRefusesEditsThroughTheGridError)
{
    // Log is a source the grid cannot edit. The commit raises err::NotSupported through the grid's
    // error signal, adds one message, and the cell shows its stored "start" again.
    source.setRecordSource(QStringLiteral("[Log]"));
    ASSERT_FALSE(source.refresh());
    QList<int> errors;
    QObject::connect(&grid, &DataGrid::error, [&](int number, int*) { errors << number; });
    current(0, 1);
    grid.beginEdit();
    editor()->setText(QStringLiteral("changed"));
    grid.commitEdit();
    EXPECT_EQ(errors, QList<int>{err::NotSupported});
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(grid.text(), QStringLiteral("start"));
}
