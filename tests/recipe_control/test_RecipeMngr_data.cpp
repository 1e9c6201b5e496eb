// Record source and data commands of RecipeMngr.
#include "Dispatch.h"
#include "PictureBox.h"
#include "RecipeFixture.h"
#include "RptModule1.h"
#include "Timer.h"
#include "pg_server.h"

#include <QLineEdit>
#include <QSqlQuery>

using namespace crt;

using RecipeData = RecipeFixture;

TEST_F(RecipeData, CountsAreMinusOneBeforeAnyOpen)
{
    EXPECT_EQ(control->ColumnCount(), -1);
    EXPECT_EQ(control->RecordCount(), -1);
    EXPECT_EQ(control->DataEditMode(), -1);
    EXPECT_EQ(getProperty(*control, u"RecordCount").value.toInt(), -1);
}

TEST_F(RecipeData, OpensEachCommandType)
{
    struct Case {
        qint32 type;
        const char* source;
        int records;
        int columns;
        bool enabled;
    };
    const Case cases[] = {
        {2, "Recipes", 5, 5, true},
        {2, "recipes", 5, 5, true},
        {1, "SELECT Name, Qty FROM Recipes WHERE Qty > 5", 4, 2, true},
        {8, "Log", 2, 2, true},
        {8, "SELECT * FROM Log", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        open(QString::fromUtf8(c.source), c.type);
        // Each case reopens the control; the filtered query returns only the four recipes with Qty
        // above 5, and only its two selected columns.
        EXPECT_EQ(control->RecordCount(), c.records);
        EXPECT_EQ(control->ColumnCount(), c.columns);
        EXPECT_TRUE(control->picMenuBar->isEnabled());
    }
    // No successful open, of any command type, adds a message text.
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(RecipeData, StoredProcedureNamesAreBracketedWithTheirArguments)
{
    control->setDBConString1(connection());
    control->setCommandType(4);
    // The part after the semicolon is dropped and the name is bracketed, so "GetRecipe;1" with
    // "(5)" becomes "[GetRecipe](5)".
    control->setStoredProcName(QStringLiteral("GetRecipe;1"));
    control->setStoredProcArgs(QStringLiteral("(5)"));
    control->Refresh();
    EXPECT_EQ(control->Adodc1->recordSource(), QStringLiteral("[GetRecipe](5)"));
    EXPECT_EQ(control->Adodc1->commandType(), 4);
    // The procedure cannot be found, so the open fails and the menu bar is disabled.
    EXPECT_FALSE(control->picMenuBar->isEnabled()) << "SQLite lists no procedures: a failed open";

    // Without a procedure name only RecordSource1 makes the source configured,
    // and it opens "[]" with the arguments.
    control->setStoredProcName(QString());
    // Clearing both the procedure name and the recordset's source leaves Refresh nothing to build,
    // so the source stays empty.
    control->Adodc1->setRecordSource(QString());
    control->Refresh();
    EXPECT_EQ(control->Adodc1->recordSource(), QString());
    // Setting RecordSource1 makes the source configured again; with no procedure name the brackets
    // are empty and the saved arguments are still appended.
    control->setRecordSource1(QStringLiteral("GetRecipe"));
    EXPECT_EQ(control->Adodc1->recordSource(), QStringLiteral("[](5)"));
}

TEST_F(RecipeData, AnEmptyConnectionStringClosesAndKeepsTheBar)
{
    open();
    ASSERT_TRUE(control->picMenuBar->isEnabled());
    control->setDBConString1(QString());
    control->Refresh();   // table: a requery of what is open
    control->setRecordSource1(QStringLiteral("Recipes"));
    // The recordset is closed, yet the bar keeps the state of the last successful open, and
    // reading RecordCount as a property now yields the closed-object error.
    EXPECT_FALSE(control->Adodc1->recordset()->isOpen());
    EXPECT_TRUE(control->picMenuBar->isEnabled());
    EXPECT_EQ(getProperty(*control, u"RecordCount").error->number(), ado::err::ObjectClosed);
}

TEST_F(RecipeData, AFailedOpenReportsOnlyWithShowErrorMsg)
{
    // The same failing open runs twice, silent and then with messages on; only the second run adds
    // a text, so exactly one is expected.
    for (bool show : {false, true}) {
        control->setShowErrorMsg(show);
        open(QStringLiteral("Nothing"));
        EXPECT_FALSE(control->picMenuBar->isEnabled());
    }
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0], QStringLiteral("(-2147217865) Invalid object name 'Nothing'."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Recipe Manager"));
    EXPECT_EQ(boxes.shown()[0].icon(), mb::Critical);

    // A connection string naming a provider that is not available fails as soon as a record source
    // is set, and it is reported because ShowErrorMsg is still on.
    control->setDBConString1(QStringLiteral("Provider=Jet;Password=secret"));
    control->setRecordSource1(QStringLiteral("Recipes"));
    EXPECT_EQ(texts().last(), QStringLiteral("(3706) Provider cannot be found. It may not be properly installed."));
}

// A connection string set after the record source waits for the next
// opening: Refresh opens again only a stored procedure, and a table set
// first opens nothing and says nothing. Every opening of the missing source
// shows one box.
TEST_F(RecipeData, AConnectionStringSetAfterTheSourceWaitsForTheNextOpening)
{
    const struct {
        qint32 type;
        bool stringFirst;
        int boxes;
    } cases[] = {{2, true, 1}, {2, false, 0}, {4, true, 2}, {4, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.stringFirst ? " string first" : " source first"));
        // A separate control for each case, so no open or pending state carries over to the next
        // case.
        RecipeMngr mngr;
        mngr.show();
        mngr.setShowErrorMsg(true);
        mngr.setCommandType(c.type);
        // texts() keeps growing across cases, so the count is checked relative to this baseline.
        const int before = int(texts().size());
        if (c.stringFirst)
            mngr.setDBConString1(connection());
        mngr.setStoredProcName(QStringLiteral("Nothing"));
        mngr.setRecordSource1(QStringLiteral("Nothing"));
        if (!c.stringFirst)
            mngr.setDBConString1(connection());
        mngr.Refresh();
        EXPECT_EQ(texts().size(), before + c.boxes);
        for (int i = before; i < texts().size(); ++i)
            EXPECT_EQ(texts()[i], QStringLiteral("(-2147217865) Invalid object name 'Nothing'."));
    }
}

TEST_F(RecipeData, NoMessageShowsAPassword)
{
    RptModule1::ReportError(true, {5, QStringLiteral("cannot open Server=h;Password=topsecret;UID=u")});
    RptModule1::ShowMessage(QStringLiteral("PWD='a;b'"), mb::OKOnly);
    // Each password value is masked up to the next semicolon, so the UID that follows survives; a
    // quoted value is masked whole, semicolon included.
    EXPECT_EQ(texts(), (QStringList{"(5) cannot open Server=h;Password=****;UID=u", "PWD=****"}));
}

TEST_F(RecipeData, SupportsAnswersTheFourWords)
{
    open();
    // Matching ignores case and surrounding spaces, and only the four write words answer true on
    // the table; Edit and the empty word answer false.
    const std::pair<const char*, bool> cases[] = {
        {"AddNew", true}, {"delete", true}, {" UPDATE ", true}, {"  updatebatch ", true}, {"Edit", false}, {"", false}};
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(control->Supports(QString::fromUtf8(word)), expected) << word;
    // The Log source answers false to all four words, in capitals as well.
    open(QStringLiteral("Log"));
    for (const char* word : {"ADDNEW", "DELETE", "UPDATE", "UPDATEBATCH"})
        EXPECT_FALSE(control->Supports(QString::fromUtf8(word))) << word;
    // The same answer comes back through the method looked up by its lowercase name.
    EXPECT_TRUE(invokeMethod(*control, u"supports", {QStringLiteral("update")}).value.toBool() == false);
}

namespace {
// Sets the editor text directly and commits, with no keystrokes; RecipeGuard::edit types key by
// key instead.
void typeInto(ado::DataGrid& grid, const QString& text)
{
    grid.beginEdit();
    grid.editor()->setText(text);
    grid.commitEdit();
}
} // namespace

TEST_F(RecipeData, UpdateAndUpdateBatchWriteEditsAndEnableTheButtonWhilePending)
{
    open();
    control->Update();
    control->UpdateBatch();
    // With nothing pending, neither call marks data as changed.
    EXPECT_FALSE(control->DataChanged());

    // Column 2 is Qty; this first edit puts the control into edit mode and enables the Update
    // button.
    current(0, 2);
    typeInto(grid(), QStringLiteral("11"));
    EXPECT_TRUE(control->DataChanged());
    EXPECT_TRUE(control->cmdUpdate->isEnabled());
    EXPECT_EQ(control->DataEditMode(), ado::EditInProgress);
    current(1, 2);
    typeInto(grid(), QStringLiteral("5"));
    current(0, 2);
    // Update writes only the current record: row 0 is stored as 11, while row 1 still holds its
    // stored 4 and its edit keeps waiting.
    control->Update();
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes ORDER BY Id")).join(u','), QStringLiteral("11,4,7,25,12"));
    EXPECT_TRUE(control->cmdUpdate->isEnabled()) << "another record still waits";

    control->cmdUpdate->click();   // UpdateBatch, then Refresh
    // The batch write stores row 1's 5 as well, and the refresh after it clears the pending state.
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes ORDER BY Id")).join(u','), QStringLiteral("11,5,7,25,12"));
    EXPECT_FALSE(control->DataChanged());
    EXPECT_FALSE(control->cmdUpdate->isEnabled());
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(RecipeData, AFailedWriteKeepsTheUpdateButtonEnabled)
{
    open();
    for (bool show : {false, true}) {
        control->setShowErrorMsg(show);
        current(0, 1);
        typeInto(grid(), QString());   // Name is NOT NULL
        ASSERT_TRUE(control->DataChanged());
        // The NOT NULL violation makes each write fail; the edit stays pending and the button
        // stays enabled in both passes.
        control->UpdateBatch();
        EXPECT_TRUE(control->DataChanged());
        EXPECT_TRUE(control->cmdUpdate->isEnabled());
        control->Update();
        EXPECT_TRUE(control->cmdUpdate->isEnabled());
    }
    // Only the pass with messages on reports, once for UpdateBatch and once for Update, giving two
    // texts.
    ASSERT_EQ(texts().size(), 2);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("(-2147217887) Errors occurred: "))) << texts()[0].toStdString();
    EXPECT_TRUE(texts()[1].startsWith(QStringLiteral("(-2147467259) "))) << texts()[1].toStdString();
    // Neither write reached the store: record 1 still holds its original name.
    EXPECT_EQ(stored(QStringLiteral("SELECT Name FROM Recipes WHERE Id = 1")), QStringList{"Bread"});
}

