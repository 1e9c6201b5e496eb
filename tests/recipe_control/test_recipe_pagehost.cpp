// RecipeMngr in pagehost: registered from libMixora.so, created by its
// ProgID, opened on a SQLite recipe table and asked for a recipe by script.
#include "recipe_db.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "pagehost_run.h"

namespace {

using pagehostrun::bin;

// Runs pagehost in the test folder with the given arguments and optional standard input. A
// non-zero exit code is recorded as a non-fatal failure that carries the host's standard error.
// The standard output lines are still returned, so the caller's own checks run as well.
QStringList runHost(const QTemporaryDir& dir, const QStringList& args, const QString& input = QString())
{
    const pagehostrun::HostRun r = pagehostrun::run(dir, args, input);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

// Each wanted line appears in the output, in this order.
void expectInOrder(const QStringList& out, const QStringList& wanted)
{
    // at holds the index of the last match, and each search starts there, so a wanted line that
    // only occurs before the previous match fails. The search starts at that match rather than
    // after it, so two identical wanted lines in a row are both met by one output line.
    qsizetype at = 0;
    for (const QString& line : wanted) {
        at = out.indexOf(line, at);
        EXPECT_GE(at, 0) << line.toStdString() << "\n" << out.join(u'\n').toStdString();
        // After a miss, at is negative; stopping here reports one failure instead of searching on
        // from a negative start index.
        if (at < 0)
            break;
    }
}

// A temporary folder with the recipe database and the library registered.
class RecipePageHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Assertions in SetUp end the test before any host run when the folder or the database
        // can't be made.
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("recipes.db"));
        ASSERT_TRUE(recipedb::createSqlite(db));
        // The scripts' "new R Mixora.RecipeMngr" lines rely on this registration having run in the
        // same folder before the test body.
        runHost(dir, {QStringLiteral("register"), bin(QStringLiteral("libMixora.so"))});
    }

    // Each test gets a fresh folder, removed with the fixture, so database edits can't carry over
    // from one test to the next.
    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(RecipePageHost, ScriptCountsSelectsAndReadsTheRecipe)
{

    // %1 is the database path and %2 the image path, both filled by one arg call. The properties
    // are set before anything is read, and SelectRecipe 2 runs before the Column reads so they
    // show the selected record.
    const QString script = QStringLiteral("new R Mixora.RecipeMngr 0 0 12540 4995\n"
                                          "set R.DBConString1 Provider=SQLite;Data Source=%1\n"
                                          "set R.CommandType 2\n"
                                          "set R.RecordSource1 Recipes\n"
                                          "get R.RecordCount\n"
                                          "get R.ColumnCount\n"
                                          "call R.SelectRecipe 2\n"
                                          "get R.Column001\n"
                                          "get R.Column002\n"
                                          "get R.Column003\n"
                                          "get R.Column005\n"
                                          "grab R %2\n"
                                          "quit\n")
                               .arg(db, dir.filePath(QStringLiteral("recipe.png")));
    const QStringList out = runHost(dir, {QStringLiteral("--script"), QStringLiteral("-")}, script);
    // The order matters: the RecipeSelected event comes from the call, so it must appear after
    // both counts and before the column values.
    const QStringList wanted{"R.RecordCount = 5",   "R.ColumnCount = 5", "event R.RecipeSelected",
                             "R.Column001 = 3",     "R.Column002 = Apple pie", "R.Column003 = 7",
                             "R.Column005 = 2023-12-24"};
    expectInOrder(out, wanted);
    const QImage grab(dir.filePath(QStringLiteral("recipe.png")));
    // The grab width is the control width divided by 15: 12540 / 15 = 836 pixels.
    EXPECT_EQ(grab.width(), 12540 / 15);
}

