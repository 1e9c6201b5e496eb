// Recipe selection and the hand-over through Column001..Column1000.
#include "RecipeMngr.h"

#include "CommandButton.h"
#include "DataGrid.h"
#include "MessageBox.h"
#include "RptModule1.h"

#include <algorithm>

using namespace crt;

void RecipeMngr::setLockDownLoad(qint16 value)
{
    m_LockDownLoad = value;
    // Any nonzero value disables the Send button; only 0 enables it.
    cmdSelect->setEnabled(value == 0);
    PropertyChanged(QStringLiteral("LockDownLoad"));
}

void RecipeMngr::setShowConfirmMsg(bool value)
{
    m_ShowConfirmMsg = value;
    PropertyChanged(QStringLiteral("ShowConfirmMsg"));
}

void RecipeMngr::setClick2SelectRecipe(bool value)
{
    m_Click2SelectRecipe = value;
    PropertyChanged(QStringLiteral("Click2SelectRecipe"));
}

// Index -1 means the grid's current selection. With no row selected, nothing is sent, and the
// message appears only if m_ShowErrorMsg is set. The confirmation defaults to No.
void RecipeMngr::SelectRecipe(qint16 index)
{
    const int selected = int(dbgRecipeTable->selectedRows().size());
    if (selected < 1 && index == -1) {
        if (m_ShowErrorMsg)
            RptModule1::ShowMessage(QStringLiteral("You have to select a record!"), mb::Information);
        return;
    }
    if (m_ShowConfirmMsg) {
        const int answer = RptModule1::ShowMessage(QStringLiteral("Are you sure to send the selected recipe ?"),
                                                   mb::YesNo | mb::Question | mb::DefaultButton2);
        if (answer == mb::No)
            return;
    }
    PassSelectedRecipe(index);
}

// An index other than -1 must lie in 0..visibleRows-1, or nothing happens; a valid index becomes
// the current and only selected row. The first min(cols, kColumnCount) column texts are then
// copied into m_RecipeValues and RecipeSelected (event 1) is raised.
void RecipeMngr::PassSelectedRecipe(qint16 index)
{
    const int rows = dbgRecipeTable->visibleRows();
    const int cols = qint16(dbgRecipeTable->columnCount());
    if (cols == 0 || rows == 0)
        return;
    if (index != -1) {
        if (index < 0 || index > rows - 1)
            return;
        dbgRecipeTable->setRow(index);
        dbgRecipeTable->clearSelectedRows();
        dbgRecipeTable->addSelectedRow(dbgRecipeTable->rowBookmark(index));
    }
    const int n = std::min(cols, kColumnCount);
    for (int i = 0; i < n; ++i)
        m_RecipeValues[size_t(i)] = dbgRecipeTable->columnText(i);
    raiseEvent(1);
}

// With an empty RecordSource1, a click neither selects a recipe nor raises Click.
void RecipeMngr::onGridClick()
{
    if (m_RecordSource1.isEmpty())
        return;
    if (m_Click2SelectRecipe)
        SelectRecipe(-1);
    raiseClick();
}