TEST_F(RecipeData, WithoutSupportUpdateAndUpdateBatchSayWhyOnlyWithShowErrorMsg)
{
    // A source opened from SQL text, which the grid treats as read-only.
    open(QStringLiteral("SELECT * FROM Recipes"), 1);
    current(0, 1);
    typeInto(grid(), QStringLiteral("x"));   // the grid refuses: a read-only source
    grid().deleteSelectedRows();
    // The refused typing and deletion leave nothing pending.
    EXPECT_FALSE(control->DataChanged());
    // A pending edit is what the messages need; the grid's row notification gives it.
    emit grid().rowWritten();
    ASSERT_TRUE(control->DataChanged());
    boxes.shown();
    const int before = int(texts().size());
    control->Update();
    control->UpdateBatch();
    // Without ShowErrorMsg both calls stay silent.
    EXPECT_EQ(texts().size(), before);
    control->setShowErrorMsg(true);
    control->Update();
    control->UpdateBatch();
    ASSERT_EQ(texts().size(), before + 2);
    EXPECT_EQ(texts()[before], QStringLiteral("This recordset doesn't support <Update>!"));
    EXPECT_EQ(texts()[before + 1], QStringLiteral("This recordset doesn't support <UpdateBatch>!\nTry <Update>!"));
    EXPECT_EQ(boxes.shown().last().icon(), mb::Information);
    // The refusal leaves the pending state, so the button stays enabled.
    EXPECT_TRUE(control->cmdUpdate->isEnabled());
}

