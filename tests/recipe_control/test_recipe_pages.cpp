// The recipe control's property pages: Operation ("General") and Connection,
// with the connection dialog, on SQLite and on a throwaway PostgreSQL server.
#include "CheckBox.h"
#include "ComboBox.h"
#include "ConnectionDialog.h"
#include "ConnectionPage.h"
#include "Help.h"
#include "ModalForm.h"
#include "OperationPage.h"
#include "OptionButton.h"
#include "PropertySheet.h"
#include "RecipeFixture.h"
#include "RptModule1.h"
#include "TextBox.h"
#include "pg_server.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace crt;

namespace {

// Adds a BigBatches view to the fixture's SQLite file, so the Connection page has a view to list
// next to the tables. Also builds pages already bound to the fixture's control.
class RecipePages : public RecipeFixture {
protected:
    void SetUp() override
    {
        RecipeFixture::SetUp();
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), file,
                                   {QStringLiteral("CREATE VIEW BigBatches AS SELECT * FROM Recipes WHERE Qty > 5")}));
    }
    template <class Page>
    std::unique_ptr<Page> page(const QList<Control*>& controls)
    {
        // setSelectedControls is where a page reads the control's properties into its inputs. Each
        // test therefore checks a page's state, and any message it raised, right after this call.
        auto p = std::make_unique<Page>();
        p->setSelectedControls(controls);
        return p;
    }
    // operation() and connectionPage() bind a new page to the fixture's one control.
    std::unique_ptr<Operation> operation() { return page<Operation>({control.get()}); }
    std::unique_ptr<Connection> connectionPage() { return page<Connection>({control.get()}); }
};

} // namespace

TEST(RecipeVersion, GivesMajorMinorAndRevisionAsPlainDigits)
{
    // Without arguments the text is 1.0.0. In the third call, 04 and 0007 are C++ octal literals
    // equal to 4 and 7, so the text matches the second call's.
    EXPECT_EQ(RptModule1::GetVersionText(), QStringLiteral("Version: 1.0.0"));
    EXPECT_EQ(RptModule1::GetVersionText(2, 4, 7), QStringLiteral("Version: 2.4.7"));
    EXPECT_EQ(RptModule1::GetVersionText(2, 04, 0007), QStringLiteral("Version: 2.4.7"));
}

TEST_F(RecipePages, OperationReadsEveryInputAndOpeningChangesNothing)
{
    control->setCaption(QStringLiteral("Dough"));
    control->setBorderStyleProperty(0);
    control->setAccessPrivilege(5);
    control->setMenuPosition(2);
    control->setShowErrorMsg(true);
    control->setClick2SelectRecipe(true);
    auto p = operation();
    // Filling the inputs from the control must not count as a change, just as the sheet test below
    // finds Apply disabled on opening.
    EXPECT_FALSE(p->Changed());
    EXPECT_EQ(p->caption(), QStringLiteral("General"));
    EXPECT_EQ(p->txtCaption->text(), QStringLiteral("Dough"));
    EXPECT_EQ(p->cboBorderStyle->text(), QStringLiteral("0 - None"));
    // AccessPrivilege 5 selects list index 5 in a list of nine entries; values outside the list
    // are covered further down.
    EXPECT_EQ(p->cboAccessPrivilege->listIndex(), 5);
    EXPECT_EQ(p->cboAccessPrivilege->listCount(), 9);
    EXPECT_EQ(p->cboMenuPosition->text(), QStringLiteral("2 - Align Bottom"));
    // ShowMenuBar is never set here, so 1 is the control's own default.
    EXPECT_EQ(p->chkShowMenuBar->value(), 1);
    EXPECT_EQ(p->chkShowErrorMsg->value(), 1);
    EXPECT_EQ(p->chkClick2SelectRecipe->value(), 1);
    EXPECT_EQ(p->chkConfirmDownLoad->value(), 0);
    EXPECT_EQ(p->lblVersion->text(), QStringLiteral("Version: 1.0.0"));
    EXPECT_EQ(p->lblHelpKey->text(), QStringLiteral("(Press key F1 for help on each focused field)"));
    EXPECT_EQ(p->imgBanner->pixmap().size(), QSize(142, 21));
    // No message box was shown while the page read these values.
    EXPECT_TRUE(texts().isEmpty());

    // Each entry changes exactly one input, and every input must raise Changed on its own.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"caption", [&] { p->txtCaption->setText(QStringLiteral("x")); }},
        {"border", [&] { p->cboBorderStyle->setListIndex(1); }},
        {"privilege", [&] { p->cboAccessPrivilege->setListIndex(2); }},
        {"menu bar", [&] { p->chkShowMenuBar->setValue(0); }},
        {"position", [&] { p->cboMenuPosition->setListIndex(1); }},
        {"click", [&] { p->chkClick2SelectRecipe->setValue(0); }},
        {"errors", [&] { p->chkShowErrorMsg->setValue(0); }},
        {"confirm", [&] { p->chkConfirmDownLoad->setValue(1); }},
    };
    for (const auto& [name, edit] : edits) {
        // Clearing the flag before each edit keeps an earlier edit from making a later one pass.
        p->setChanged(false);
        edit();
        EXPECT_TRUE(p->Changed()) << name;
    }
}

