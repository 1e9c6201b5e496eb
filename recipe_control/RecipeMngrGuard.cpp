// Privilege guard on edits, additions and deletions in the grid.
#include "RecipeMngr.h"

#include "DataGrid.h"
#include "MessageBox.h"
#include "RptModule1.h"

#include <QTableView>

using namespace crt;

namespace {
// Key code that onGridKeyDown reacts to; for any other key the saved cell text and position stay
// as they were.
constexpr int kDeleteKey = 46;
constexpr int kInvalidData = 7007;
} // namespace

void RecipeMngr::setPrivilege(qint16 value)
{
    m_Privilege = value;
    PropertyChanged(QStringLiteral("Privilege"));
}

void RecipeMngr::setAccessPrivilege(qint16 value)
{
    m_AccessPrivilege = value;
    PropertyChanged(QStringLiteral("AccessPrivilege"));
}

// Saves the current cell's text, row and column when the key equals kDeleteKey.
// onGridBeforeColUpdate can then put that text back if the write is refused. The second argument
// is ignored.
void RecipeMngr::onGridKeyDown(int keyCode, int)
{
    if (keyCode != kDeleteKey)
        return;
    m_SavedCellText = dbgRecipeTable->text();
    const QModelIndex current = dbgRecipeTable->view()->currentIndex();
    m_savedCellRow = current.row();
    m_savedCellCol = current.column();
}

// Runs before a column value is written. When refused() holds, it restores the saved text if the
// cell being written is the saved one, warns the user and cancels the write. It also sets
// m_EditCancelled so that the next onGridError call clears it.
void RecipeMngr::onGridBeforeColUpdate(int, const QVariant&, bool* cancel)
{
    if (!refused())
        return;
    // The saved text goes back only into the cell it was saved from; the cell
    // being written, not the current one, which a mouse click has moved on.
    const QModelIndex written = dbgRecipeTable->editIndex();
    // Empty saved text means nothing was saved or it was already put back. Clearing it after use
    // stops a later refusal on the same cell from restoring stale text.
    if (!m_SavedCellText.isEmpty() && written.row() == m_savedCellRow && written.column() == m_savedCellCol) {
        dbgRecipeTable->setText(m_SavedCellText);
        m_SavedCellText.clear();
    }
    RptModule1::ShowMessage(QStringLiteral("You don't have the Privilege to modify data."), mb::Exclamation);
    *cancel = true;
    m_EditCancelled = true;
}

// A refused change neither marks the data changed nor raises the Change event.
void RecipeMngr::onGridChange()
{
    if (refused())
        return;
    SetDataChanged(true);
    raiseChange();
}

// Marks the data changed with no privilege check and without raising Change.
void RecipeMngr::onGridRowWritten()
{
    SetDataChanged(true);
}

// Checks run in order: privilege refusal, then a Yes/No confirmation when m_CanDelete is set. When
// delete is unsupported, only an optional message is shown and cancel is left untouched.
void RecipeMngr::onGridBeforeDelete(bool* cancel)
{
    // The privilege decides first, whatever the recordset supports.
    if (refused()) {
        RptModule1::ShowMessage(QStringLiteral("You don't have the Privilege to delete a record."), mb::Exclamation);
        *cancel = true;
        m_EditCancelled = true;
        return;
    }
    if (m_CanDelete) {
        const int answer = RptModule1::ShowMessage(QStringLiteral("Are you sure that you want to delete this record?"),
                                                   mb::YesNo | mb::DefaultButton2);
        if (answer == mb::No) {
            *cancel = true;
            m_EditCancelled = true;
        }
        return;
    }
    if (m_ShowErrorMsg)
        RptModule1::ShowMessage(QStringLiteral("This recordset doesn't support <Delete>!"), mb::Information);
}

void RecipeMngr::onGridBeforeInsert(bool* cancel)
{
    if (refused()) {
        RptModule1::ShowMessage(QStringLiteral("You don't have the Privilege to add a new record."), mb::Exclamation);
        *cancel = true;
        m_EditCancelled = true;
        return;
    }
    // Insertion is not cancelled when AddNew is unsupported; the message is only informational and
    // depends on m_ShowErrorMsg.
    if (!m_CanAddNew && m_ShowErrorMsg)
        RptModule1::ShowMessage(QStringLiteral("This recordset doesn't support <AddNew>!"), mb::Information);
}

// A kInvalidData error shows a critical box with an empty title and leaves response unchanged.
// Otherwise, a pending cancel from this guard is consumed once: the flag is reset and response set
// to 0.
void RecipeMngr::onGridError(int dataError, int* response)
{
    if (dataError == kInvalidData) {
        RptModule1::ShowMessage(QStringLiteral("Invalid data"), mb::Critical, QString());
        return;
    }
    if (m_EditCancelled) {
        m_EditCancelled = false;
        *response = 0;
    }
}