TEST_F(RecipeData, PendingEditsSurviveAShowingAndAreNeverSavedSilently)
{
    open();
    current(0, 2);
    typeInto(grid(), QStringLiteral("99"));
    ASSERT_TRUE(control->DataChanged());
    control->hide();
    control->show();   // a showing keeps what waits
    EXPECT_TRUE(control->DataChanged());
    // The edit kept across the showing is written by UpdateBatch.
    control->UpdateBatch();
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = 1")), QStringList{"99"});
    control->hide();
    control->show();   // nothing waits: the source is opened again
    EXPECT_FALSE(control->DataChanged());
    EXPECT_EQ(control->RecordCount(), 5);

    // A new record source drops the edits, says so, and the Update button
    // no longer claims anything is pending.
    for (const bool show : {false, true}) {
        control->setShowErrorMsg(show);
        current(0, 2);
        // A different value in each pass, so either one reaching the store would show in the check
        // that follows the loop.
        typeInto(grid(), show ? QStringLiteral("77") : QStringLiteral("66"));
        ASSERT_TRUE(control->cmdUpdate->isEnabled());
        // Setting the same table name again still reopens the source and drops the edits.
        control->setRecordSource1(QStringLiteral("Recipes"));
        EXPECT_FALSE(control->DataChanged());
        EXPECT_FALSE(control->cmdUpdate->isEnabled());
        // Nothing is left to write, so the store keeps the 99 saved earlier.
        control->UpdateBatch();
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = 1")), QStringList{"99"});
    // Only the pass with messages on reports the drop.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0], QStringLiteral("(-2147217842) The record source was opened again: the pending changes were "
                                         "not saved."));

    // Without a record source nothing is left for the Update button to write.
    control->setShowErrorMsg(false);
    current(0, 2);
    typeInto(grid(), QStringLiteral("55"));
    ASSERT_TRUE(control->cmdUpdate->isEnabled());
    control->setRecordSource1(QString());
    EXPECT_FALSE(control->cmdUpdate->isEnabled());
}