TEST_F(RecipePages, OperationWritesItsInputsInOrder)
{
    auto p = operation();
    p->txtCaption->setText(QStringLiteral("Mix"));
    p->chkConfirmDownLoad->setValue(1);
    p->chkShowErrorMsg->setValue(1);
    p->chkClick2SelectRecipe->setValue(1);
    p->cboBorderStyle->setListIndex(0);
    p->cboAccessPrivilege->setListIndex(3);
    p->cboMenuPosition->setListIndex(2);
    // site.changed collects the property-change notifications. Clearing it leaves only those
    // ApplyChanges sends, in the order it sends them.
    site.changed.clear();
    p->ApplyChanges();
    EXPECT_EQ(site.changed, (QStringList{"Caption", "ShowConfirmMsg", "ShowErrorMsg", "Click2SelectRecipe",
                                         "BorderStyle", "AccessPrivilege", "MenuPosition"}))
        << "ShowMenuBar is written unchanged, without a notification";
    EXPECT_EQ(control->Caption(), QStringLiteral("Mix"));
    EXPECT_TRUE(control->ShowConfirmMsg());
    EXPECT_TRUE(control->ShowErrorMsg());
    EXPECT_TRUE(control->Click2SelectRecipe());
    EXPECT_EQ(control->BorderStyle(), 0);
    EXPECT_EQ(control->AccessPrivilege(), 3);
    EXPECT_EQ(control->MenuPosition(), 2);
}

TEST_F(RecipePages, OperationPrivilegeOutsideTheList)
{
    // 9 and -2 lie outside the list and raise "Invalid property value" with a critical icon, under
    // a title other than Recipe Manager; -1 selects nothing without a message. Every case leaves
    // no selection and no change.
    const std::pair<qint16, bool> cases[] = {{9, true}, {-2, true}, {-1, false}};
    for (const auto& [privilege, message] : cases) {
        SCOPED_TRACE(privilege);
        control->setAccessPrivilege(privilege);
        // Counting messages before the page opens isolates the one this case may raise.
        const int before = int(texts().size());
        auto p = operation();
        EXPECT_EQ(p->cboAccessPrivilege->listIndex(), -1);
        EXPECT_EQ(texts().size(), before + (message ? 1 : 0));
        if (message) {
            EXPECT_EQ(texts().last(), QStringLiteral("Invalid property value"));
            EXPECT_EQ(boxes.shown().last().icon(), mb::Critical);
            EXPECT_NE(boxes.shown().last().title, QStringLiteral("Recipe Manager"));
        }
        EXPECT_FALSE(p->Changed());
        // ApplyChanges writes the empty selection back as -1, so the control holds -1 until the
        // next case sets a new value.
        p->ApplyChanges();
        EXPECT_EQ(control->AccessPrivilege(), -1);
    }
}

TEST_F(RecipePages, OperationHiddenBarHidesThePositionYetWritesIt)
{
    control->setShowMenuBar(false);
    auto p = operation();
    // show() is needed because isVisible is false for any widget whose window isn't shown.
    p->show();
    EXPECT_FALSE(p->cboMenuPosition->isVisible());
    // Label1[0] belongs with the position combo and hides with it.
    EXPECT_FALSE(p->Label1[0]->isVisible());
    p->chkShowMenuBar->setValue(1);
    EXPECT_TRUE(p->cboMenuPosition->isVisible());
    p->chkShowMenuBar->setValue(0);
    // The position is changed while the bar is off, to check what Apply does with a hidden input.
    p->cboMenuPosition->setListIndex(2);
    site.changed.clear();
    p->ApplyChanges();
    EXPECT_TRUE(site.changed.contains(QStringLiteral("MenuPosition")) == false) << "the control ignores it while hidden";
    // 1 is the position the control had before the page opened; the page's 2 does not reach it.
    EXPECT_EQ(control->MenuPosition(), 1);
}

TEST_F(RecipePages, PagesReadAndWriteOnlyTheFirstOfSeveralControls)
{
    RecipeMngr second;
    second.setCaption(QStringLiteral("Second"));
    control->setCaption(QStringLiteral("First"));
    second.setDBConString1(QStringLiteral("Provider=SQLite;Data Source=other.db"));
    control->setDBConString1(connection());
    // Both pages get two controls. They read the first control and write back only to it, so the
    // second keeps its caption and connection string.
    auto op = page<Operation>({control.get(), &second});
    auto conn = page<Connection>({control.get(), &second});
    EXPECT_EQ(op->txtCaption->text(), QStringLiteral("First"));
    EXPECT_EQ(conn->txtDBConnString->text(), connection());
    op->txtCaption->setText(QStringLiteral("Changed"));
    op->ApplyChanges();
    // The Connection page is applied too, to show it doesn't copy the first control's string onto
    // the second.
    conn->ApplyChanges();
    EXPECT_EQ(control->Caption(), QStringLiteral("Changed"));
    EXPECT_EQ(second.Caption(), QStringLiteral("Second"));
    EXPECT_EQ(second.DBConString1(), QStringLiteral("Provider=SQLite;Data Source=other.db"));
}

TEST_F(RecipePages, F1OnAFocusedInputAsksForItsHelpContext)
{
    QList<std::pair<QString, int>> asked;
    // setHelpHandler returns the handler it replaces, which is put back at the end so later tests
    // keep the normal help path.
    const HelpHandler previous = setHelpHandler([&](const QString& f, int c) { asked.append({f, c}); });
    auto op = operation();
    auto conn = connectionPage();
    // The pages must be shown for setFocus to give their inputs focus.
    op->show();
    conn->show();
    // Each pair is the widget that takes focus and the help context F1 on it must ask for from
    // MIXORA.HLP. editor() and box() give the Qt widgets inside the wrapped inputs.
    const std::pair<QWidget*, int> cases[] = {
        {op->txtCaption->editor(), 90}, {op->cboAccessPrivilege->box(), 170}, {op->chkConfirmDownLoad, 190},
        {conn->txtDBConnString->editor(), 125}, {conn->optCommandType[1], 180}};
    for (const auto& [input, context] : cases) {
        input->setFocus();
        QTest::keyClick(input, Qt::Key_F1);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last(), std::make_pair(QStringLiteral("MIXORA.HLP"), context));
    }
    setHelpHandler(previous);
}

