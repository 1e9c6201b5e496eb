// The privilege guard on edits, additions and deletions in the grid.
#include "RecipeFixture.h"

#include <QLineEdit>
#include <QTest>

using namespace crt;

// Each test starts with the default source open and counts every Change signal the control raises.
class RecipeGuard : public RecipeFixture {
protected:
    void SetUp() override
    {
        RecipeFixture::SetUp();
        open();
        QObject::connect(control.get(), &Control::Change, [this] { ++changes; });
    }
    // Types into the current cell and leaves it; false when refused.
    bool edit(const QString& text)
    {
        grid().beginEdit();
        grid().editor()->clear();
        QTest::keyClicks(grid().editor(), text);
        const bool accepted = grid().commitEdit();
        if (!accepted)
            grid().cancelEdit();
        return accepted;
    }
    void pressDelete() { QTest::keyClick(grid().view(), Qt::Key_Delete); }

    int changes = 0;
};

TEST_F(RecipeGuard, PrivilegePairsAgainstEditAddAndDelete)
{
    struct Case {
        qint16 privilege;
        qint16 access;
        bool refused;
    };
    // In these pairs the refusal comes exactly where the privilege is below the access privilege:
    // 2 against 3, and -1 against 0.
    const Case cases[] = {{0, 0, false}, {3, 3, false}, {8, 2, false}, {2, 3, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.privilege).arg(c.access).toStdString());
        open();
        control->setPrivilege(c.privilege);
        control->setAccessPrivilege(c.access);
        const int shownBefore = int(boxes.shown().size());
        changes = 0;
        // A refused edit must leave DataChanged as it was before the case.
        const bool dataChangedBefore = control->DataChanged();

        current(0, 1);
        EXPECT_EQ(edit(QStringLiteral("Rye")), !c.refused);
        // An accepted edit is expected to raise Change three times; a refused one raises none.
        EXPECT_EQ(changes, c.refused ? 0 : 3);
        EXPECT_EQ(control->DataChanged(), c.refused ? dataChangedBefore : true);

        current(5, 1);   // the new-record row
        edit(QStringLiteral("Scone"));
        // An accepted entry in the new-record row adds a sixth record.
        EXPECT_EQ(control->RecordCount(), c.refused ? 5 : 6);

        boxes.queue(mb::Yes);
        grid().clearSelectedRows();
        grid().addSelectedRow(2);
        grid().deleteSelectedRows();
        // Both branches give 5: an accepted case went to 6 with the addition and back to 5 with
        // the deletion, while a refused case neither added nor deleted.
        EXPECT_EQ(control->RecordCount(), c.refused ? 5 : 5);

        const QStringList shown = texts().mid(shownBefore);
        if (c.refused) {
            EXPECT_EQ(shown, (QStringList{"You don't have the Privilege to modify data.",
                                          "You don't have the Privilege to add a new record.",
                                          "You don't have the Privilege to delete a record."}));
            for (int i = shownBefore; i < boxes.shown().size(); ++i) {
                EXPECT_EQ(boxes.shown()[i].icon(), mb::Exclamation);
                EXPECT_EQ(boxes.shown()[i].title, QStringLiteral("Recipe Manager"));
            }
            EXPECT_FALSE(control->EditCancelled()) << "the grid's error after each refusal was silenced";
        } else {
            EXPECT_EQ(shown, QStringList{"Are you sure that you want to delete this record?"});
            // The confirmation offers Yes and No, with No as the default button, and shows no
            // icon.
            EXPECT_EQ(boxes.shown().last().buttons, mb::YesNo | mb::DefaultButton2);
            EXPECT_EQ(boxes.shown().last().icon(), 0);
        }
        control->dbgRecipeTable->setDataSource(control->Adodc1);
    }
}

TEST_F(RecipeGuard, NoToTheDeleteConfirmationCancelsAndSilencesTheNextGridError)
{
    boxes.queue(mb::No);
    grid().addSelectedRow(1);
    grid().deleteSelectedRows();
    // Answering No keeps all five records.
    EXPECT_EQ(control->RecordCount(), 5);
    EXPECT_EQ(texts(), QStringList{"Are you sure that you want to delete this record?"});
    EXPECT_FALSE(control->EditCancelled());
}

TEST_F(RecipeGuard, ARecordsetThatCannotDeleteOrAdd)
{
    // Without ShowErrorMsg, a deletion and an addition on a read-only source fail with no message
    // of the control's own.
    open(QStringLiteral("SELECT * FROM Recipes"), 1);
    grid().addSelectedRow(1);
    grid().deleteSelectedRows();
    current(5, 1);
    edit(QStringLiteral("Scone"));
    for (const QString& t : texts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("This recordset"))) << "no message from the control";

    control->setShowErrorMsg(true);
    boxes.queue(mb::OK);
    grid().addSelectedRow(1);
    grid().deleteSelectedRows();
    current(5, 1);
    edit(QStringLiteral("Scone"));
    EXPECT_TRUE(texts().contains(QStringLiteral("This recordset doesn't support <Delete>!")));
    EXPECT_TRUE(texts().contains(QStringLiteral("This recordset doesn't support <AddNew>!")));
    EXPECT_EQ(control->RecordCount(), 5);
}