TEST_F(RecipeData, AWriteRefusedForAnotherClientsChangeWaitsForTheNextRefresh)
{
    // Timer ticks come only from Timer::advance, so the automatic refresh fires exactly when the
    // test asks for it.
    Timer::setDriven(true);
    open();
    control->setShowErrorMsg(true);
    control->Timer1->setInterval(1000);   // as the settings' automatic refresh sets it
    control->Timer1->setEnabled(true);
    // The value the grid shows for Qty in the first row.
    auto shown = [&] { return grid().view()->model()->index(0, 2).data().toString(); };
    const QString refused = QStringLiteral(
        "(-2147217864) Row cannot be located for updating. Some values may have been changed since it was last read.");
    const QString dropped =
        QStringLiteral("(-2147217842) The record source was opened again: the pending changes were not saved.");
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "UpdateBatch" : "Update");
        // The other client writes 11 in the first round and 12 in the second, so each round can
        // tell that its own refresh showed what the store holds.
        const QString theirs = batch ? QStringLiteral("12") : QStringLiteral("11");
        current(0, 2);
        typeInto(grid(), QStringLiteral("99"));
        // This write goes to the database file through a separate connection, so the row the
        // control read is now stale.
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                                   {QStringLiteral("UPDATE Recipes SET Qty = %1 WHERE Id = 1").arg(theirs)}));
        if (batch)
            control->cmdUpdate->click();
        else
            control->Update();
        // The write is refused; the store keeps the other client's value, and the grid still shows
        // the operator's 99 with the button enabled.
        EXPECT_EQ(texts().last(), refused);
        EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = 1")), QStringList{theirs});
        EXPECT_TRUE(control->cmdUpdate->isEnabled());
        EXPECT_EQ(shown(), QStringLiteral("99"));
        // The batch round refreshes through one timer tick at the 1000 interval, the other through
        // the Refresh button; either one drops the refused edit and says so.
        if (batch)
            Timer::advance(1000);
        else
            control->cmdRefresh->click();
        EXPECT_EQ(texts().last(), dropped);
        EXPECT_EQ(shown(), theirs);
        EXPECT_FALSE(control->cmdUpdate->isEnabled());
        EXPECT_FALSE(control->DataChanged());
    }
    // Pending edits that no write refused stay through a refresh.
    current(0, 2);
    typeInto(grid(), QStringLiteral("55"));
    control->cmdRefresh->click();
    EXPECT_EQ(shown(), QStringLiteral("55"));
    EXPECT_TRUE(control->cmdUpdate->isEnabled());
    // Each of the two rounds added one refusal and one drop, and the final refresh added no text.
    EXPECT_EQ(texts(), (QStringList{refused, dropped, refused, dropped}));
    Timer::setDriven(false);
}

