/*
 * Test fixture for the recipe control. Each test gets a fresh SQLite recipe database in a
 * temporary folder. It also gets a RecipeMngr sited on a RecordingSite, which logs the names of
 * changed properties and supplies an Arial 9 ambient font. An AnsweringMessageBoxes answers and
 * records every box shown. Helpers open a source, read back the prompts shown and the values
 * stored, and set the grid's current cell.
 */
#pragma once
// A RecipeMngr on a small SQLite recipe database, sited on a recording site,
// with every message box answered and recorded.
#include "CommandButton.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "MessageBox.h"
#include "RecipeMngr.h"
#include "Recordset.h"
#include "recipe_db.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Test failures show texts as texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

class RecordingSite : public crt::ControlSite {
public:
    void propertyChanged(crt::Control&, const QString& name) override { changed << name; }
    crt::FontRef ambientFont() const override { return crt::StdFont::create(QStringLiteral("Arial"), 9); }
    QStringList changed;
};

class RecipeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp stops at the first failed ASSERT, so no control is made when the folder or the
        // database cannot be created.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("recipes.db"));
        ASSERT_TRUE(recipedb::createSqlite(file));
        control = std::make_unique<RecipeMngr>();
        // The control is given the site before it is sized and shown.
        control->setSite(&site);
        control->setSizeTwips(12540, 4995);
        control->show();
    }
    // The control is destroyed before the fixture's members, including the site it was given.
    void TearDown() override { control.reset(); }

    QString connection() const { return QStringLiteral("Provider=SQLite;Data Source=") + file; }
    // Opens a source as the page would: connection, command type, record source.
    void open(const QString& source = QStringLiteral("Recipes"), qint32 type = 2)
    {
        // The steps run in this order: connection, command type, then record source.
        control->setDBConString1(connection());
        control->setCommandType(type);
        control->setRecordSource1(source);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const crt::MessageBoxRequest& r : boxes.shown())
            out << r.prompt;
        return out;
    }
    ado::DataGrid& grid() const { return *control->dbgRecipeTable; }
    void current(int row, int col) const
    {
        // NoUpdate moves the current index without changing the selection.
        grid().view()->selectionModel()->setCurrentIndex(grid().view()->model()->index(row, col),
                                                          QItemSelectionModel::NoUpdate);
    }
    // Reads a column straight from the database file through the QSQLITE driver, apart from the
    // control.
    QStringList stored(const QString& sql) const { return recipedb::column(QStringLiteral("QSQLITE"), file, sql); }

    QTemporaryDir dir;
    QString file;
    crt::AnsweringMessageBoxes boxes;
    RecordingSite site;
    std::unique_ptr<RecipeMngr> control;
};
