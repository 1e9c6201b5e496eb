// RecipeMngr in pagehost: registered from libMixora.so, created by its
// ProgID, opened on a SQLite recipe table and asked for a recipe by script.
#include "recipe_db.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "pagehost_run.h"

namespace {

using pagehostrun::bin;

QStringList runHost(const QTemporaryDir& dir, const QStringList& args, const QString& input = QString())
{
    const pagehostrun::HostRun r = pagehostrun::run(dir, args, input);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out;
}

} // namespace

TEST(RecipePageHost, ScriptCountsSelectsAndReadsTheRecipe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("recipes.db"));
    ASSERT_TRUE(recipedb::createSqlite(db));
    runHost(dir, {QStringLiteral("register"), bin(QStringLiteral("libMixora.so"))});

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
    const QStringList wanted{"R.RecordCount = 5",   "R.ColumnCount = 5", "event R.RecipeSelected",
                             "R.Column001 = 3",     "R.Column002 = Apple pie", "R.Column003 = 7",
                             "R.Column005 = 2023-12-24"};
    qsizetype at = 0;
    for (const QString& line : wanted) {
        at = out.indexOf(line, at);
        EXPECT_GE(at, 0) << line.toStdString() << "\n" << out.join(u'\n').toStdString();
        if (at < 0)
            break;
    }
    const QImage grab(dir.filePath(QStringLiteral("recipe.png")));
    EXPECT_EQ(grab.width(), 12540 / 15);
}