TEST_F(RecipeData, AWriteThatTimesOutIsReportedAndKept)
{
    // A short command timeout, so a write blocked by the lock below fails instead of waiting for
    // long.
    control->Adodc1->connection().commandTimeout = 1;
    open();
    control->setShowErrorMsg(true);
    current(0, 2);
    typeInto(grid(), QStringLiteral("42"));
    const QString name = QStringLiteral("lock_holder");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery lock(db);
        // BEGIN IMMEDIATE takes SQLite's write lock on the file, so the control's writes cannot go
        // through while it is held.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        control->Update();
        control->UpdateBatch();
        EXPECT_TRUE(control->DataChanged());
        ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(texts(), (QStringList{"(-2147217871) Query timeout expired", "(-2147217871) Query timeout expired"}));
    // With the lock rolled back, the edit kept pending after the timeouts is written.
    control->UpdateBatch();
    EXPECT_EQ(stored(QStringLiteral("SELECT Qty FROM Recipes WHERE Id = 1")), QStringList{"42"});
}

// One throwaway server for the tests below, with the recipes and a procedure.
class RecipeDataPostgres : public ::testing::Test {
protected:
    // Builds one server for the whole suite, with the recipe tables and a GetRecipe function that
    // returns the recipes whose Qty is at least its argument.
    static void SetUpTestSuite()
    {
        pg = new PgServer;
        QStringList s = recipedb::recipeStatements();
        s << QStringLiteral("CREATE FUNCTION \"GetRecipe\"(minqty integer) RETURNS SETOF Recipes LANGUAGE sql STABLE AS "
                            "$$ SELECT * FROM Recipes WHERE Qty >= minqty ORDER BY Id $$");
        // ready is false when no server is available or the setup statements fail; SetUp then
        // skips every test of the suite.
        ready = pg->available()
            && recipedb::exec(QStringLiteral("QPSQL"), pg->database(), s, QStringLiteral("127.0.0.1"), pg->port(),
                              pg->user());
    }
    static void TearDownTestSuite()
    {
        delete pg;
        pg = nullptr;
    }
    void SetUp() override { VX_SKIP_WITHOUT_PG(ready); }

    // A control shown on the server, natively or through ODBC, reading
    // `source` as a command of that type.
    void openControl(RecipeMngr& control, bool viaOdbc, int commandType, const QString& source)
    {
        control.setSizeTwips(12540, 4995);
        control.show();
        control.setShowErrorMsg(true);
        control.setDBConString1(server.connectionString(viaOdbc));
        control.setCommandType(commandType);
        control.setRecordSource1(source);
    }

    static inline PgServer* pg = nullptr;
    static inline bool ready = false;
    // Bound to the suite's static server when the fixture is built, so it refers to the server
    // SetUpTestSuite created.
    PgServer& server = *pg;
};