TEST_F(RecipeGuard, ThePrivilegeIsCheckedBeforeTheCapabilities)
{
    // The privilege is too low and the source is read-only; only the two privilege messages
    // appear, deletion first and then addition, and no capability message is shown.
    open(QStringLiteral("SELECT * FROM Recipes"), 1);
    control->setShowErrorMsg(true);
    control->setPrivilege(1);
    control->setAccessPrivilege(2);
    grid().addSelectedRow(1);
    grid().deleteSelectedRows();
    current(5, 1);
    edit(QStringLiteral("Scone"));
    EXPECT_EQ(texts(), (QStringList{"You don't have the Privilege to delete a record.",
                                    "You don't have the Privilege to add a new record."}));
}

TEST_F(RecipeGuard, SavedCellTextGoesBackOnlyIntoItsOwnCell)
{
    // Privilege 2 against access 3: every edit is refused.
    control->setPrivilege(2);
    control->setAccessPrivilege(3);

    current(0, 1);
    // The Delete key opens an editor with empty text and saves the cell's old text.
    pressDelete();
    EXPECT_EQ(control->SavedCellText(), QStringLiteral("Bread"));
    ASSERT_TRUE(grid().isEditing());
    EXPECT_EQ(grid().text(), QString());
    // The refused commit puts the saved text back into the same cell and clears what was saved.
    EXPECT_FALSE(grid().commitEdit());
    EXPECT_EQ(grid().text(), QStringLiteral("Bread")) << "restored in the cell it was saved from";
    EXPECT_EQ(control->SavedCellText(), QString());
    grid().cancelEdit();

    current(1, 1);
    pressDelete();
    grid().cancelEdit();
    // Cancelling instead of committing leaves the saved text in place.
    EXPECT_EQ(control->SavedCellText(), QStringLiteral("cake"));
    current(3, 1);
    grid().beginEdit();
    grid().editor()->setText(QStringLiteral("Rye"));
    // The refusal on a different cell must not write the text saved from row 1 into it.
    EXPECT_FALSE(grid().commitEdit());
    EXPECT_EQ(grid().text(), QStringLiteral("Rye")) << "another cell's text is never written back";
    EXPECT_EQ(control->SavedCellText(), QStringLiteral("cake"));
    grid().cancelEdit();
    // Cancelling restores the cell's own stored value, and nothing reached the recordset.
    EXPECT_EQ(grid().text(), QStringLiteral("Brioche"));
    EXPECT_FALSE(control->Adodc1->recordset()->hasPendingChanges());
}

TEST_F(RecipeGuard, ARefusedEditLeftWithTheMouseGetsItsTextBack)
{
    control->setPrivilege(2);
    control->setAccessPrivilege(3);
    // The view has focus, so the mouse click below moves to another cell and ends the edit.
    grid().view()->setFocus();
    current(0, 1);
    pressDelete();
    QTest::keyClicks(grid().editor(), QStringLiteral("Rye"));
    QTableView* view = grid().view();
    const QRect other = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(texts(), QStringList{"You don't have the Privilege to modify data."});
    EXPECT_EQ(grid().text(), QStringLiteral("Bread"));
    grid().cancelEdit();
    EXPECT_FALSE(control->Adodc1->recordset()->hasPendingChanges());
}

TEST_F(RecipeGuard, ARefusedOperatorTypingANonNumberHearsOfThePrivilege)
{
    control->setPrivilege(2);
    control->setAccessPrivilege(3);
    current(0, 2);
    // A non-number typed into Qty gets the privilege message instead of a type error.
    EXPECT_FALSE(edit(QStringLiteral("many")));
    EXPECT_EQ(texts(), QStringList{"You don't have the Privilege to modify data."});
}

TEST_F(RecipeGuard, InvalidDataIsAlwaysShownAndLeavesEditCancelled)
{
    control->setPrivilege(1);
    control->setAccessPrivilege(2);
    // A refusal that the grid follows with no error of its own leaves the flag set.
    bool cancel = false;
    // The guard answers the insertion by setting the cancel flag.
    emit grid().beforeInsert(&cancel);
    EXPECT_TRUE(cancel);
    ASSERT_TRUE(control->EditCancelled());
    control->setPrivilege(2);   // the edit below passes the guard and fails the type check

    current(0, 2);
    grid().beginEdit();
    grid().editor()->setText(QStringLiteral("many"));
    EXPECT_FALSE(grid().commitEdit());
    grid().cancelEdit();
    ASSERT_GE(texts().size(), 2);
    // The type error is the second-to-last box; it is critical and does not carry the control's
    // title.
    EXPECT_EQ(texts()[texts().size() - 2], QStringLiteral("Invalid data"));
    EXPECT_EQ(boxes.shown()[boxes.shown().size() - 2].icon(), mb::Critical);
    EXPECT_NE(boxes.shown()[boxes.shown().size() - 2].title, QStringLiteral("Recipe Manager"));
    EXPECT_TRUE(control->EditCancelled());
}