TEST_F(RecipePages, ConnectionShowsTheInputsOfEachCommandType)
{
    // option is the index of the command-type button expected on. The four booleans say which of
    // the record-source text, table list, procedure list and argument box are visible.
    struct Case {
        qint32 type;
        const char* source;
        int option;                // -1: none selected
        const char* info;
        bool text, tables, procs, args;
        const char* shownText;
    };
    // Types 1, 2, 4 and 8 select buttons 0 to 3, and type 0 selects none yet shows the SQL
    // statement inputs with an empty box. For type 2, "bigbatches" shows under its listed spelling
    // BigBatches while the text box stays empty.
    const Case cases[] = {
        {1, "SELECT * FROM Log", 0, "SQL Statement", true, false, false, false, "SELECT * FROM Log"},
        {2, "bigbatches", 1, "Table Name", false, true, false, false, ""},
        {4, "GetRecipe;1", 2, "Stored Procedure", false, false, true, true, "GetRecipe;1"},
        {8, "Recipes", 3, "Record Source Information", true, false, false, false, "Recipes"},
        {0, "", -1, "SQL Statement", true, false, false, false, ""},
    };
    control->setDBConString1(connection());
    // The stored argument text appears in the argument box for types 4 and 8, though the box is
    // only visible for 4.
    control->setStoredProcArgs(QStringLiteral("(5)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        control->setCommandType(c.type);
        control->setRecordSource1(QString::fromUtf8(c.source));
        const int before = int(texts().size());
        auto p = connectionPage();
        p->show();
        EXPECT_FALSE(p->Changed());
        // Exactly one button is on, except for type 0, where all four are off.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p->optCommandType[size_t(i)]->value(), i == c.option) << i;
        EXPECT_EQ(p->lRecordInfo->text(), QLatin1String(c.info));
        EXPECT_EQ(p->txtRecordSource->isVisible(), c.text);
        EXPECT_EQ(p->cboSchemaList[0]->isVisible(), c.tables);
        EXPECT_EQ(p->cboSchemaList[1]->isVisible(), c.procs);
        EXPECT_EQ(p->tStoredProcParams->isVisible(), c.args);
        EXPECT_EQ(p->txtRecordSource->text(), QString::fromUtf8(c.shownText));
        if (c.type == 2) {
            EXPECT_EQ(p->cboSchemaList[0]->text(), QStringLiteral("BigBatches"));
        }
        if (c.type == 4 || c.type == 8) {
            EXPECT_EQ(p->tStoredProcParams->text(), QStringLiteral("(5)"));
        }
        // SQLite lists no procedures: the procedure name is not in its list.
        EXPECT_EQ(texts().size(), before + (c.type == 4 ? 1 : 0));
    }
    // The last message came from the type 4 case, the only one that raised any.
    EXPECT_EQ(texts().last(), QStringLiteral("Record Source: \"GetRecipe;1\" doesn't exist.\nPlease check the connection string."));
}

TEST_F(RecipePages, ConnectionListsTablesAndViewsButNoSystemTable)
{
    control->setDBConString1(connection());
    auto p = connectionPage();
    QStringList tables;
    for (int i = 0; i < p->cboSchemaList[0]->listCount(); ++i)
        tables << p->cboSchemaList[0]->list(i);
    // Tables and views come in this order with SQLite's own tables left out. The first entry is
    // selected, and the procedure list is empty.
    EXPECT_EQ(tables, (QStringList{"BigBatches", "Log", "Recipes"}));
    EXPECT_EQ(p->cboSchemaList[0]->listIndex(), 0);
    EXPECT_EQ(p->cboSchemaList[1]->listCount(), 0);
    // ProviderName is the provider taken from the connection string, and Apply writes it as
    // DBProvider.
    EXPECT_EQ(p->ProviderName, QStringLiteral("SQLite"));
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(RecipePages, ConnectionAppliesEachOptionInOrder)
{
    struct Case {
        int option;
        QStringList written;
        qint32 type;
    };
    // Options 0 to 3 write CommandType 1, 2, 4 and 8. Every case writes DBConString1 and
    // DBProvider first. A procedure also writes StoredProcName and StoredProcArgs before
    // RecordSource1, while option 3 writes StoredProcArgs after it.
    const Case cases[] = {
        {0, {"DBConString1", "DBProvider", "CommandType", "RecordSource1"}, 1},
        {1, {"DBConString1", "DBProvider", "CommandType", "RecordSource1"}, 2},
        {2, {"DBConString1", "DBProvider", "CommandType", "StoredProcName", "StoredProcArgs", "RecordSource1"}, 4},
        {3, {"DBConString1", "DBProvider", "CommandType", "RecordSource1", "StoredProcArgs"}, 8},
    };
    control->setDBConString1(connection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        auto p = connectionPage();
        p->optCommandType[size_t(c.option)]->setValue(true);
        p->txtRecordSource->setText(QStringLiteral("SELECT * FROM Log"));
        // Both the text box and the table list get a value, so each case writes whichever one its
        // option uses.
        p->cboSchemaList[0]->setText(QStringLiteral("log"));
        site.changed.clear();
        p->ApplyChanges();
        EXPECT_EQ(site.changed, c.written);
        EXPECT_EQ(control->CommandType(), c.type);
        EXPECT_EQ(control->DBProvider(), QStringLiteral("SQLite"));
    }
    // The last case, option 3, takes the text box, so the control now reads SELECT * FROM Log and
    // counts its two rows.
    EXPECT_EQ(control->RecordSource1(), QStringLiteral("SELECT * FROM Log"));
    EXPECT_EQ(control->RecordCount(), 2);

    // With command type 0 no button is on, so only the connection and the provider are written.
    control->setCommandType(0);
    auto none = connectionPage();
    site.changed.clear();
    none->ApplyChanges();
    EXPECT_EQ(site.changed, (QStringList{"DBConString1", "DBProvider"}));
}

TEST_F(RecipePages, ConnectionOpeningFailuresAndTheTableThatIsNotListed)
{
    struct Case {
        const char* connection;
        const char* message;   // "" none
    };
    // A Jet provider fails with message 3706 under the Recipe Manager title, while a missing
    // SQLite file fails without a message. Both leave the table list empty.
    const Case cases[] = {
        {"Provider=Jet;Data Source=x.mdb;Password=secret", "3706: Provider cannot be found. It may not be properly installed."},
        {"Provider=SQLite;Data Source=/no/such/file.db;PWD=secret", ""},
    };
    control->setCommandType(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        control->setDBConString1(QString::fromUtf8(c.connection));
        const int before = int(texts().size());
        auto p = connectionPage();
        EXPECT_EQ(p->cboSchemaList[0]->listCount(), 0);
        if (*c.message) {
            ASSERT_EQ(texts().size(), before + 1);
            EXPECT_EQ(texts().last(), QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.shown().last().title, QStringLiteral("Recipe Manager"));
        } else {
            EXPECT_EQ(texts().size(), before);
        }
        // The two strings hold a password under different keys, Password and PWD, and neither may
        // reach the text box.
        EXPECT_FALSE(p->txtDBConnString->text().contains(QLatin1String("secret")));
        // count starts at 7, so the check proves the call sets it to 0 when the connection didn't
        // open.
        qint32 count = 7;
        QString proc = QStringLiteral("GetRecipe");
        EXPECT_EQ(p->GetUnknownCommand(proc, count), QStringLiteral("()"));
        EXPECT_EQ(count, 0);
    }
    // With a good connection but an unknown table, the page reports it with a critical icon and
    // selects the first listed table, yet still counts as unchanged.
    control->setDBConString1(connection());
    control->setCommandType(2);
    control->setRecordSource1(QStringLiteral("NoSuch"));
    auto p = connectionPage();
    EXPECT_EQ(texts().last(), QStringLiteral("Record Source: \"NoSuch\" doesn't exist.\nPlease check the connection string."));
    EXPECT_EQ(boxes.shown().last().icon(), mb::Critical);
    EXPECT_EQ(p->cboSchemaList[0]->listIndex(), 0) << "the list keeps the item it selected";
    EXPECT_FALSE(p->Changed());
}

namespace {

// Answers the next modal form: runs `fill` on it and returns `result`.
class ModalAnswer {
public:
    // The handler stays installed for the object's whole life and answers every modal form,
    // counting each. Each instance is therefore scoped to the forms it must answer, and the
    // destructor puts the previous handler back.
    ModalAnswer(std::function<int(QDialog&)> answer)
        : m_previous(setModalHandler([this, answer](QDialog& form) {
              ++count;
              return answer(form);
          }))
    {
    }
    ~ModalAnswer() { setModalHandler(m_previous); }
    int count = 0;

private:
    // The installed handler captures this, so the object has to stay where it was built while the
    // handler is in place.
    ModalHandler m_previous;
};

} // namespace

TEST_F(RecipePages, BuildTakesOnlyAChangedStringAndNeverShowsThePassword)
{
    // The password and the Connect Timeout key follow the SQLite string, so both the masking and
    // the keeping of extra keys can be checked.
    control->setDBConString1(connection() + QStringLiteral(";Password=secret;Connect Timeout=5"));
    control->setCommandType(2);
    control->setRecordSource1(QStringLiteral("Recipes"));
    auto p = connectionPage();
    // Only the password value is masked, as four stars; the other keys show as written.
    EXPECT_EQ(p->txtDBConnString->text(), connection() + QStringLiteral(";Password=****;Connect Timeout=5"));
    auto build = [&] { static_cast<QPushButton*>(p->cmdConnSetup)->click(); };

    // Cancelled, then confirmed without change: nothing changes, nothing reloads.
    for (const int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // The dialog opens from the page's current string: its password field echoes as a
        // password, and its file field holds the SQLite path.
        ModalAnswer answer([&](QDialog& form) {
            auto& dialog = dynamic_cast<ConnectionDialog&>(form);
            EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
            EXPECT_EQ(dialog.txtFile->text(), file);
            return result;
        });
        // Moving the table selection off its first entry and clearing Changed makes any reload or
        // change from Build visible.
        p->cboSchemaList[0]->setListIndex(1);
        p->setChanged(false);
        build();
        EXPECT_EQ(answer.count, 1);
        EXPECT_FALSE(p->Changed());
        EXPECT_EQ(p->cboSchemaList[0]->listIndex(), 1) << "no reload";
    }

    // A changed string replaces the kept one, shown masked, and reloads the lists.
    {
        ModalAnswer answer([&](QDialog& form) {
            auto& dialog = dynamic_cast<ConnectionDialog&>(form);
            // The dialog writes this as an Options= key at the end of the string.
            dialog.txtOptions->setText(QStringLiteral("QSQLITE_OPEN_READONLY"));
            return int(QDialog::Accepted);
        });
        build();
    }
    EXPECT_TRUE(p->Changed());
    EXPECT_EQ(p->cboSchemaList[0]->listIndex(), 1) << "the table chosen stays";
    const QString chosen = p->cboSchemaList[0]->list(1);
    EXPECT_EQ(p->txtDBConnString->text(),
              QStringLiteral("Provider=SQLite;Data Source=%1;Password=****;Connect Timeout=5;Options=QSQLITE_OPEN_READONLY").arg(file));
    // Apply writes the real password from the kept string, not the masked text in the box.
    p->ApplyChanges();
    EXPECT_EQ(control->DBConString1(),
              QStringLiteral("Provider=SQLite;Data Source=%1;Password=secret;Connect Timeout=5;Options=QSQLITE_OPEN_READONLY").arg(file));

    // Only the password changed: the box shows the same masked text, and
    // the page has changed all the same.
    p->cboSchemaList[0]->setListIndex(1);
    // Resetting here shows that a password change alone marks the page changed, though the box
    // text stays the same.
    p->setChanged(false);
    {
        ModalAnswer answer([&](QDialog& form) {
            dynamic_cast<ConnectionDialog&>(form).txtPassword->setText(QStringLiteral("other"));
            return int(QDialog::Accepted);
        });
        build();
    }
    EXPECT_TRUE(p->Changed());
    EXPECT_EQ(p->txtDBConnString->text(),
              QStringLiteral("Provider=SQLite;Data Source=%1;Password=****;Connect Timeout=5;Options=QSQLITE_OPEN_READONLY").arg(file));
    p->ApplyChanges();
    EXPECT_EQ(control->DBConString1(),
              QStringLiteral("Provider=SQLite;Data Source=%1;Password=other;Connect Timeout=5;Options=QSQLITE_OPEN_READONLY").arg(file));
    EXPECT_EQ(control->RecordSource1(), chosen) << "Build never switches the control to another table";

    // Other databases: the table chosen is kept under the one name that
    // matches it without regard to case; a name no longer listed falls back
    // to the first table.
    const struct {
        const char* file;
        const char* tables;
        const char* shown;
    } rows[] = {{"upper.db", "Alpha,RECIPES", "RECIPES"}, {"none.db", "Beta,Gamma", "Beta"}};
    // The text is set to Recipes before switching files. upper.db lists only RECIPES, which
    // matches without regard to case, while none.db has no match and falls back to its first
    // table, Beta.
    p->cboSchemaList[0]->setText(QStringLiteral("Recipes"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QString other = dir.filePath(QString::fromUtf8(row.file));
        QStringList create;
        // Each table gets just an Id column; only the names matter here.
        for (const QString& t : QString::fromUtf8(row.tables).split(u','))
            create << QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY)").arg(t);
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QSQLITE"), other, create));
        // Pointing the dialog's file field at the new database makes Build reload the lists from
        // it.
        ModalAnswer answer([&](QDialog& form) {
            dynamic_cast<ConnectionDialog&>(form).txtFile->setText(other);
            return int(QDialog::Accepted);
        });
        build();
        EXPECT_EQ(p->cboSchemaList[0]->text(), QString::fromUtf8(row.shown));
    }

    // An invalid string: the message, the box keeps its text, the dialog opens empty.
    const std::pair<const char*, bool> strings[] = {
        {"Provider=Jet", false}, {"Data Source=x;junk", false}, {"Password='open", false},
        {"Provider=PostgreSQL;Port=five", false}, {"Provider=SQLite;Data Source=a.db;", true}};
    // Four strings are invalid, and the one with a trailing semicolon is valid. An invalid one
    // gets an OK-only message, and the dialog opens with just Provider=SQLite. In every case the
    // box keeps its text because the dialog is rejected.
    for (const auto& [text, valid] : strings) {
        SCOPED_TRACE(text);
        p->txtDBConnString->setText(QString::fromUtf8(text));
        const int before = int(texts().size());
        QString opened;
        ModalAnswer answer([&](QDialog& form) {
            // The dialog's string as it opened shows what Build handed it.
            opened = dynamic_cast<ConnectionDialog&>(form).connectionString();
            return int(QDialog::Rejected);
        });
        build();
        EXPECT_EQ(texts().size(), before + (valid ? 0 : 1));
        if (!valid) {
            EXPECT_EQ(texts().last(), QStringLiteral("The database connection string is invalid."));
            EXPECT_EQ(boxes.shown().last().buttons, mb::OKOnly);
            EXPECT_EQ(opened, QStringLiteral("Provider=SQLite"));
        }
        EXPECT_EQ(p->txtDBConnString->text(), QString::fromUtf8(text));
    }
    // Every message text raised by the Builds above is checked for the password.
    for (const QString& t : texts())
        EXPECT_FALSE(t.contains(QLatin1String("secret"))) << t.toStdString();
}

TEST_F(RecipePages, TheDialogKeepsWhatItDoesNotShowAndQuotesWhatNeedsIt)
{
    // The string gives a braced password holding a semicolon, and an Application Name key the
    // dialog has no field for.
    ConnectionDialog dialog(QStringLiteral("Provider=PostgreSQL;Server=db;Port=5433;UID=op;PWD={a;b};Database=r;"
                                           "Application Name=mix"));
    EXPECT_EQ(dialog.cboProvider->currentText(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(dialog.txtHost->text(), QStringLiteral("db"));
    // The braces only quote the value: the field shows a;b.
    EXPECT_EQ(dialog.txtPassword->text(), QStringLiteral("a;b"));
    dialog.txtPassword->setText(QStringLiteral(" it's \"x\" "));
    // The new password has outer spaces and double quotes, so it is written inside double quotes
    // with each inner double quote doubled, as the expected string shows.
    const QString built = dialog.connectionString();
    EXPECT_EQ(built, QStringLiteral("Provider=PostgreSQL;Server=db;Port=5433;UID=op;PWD=\" it's \"\"x\"\" \";"
                                    "Database=r;Application Name=mix"))
        << "keys keep their spelling and place";
    ConnectionDialog same(QStringLiteral("provider=qpsql;PWD={a;b}"));
    // A dialog whose fields were not edited returns its input as given, lower-case key and braces
    // included.
    EXPECT_EQ(same.connectionString(), QStringLiteral("provider=qpsql;PWD={a;b}")) << "unchanged: as given";
    // Parsing the built string gives the password back with its spaces and quotes intact.
    EXPECT_EQ(ado::parseConnectionString(built).password, QStringLiteral(" it's \"x\" "));
    EXPECT_TRUE(ado::isValidConnectionString(built));

    // An ODBC data source shows as the database, named by DSN= where given.
    const std::tuple<const char*, const char*, const char*> odbc[] = {
        {"Provider=ODBC;DSN=Recipes;UID=rec", "Recipes", "Provider=ODBC;DSN=Other;UID=rec"},
        {"Provider=ODBC;Database=x;DSN=Recipes", "Recipes", "Provider=ODBC;Database=x;DSN=Other"},
        {"Provider=ODBC;Database=Recipes", "Recipes", "Provider=ODBC;Database=Other"},
        {"Provider=ODBC;DSN=;Database=x", "", "Provider=ODBC;DSN=Other;Database=x"},
    };
    // DSN= names the shown source when present, even after Database=, and an empty DSN= shows an
    // empty field. An edit is written to DSN= if that key is there, otherwise to Database=.
    for (const auto& [given, shown, edited] : odbc) {
        SCOPED_TRACE(given);
        ConnectionDialog source{QString::fromUtf8(given)};
        EXPECT_EQ(source.txtDatabase->text(), QString::fromUtf8(shown));
        EXPECT_EQ(ado::parseConnectionString(source.connectionString()).database,
                  ado::parseConnectionString(QString::fromUtf8(given)).database)
            << "untouched, the dialog names the source it was given";
        source.txtDatabase->setText(QStringLiteral("Other"));
        EXPECT_EQ(source.connectionString(), QString::fromUtf8(edited));
        EXPECT_EQ(ado::parseConnectionString(source.connectionString()).database, QStringLiteral("Other"));
    }
    // A password inside the data source shows masked and is written back.
    ConnectionDialog nested(QStringLiteral("Provider=ODBC;Data Source=\"DSN=Recipes;PWD=secret\""));
    // A password inside a quoted Data Source is masked in the field. The string built afterwards
    // keeps it as given and adds the user as User ID= at the end.
    EXPECT_EQ(nested.txtDatabase->text(), QStringLiteral("DSN=Recipes;PWD=****"));
    nested.txtUser->setText(QStringLiteral("rec"));
    EXPECT_EQ(nested.connectionString(), QStringLiteral("Provider=ODBC;Data Source=\"DSN=Recipes;PWD=secret\";User ID=rec"));

    // The file chooser goes through the modal seam.
    ConnectionDialog sqlite(QStringLiteral("Provider=SQLite"));
    // The file chooser is a QFileDialog answered through the same modal handler, so selectFile
    // picks the path and the chooser accepts it.
    ModalAnswer answer([&](QDialog& form) {
        auto* chooser = dynamic_cast<QFileDialog*>(&form);
        EXPECT_NE(chooser, nullptr);
        chooser->selectFile(file);
        return int(QDialog::Accepted);
    });
    sqlite.cmdBrowse->click();
    EXPECT_EQ(sqlite.txtFile->text(), file);
    // Testing the connection to that file reports success as a message.
    sqlite.cmdTest->click();
    EXPECT_EQ(texts().last(), QStringLiteral("Test connection succeeded."));
}

TEST_F(RecipePages, TheSheetAppliesAnotherTablePickedWithKeysAndMouse)
{
    // open() loads Recipes, with five columns, before the sheet is built.
    open();
    ASSERT_EQ(control->ColumnCount(), 5);
    control->setDBConString1(connection() + QStringLiteral(";Password=secret"));
    // The sheet gets the control and both pages; the Connection page is the second tab.
    PropertySheet sheet({control.get()}, {new Operation, new Connection});
    sheet.resize(640, 480);
    sheet.show();
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    auto* page = static_cast<Connection*>(sheet.pages()[1]);
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // box() is the Qt combo inside the table list, so key and mouse events reach a real widget.
    QComboBox* tables = page->cboSchemaList[0]->box();
    ASSERT_TRUE(tables->isVisible());
    tables->setFocus();
    EXPECT_EQ(tables->currentText(), QStringLiteral("Recipes"));
    // The list runs BigBatches, Log, Recipes, so Up moves from Recipes to Log. That marks the page
    // changed and enables Apply.
    QTest::keyClick(tables, Qt::Key_Up);
    ASSERT_EQ(tables->currentText(), QStringLiteral("Log"));
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
    // Apply writes Log and keeps the real password. The control reopens on Log with two columns
    // and two rows, and Apply is disabled again.
    EXPECT_EQ(control->RecordSource1(), QStringLiteral("Log"));
    EXPECT_EQ(control->DBConString1(), connection() + QStringLiteral(";Password=secret"));
    EXPECT_EQ(page->txtDBConnString->text(), connection() + QStringLiteral(";Password=****"));
    EXPECT_EQ(control->ColumnCount(), 2);
    EXPECT_EQ(control->RecordCount(), 2);
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    // Screenshots are saved only when VX_SHOT_DIR is set.
    const QString shots = qEnvironmentVariable("VX_SHOT_DIR");
    if (!shots.isEmpty()) {
        sheet.grab().save(shots + QStringLiteral("/connection.png"));
        tabs->setCurrentIndex(0);
        sheet.grab().save(shots + QStringLiteral("/general.png"));
        control->grab().save(shots + QStringLiteral("/control.png"));
        ConnectionDialog dialog(control->DBConString1() + QStringLiteral(";Password=secret"));
        dialog.show();
        dialog.grab().save(shots + QStringLiteral("/dialog.png"));
    }
}

TEST(RecipePagesPostgres, ListsOverloadsViewsAndBuildsArgumentTemplates)
{
    PgServer server;
    // Without a PostgreSQL server the test is skipped.
    VX_SKIP_WITHOUT_PG(server.available());
    // On top of the recipe data come two overloads of GetRecipe, split_batch with IN, OUT and
    // INOUT arguments, a function with unnamed arguments, a schema other with two tables, and a
    // quoted Recipes table next to the unquoted recipes.
    QStringList s = recipedb::recipeStatements();
    s << QStringLiteral("CREATE VIEW big AS SELECT * FROM Recipes WHERE Qty > 5")
      << QStringLiteral("CREATE FUNCTION \"GetRecipe\"(minqty integer) RETURNS SETOF Recipes LANGUAGE sql STABLE AS "
                        "$$ SELECT * FROM Recipes WHERE Qty >= minqty ORDER BY Id $$")
      << QStringLiteral("CREATE FUNCTION \"GetRecipe\"(minqty integer, batch text) RETURNS SETOF Recipes LANGUAGE sql "
                        "STABLE AS $$ SELECT * FROM Recipes WHERE Qty >= minqty ORDER BY Id $$")
      << QStringLiteral("CREATE FUNCTION split_batch(IN a integer, OUT b integer, INOUT c integer) "
                        "LANGUAGE sql AS $$ SELECT a, c $$")
      << QStringLiteral("CREATE FUNCTION unnamed(integer, text) RETURNS integer LANGUAGE sql AS $$ SELECT 1 $$")
      << QStringLiteral("CREATE SCHEMA other")
      << QStringLiteral("CREATE TABLE other.recipes (id integer PRIMARY KEY)")
      << QStringLiteral("CREATE TABLE other.extra (id integer PRIMARY KEY)")
      << QStringLiteral("CREATE TABLE \"Recipes\" (id integer PRIMARY KEY)");
    ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server.database(), s, QStringLiteral("127.0.0.1"), server.port(),
                               server.user()));
    // Natively and through ODBC alike; each pass drops split_batch at its end.
    for (const bool viaOdbc : {false, true}) {
        // split_batch is recreated here because each pass drops it at its end for the Build
        // fallback case.
        SCOPED_TRACE(viaOdbc ? "ODBC" : "PostgreSQL");
        ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server.database(),
                                   {QStringLiteral("CREATE OR REPLACE FUNCTION split_batch(IN a integer, OUT b integer, "
                                                   "INOUT c integer) LANGUAGE sql AS $$ SELECT a, c $$")},
                                   QStringLiteral("127.0.0.1"), server.port(), server.user()));
        AnsweringMessageBoxes boxes;
        RecipeMngr control;
        // The added password must never appear in a message box, as checked below.
        control.setDBConString1(server.connectionString(viaOdbc) + QStringLiteral(";Password=secret"));
        control.setCommandType(4);
        control.setStoredProcName(QStringLiteral("GetRecipe;2"));
        control.setStoredProcArgs(QStringLiteral("(5, 'x')"));
        Connection page;
        page.setSelectedControls({&control});
        EXPECT_FALSE(page.Changed());
        QStringList tables, procs;
        for (int i = 0; i < page.cboSchemaList[0]->listCount(); ++i)
            tables << page.cboSchemaList[0]->list(i);
        for (int i = 0; i < page.cboSchemaList[1]->listCount(); ++i)
            procs << page.cboSchemaList[1]->list(i);
        // Tables of schema other are listed with the schema prefix and those of the default schema
        // without it. Recipes and recipes both appear because their names differ in case.
        EXPECT_EQ(tables, (QStringList{"other.extra", "other.recipes", "Recipes", "big", "log", "recipes"}));
        // Procedures are listed as name;n, n being the overload number, so GetRecipe appears
        // twice.
        EXPECT_EQ(procs, (QStringList{"GetRecipe;1", "GetRecipe;2", "split_batch;1", "unnamed;1"}));
        EXPECT_EQ(page.ProviderName, (viaOdbc ? QStringLiteral("ODBC") : QStringLiteral("PostgreSQL")));
        EXPECT_EQ(page.cboSchemaList[1]->text(), QStringLiteral("GetRecipe;2"));
        EXPECT_EQ(page.tStoredProcParams->text(), QStringLiteral("(5, 'x')")) << "the load-time pick fills nothing";

        struct Case {
            const char* proc;
            const char* text;
            qint32 count;
        };
        // A template lists the argument names in quotes and leaves out OUT arguments, so
        // split_batch gives a and c. Unnamed arguments become $1 and $2, and a name without ;n
        // acts as overload 1. An unknown procedure gives () with count 0.
        const Case cases[] = {
            {"GetRecipe;1", "('minqty')", 1},  {"GetRecipe;2", "('minqty','batch')", 2}, {"GetRecipe", "('minqty')", 1},
            {"split_batch;1", "('a','c')", 2}, {"unnamed;1", "('$1','$2')", 2},           {"NoSuch;1", "()", 0},
        };
        for (const Case& c : cases) {
            QString proc = QString::fromUtf8(c.proc);
            // count starts at -1, so each case proves the call sets it.
            qint32 count = -1;
            EXPECT_EQ(page.GetUnknownCommand(proc, count), QString::fromUtf8(c.text)) << c.proc;
            EXPECT_EQ(count, c.count) << c.proc;
        }
        // Called by name through the dispatch interface, the same method returns the same template
        // and no error.
        const DispResult viaDispatch = invokeMethod(page, u"GetUnknownCommand", {QStringLiteral("split_batch;1"), 0});
        EXPECT_FALSE(viaDispatch.error.has_value());
        EXPECT_EQ(viaDispatch.value.toString(),
                  QStringLiteral("('a','c')"));

        // Picking in the list fills the argument box with the picked procedure's template.
        page.cboSchemaList[1]->setListIndex(2);   // the designer picks split_batch
        EXPECT_TRUE(page.Changed());
        EXPECT_EQ(page.tStoredProcParams->text(), QStringLiteral("('a','c')"));
        // SetSchemaList1 matches the name without regard to case and selects the listed spelling.
        // A name that matches nothing raises Error setting text with only an OK button.
        QString name = QStringLiteral("getrecipe;1");
        page.SetSchemaList1(name);
        EXPECT_EQ(page.cboSchemaList[1]->text(), QStringLiteral("GetRecipe;1"));
        name = QStringLiteral("nothing");
        page.SetSchemaList1(name);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().prompt, QStringLiteral("Error setting text"));
        EXPECT_EQ(boxes.shown().last().buttons, mb::OKOnly);
        for (const MessageBoxRequest& r : boxes.shown())
            EXPECT_FALSE(r.prompt.contains(QLatin1String("secret")));

        page.ApplyChanges();
        EXPECT_EQ(control.StoredProcName(), QStringLiteral("GetRecipe;1"));
        EXPECT_EQ(control.StoredProcArgs(), QStringLiteral("('minqty')")) << "the text put into the list picks it";
        EXPECT_EQ(control.DBProvider(), (viaOdbc ? QStringLiteral("ODBC") : QStringLiteral("PostgreSQL")));

        // Tables whose names differ only in case: the page shows and applies
        // the one the control names; a name that only matches several without
        // regard to case is not listed.
        control.setCommandType(2);
        // An exact spelling is shown as given, and BIG matches only big. RECIPES matches both
        // Recipes and recipes, so it is reported as missing.
        const std::pair<const char*, const char*> tablesShown[] = {
            {"Recipes", "Recipes"}, {"recipes", "recipes"}, {"BIG", "big"}, {"RECIPES", nullptr}};
        for (const auto& [source, shown] : tablesShown) {
            SCOPED_TRACE(source);
            control.setRecordSource1(QString::fromUtf8(source));
            const int before = int(boxes.shown().size());
            Connection tablePage;
            tablePage.setSelectedControls({&control});
            if (!shown) {
                ASSERT_EQ(boxes.shown().size(), before + 1);
                EXPECT_EQ(boxes.shown().last().prompt,
                          QStringLiteral("Record Source: \"RECIPES\" doesn't exist.\nPlease check the connection string."));
                continue;
            }
            EXPECT_EQ(boxes.shown().size(), before);
            EXPECT_EQ(tablePage.cboSchemaList[0]->text(), QString::fromUtf8(shown));
            tablePage.txtRecordSource->setText(QStringLiteral("changed"));   // any change lets Apply write
            ASSERT_TRUE(tablePage.Changed());
            tablePage.ApplyChanges();
            EXPECT_EQ(control.RecordSource1(), QString::fromUtf8(shown));
        }

        // Build on a procedure page with only the password changed: the procedure
        // and its argument text stay, no template is filled. A procedure no
        // longer listed falls back to the first, and its template fills the box.
        control.setCommandType(4);
        // The first Build changes only the password, so split_batch;1 and its argument text stay.
        // The drop at the end of that iteration removes split_batch, so the second Build falls
        // back to GetRecipe;1 and fills in its template.
        control.setStoredProcName(QStringLiteral("split_batch;1"));
        control.setStoredProcArgs(QStringLiteral("(7, 8)"));
        Connection procPage;
        procPage.setSelectedControls({&control});
        ASSERT_EQ(procPage.tStoredProcParams->text(), QStringLiteral("(7, 8)"));
        const struct {
            const char* password;
            const char* proc;
            const char* args;
        } builds[] = {{"other", "split_batch;1", "(7, 8)"}, {"third", "GetRecipe;1", "('minqty')"}};
        for (const auto& row : builds) {
            SCOPED_TRACE(row.proc);
            ModalAnswer answer([&](QDialog& form) {
                dynamic_cast<ConnectionDialog&>(form).txtPassword->setText(QString::fromUtf8(row.password));
                return int(QDialog::Accepted);
            });
            static_cast<QPushButton*>(procPage.cmdConnSetup)->click();
            EXPECT_TRUE(procPage.Changed());
            EXPECT_EQ(procPage.cboSchemaList[1]->text(), QString::fromUtf8(row.proc));
            EXPECT_EQ(procPage.tStoredProcParams->text(), QString::fromUtf8(row.args));
            procPage.ApplyChanges();
            EXPECT_EQ(control.StoredProcName(), QString::fromUtf8(row.proc));
            EXPECT_EQ(control.StoredProcArgs(), QString::fromUtf8(row.args));
            ASSERT_TRUE(recipedb::exec(QStringLiteral("QPSQL"), server.database(), {QStringLiteral("DROP FUNCTION IF EXISTS split_batch")},
                                       QStringLiteral("127.0.0.1"), server.port(), server.user()));
        }
    }
}