TEST_F(RecipeDataPostgres, StoredProcedureAndTableThroughTheControl)
{
    // Natively and through ODBC alike.
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        AnsweringMessageBoxes boxes;
        RecipeMngr control;
        // The procedure name and arguments are set before openControl, so the open triggered by
        // setting the record source uses them.
        control.setStoredProcName(QStringLiteral("GetRecipe;1"));
        control.setStoredProcArgs(QStringLiteral("(5)"));
        openControl(control, viaOdbc, 4, QStringLiteral("GetRecipe;1"));
        // Four recipes have Qty of at least 5; with the argument 20 only one is left.
        EXPECT_EQ(control.RecordCount(), 4);
        EXPECT_EQ(control.ColumnCount(), 5);
        // A procedure's result cannot be written back, while the table opened below can.
        EXPECT_FALSE(control.Supports(QStringLiteral("Update")));
        control.setStoredProcArgs(QStringLiteral("(20)"));
        control.Refresh();
        EXPECT_EQ(control.RecordCount(), 1);

        control.setCommandType(2);
        control.setRecordSource1(QStringLiteral("Recipes"));
        EXPECT_EQ(control.RecordCount(), 5);
        EXPECT_TRUE(control.Supports(QStringLiteral("UpdateBatch")));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// The server restarted between our read and our write, natively and through
// ODBC: the control connects again, its write goes through and Refresh shows
// what the server holds. While the server is down UpdateBatch reports the
// driver's error and the edit stays pending; Refresh says nothing and
// leaves the grid as it was.
TEST_F(RecipeDataPostgres, AServerRestartedBetweenReadAndWriteIsConnectedAgain)
{
    // Runs statements through its own connection, playing another client.
    auto other = [&](const QStringList& sql) {
        return recipedb::exec(QStringLiteral("QPSQL"), server.database(), sql, QStringLiteral("127.0.0.1"), server.port(),
                              server.user());
    };
    for (const bool viaOdbc : {false, true}) {
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        // Both passes start from the same stored quantities for records 1 and 2.
        ASSERT_TRUE(other({QStringLiteral("UPDATE recipes SET qty = 10 WHERE id = 1"),
                           QStringLiteral("UPDATE recipes SET qty = 4 WHERE id = 2")}));
        crt::AnsweringMessageBoxes boxes;
        RecipeMngr control;
        openControl(control, viaOdbc, 2, QStringLiteral("Recipes"));
        ASSERT_EQ(control.RecordCount(), 5);
        ado::DataGrid& grid = *control.dbgRecipeTable;
        ASSERT_FALSE(control.Adodc1->recordset()->setSort(QStringLiteral("[Id]")));
        auto shown = [&](int row) { return grid.view()->model()->index(row, 2).data().toString(); };
        // Makes the Qty cell of row 0 current without changing the selection.
        grid.view()->selectionModel()->setCurrentIndex(grid.view()->model()->index(0, 2), QItemSelectionModel::NoUpdate);
        typeInto(grid, QStringLiteral("31"));

        ASSERT_TRUE(server.stop());
        // With the server down the write fails with the driver's connection error, the only box
        // expected so far.
        control.UpdateBatch();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].prompt.contains(QStringLiteral("connect"), Qt::CaseInsensitive))
            << boxes.shown()[0].prompt.toStdString();
        EXPECT_TRUE(control.DataChanged());
        // Refresh while the server is down adds no box and keeps the edited 31 in the grid.
        control.Refresh();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(shown(0), QStringLiteral("31"));

        ASSERT_TRUE(server.start());
        ASSERT_TRUE(other({QStringLiteral("UPDATE recipes SET qty = 5 WHERE id = 2")}));
        // After the restart the control connects again: the write goes through with no new box,
        // and the refresh that follows shows the other client's 5.
        control.UpdateBatch();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_FALSE(control.DataChanged());
        EXPECT_EQ(recipedb::column(QStringLiteral("QPSQL"), server.database(),
                                   QStringLiteral("SELECT qty FROM recipes WHERE id = 1"), QStringLiteral("127.0.0.1"),
                                   server.port(), server.user()),
                  QStringList{"31"});
        EXPECT_EQ(shown(1), QStringLiteral("5")) << "the refresh after the write";

        // A second restart with no pending edit: Refresh alone connects again and shows the 6.
        ASSERT_TRUE(server.stop() && server.start());
        ASSERT_TRUE(other({QStringLiteral("UPDATE recipes SET qty = 6 WHERE id = 2")}));
        control.Refresh();
        EXPECT_EQ(shown(1), QStringLiteral("6"));
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
}