TEST_F(RecipePageHost, AClickFocusesTheGridSoTheGuardAnswersTypedKeys)
{
    // The point lies in the Name column of a record row below the header.
    const QString script = QStringLiteral("new R Mixora.RecipeMngr 0 0 12540 4995\n"
                                          "set R.DBConString1 Provider=SQLite;Data Source=%1\n"
                                          "set R.CommandType 2\n"
                                          "set R.RecordSource1 Recipes\n"
                                          "set R.Privilege 1\n"
                                          "set R.AccessPrivilege 2\n"
                                          "click R 2550 1575\n"
                                          "key R X\n"
                                          "key R Enter\n"
                                          "enums R\n"
                                          "quit\n")
                               .arg(db);
    const QStringList out = runHost(dir, {QStringLiteral("--script"), QStringLiteral("-")}, script);
    // Privilege 1 is below AccessPrivilege 2, so the key typed after the click is answered with
    // this message instead of an edit.
    EXPECT_TRUE(out.contains(QStringLiteral("msgbox Recipe Manager | You don't have the Privilege to modify data.")))
        << out.join(u'\n').toStdString();
    // enums R prints each enumerated property as name=value pairs joined by " | ".
    EXPECT_TRUE(out.contains(QStringLiteral("enum R.MenuLocation None=0 | Align Top=1 | Align Bottom=2")));
    EXPECT_TRUE(out.contains(QStringLiteral("enum R.BorderSettings None=0 | Fixed Single=1")));
    // Reading the names straight from SQLite, ordered by Id, proves the typed X never reached the
    // table.
    EXPECT_EQ(recipedb::column(QStringLiteral("QSQLITE"), db, QStringLiteral("SELECT Name FROM Recipes ORDER BY Id")),
              (QStringList{"Bread", "cake", "Apple pie", "Brioche", "Muffin"}));
}

TEST_F(RecipePageHost, FormsTakeOkAndCancelAndTheTablePrints)
{
    // The host prints into this file because its path is passed in VX_PRINTER_PDF below.
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));

    // Header "Name" sorts, the second row (Bread) becomes current, OK filters on
    // it, the table prints, and Clear (the cancel button) brings every row back.
    const QString script = QStringLiteral("new R Mixora.RecipeMngr 0 0 12540 4995\n"
                                          "set R.DBConString1 Provider=SQLite;Data Source=%1\n"
                                          "set R.CommandType 2\n"
                                          "set R.RecordSource1 Recipes\n"
                                          "click R 2400 1125\n"
                                          "click R 2400 1680\n"
                                          "answer ok\n"
                                          "click R 1100 400\n"
                                          "get R.RecordCount\n"
                                          "call R.PrintTable\n"
                                          "answer cancel\n"
                                          "click R 1100 400\n"
                                          "get R.RecordCount\n"
                                          "click R 4960 400\n"
                                          "quit\n")
                               .arg(db);
    // pagehostrun::run is called directly, not through runHost, because only it takes the extra
    // environment.
    const pagehostrun::HostRun r = pagehostrun::run(dir, {QStringLiteral("--script"), QStringLiteral("-")}, script,
                                                    {{QStringLiteral("VX_PRINTER_PDF"), pdf}});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The form answered with OK leaves one record, the cancelled one brings back all five, and the
    // click at 4960 400 opens the Settings form last.
    const QStringList wanted{"event R.Click",   "form Seek Parameters", "R.RecordCount = 1", "R.PrintTable =",
                             "form Seek Parameters", "R.RecordCount = 5", "form Settings"};
    expectInOrder(r.out, wanted);
    // pdftotext must be on the PATH; the assertion fails if it hasn't finished within 10 seconds.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Bread")));
    // Muffin is absent because the table printed while the filter on Bread was in force.
    EXPECT_FALSE(printed.contains(QStringLiteral("Muffin")));
}

TEST_F(RecipePageHost, PagesListTheOwnPagesAndReportAMissingRecordSource)
{
    // The connection string carries a password, so the last check can prove it never reaches the
    // output.
    const QString script = QStringLiteral("new R Mixora.RecipeMngr 0 0 12540 4995\n"
                                          "set R.DBConString1 Provider=SQLite;Data Source=%1;Password=secret\n"
                                          "set R.CommandType 2\n"
                                          "set R.RecordSource1 NoSuch\n"
                                          "pages R\n"
                                          "quit\n")
                               .arg(db);
    const QStringList out = runHost(dir, {QStringLiteral("--script"), QStringLiteral("-")}, script);
    // The backslash and n are two literal characters here: the host prints the message's line
    // break escaped, so each message stays on one output line.
    const qsizetype box = out.indexOf(QStringLiteral(
        "msgbox pagehost | Record Source: \"NoSuch\" doesn't exist.\\nPlease check the connection string."));
    const qsizetype pages = out.indexOf(QStringLiteral("pages R: General | Connection | Color | Font"));
    EXPECT_GE(box, 0) << out.join(u'\n').toStdString();
    // The missing record source is reported while the properties are set, so its message box
    // precedes the page list.
    EXPECT_GT(pages, box);
    EXPECT_FALSE(out.join(u'\n').contains(QLatin1String("secret")));
}
