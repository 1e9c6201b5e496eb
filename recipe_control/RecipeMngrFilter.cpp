// The filter builder of RecipeMngr: the current cell's column and text, a
// comparison picked in frmSeek, and the recordset's filter. Operator text
// only ever reaches the recordset's own filter, never SQL.
#include "RecipeMngr.h"

#include "CommandButton.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ModalForm.h"
#include "PictureBox.h"
#include "Recordset.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "SeekDialog.h"

using namespace crt;

namespace {

void throwIfError(const ado::Error& error)
{
    if (error)
        throw RuntimeError(error.number, error.description);
}

// No filter, and the rows fetched again; with edits pending the rows stay
// as they are, so that no unsaved edit is lost.
void removeFilter(ado::Recordset& rs)
{
    throwIfError(rs.setFilter(QString()));
    if (!rs.hasPendingChanges())
        throwIfError(rs.requery());
}

} // namespace

void RecipeMngr::cmdFilter_Click()
{
    ado::Recordset* rs = Adodc1->recordset();
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    try {
        if (!rs || !rs->isOpen())
            throw RuntimeError(ado::err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
        if (rs->recordCount() == 0) {
            removeFilter(*rs);
            picFilterON->hide();
            cmdFilter->setFocus();
            return;
        }
        const QString cellText = dbgRecipeTable->text();
        if (!cellText.isEmpty())
            shared.SeekValue = cellText;
        {
            frmSeek form(this);
            showModal(form);
        }
        if (shared.SeekResult == 1 && !shared.SeekValue.isEmpty()) {
            const int col = std::max(dbgRecipeTable->col(), 0);
            const QString field = dbgRecipeTable->columnDataField(col);
            const int index = rs->fieldIndex(field);
            if (index < 0)
                throw RuntimeError(ado::err::ItemNotFound,
                                   QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                  "requested name or ordinal."));
            QString delimiter;
            RptModule1::GetFieldTypeName(qint16(rs->field(index).type), delimiter);
            throwIfError(rs->setFilter(u'[' + field + QStringLiteral("] ") + shared.SeekOperator + u' ' + delimiter
                                       + shared.SeekValue + delimiter));
        } else if (shared.SeekResult == 1 || shared.SeekResult == 2) {
            removeFilter(*rs);
        }
        picFilterON->setVisible(!rs->filter().isEmpty());
        cmdFilter->setFocus();
    } catch (const RuntimeError& error) {
        RptModule1::ReportError(m_ShowErrorMsg, {error.number(), error.description()});
        if (rs) {
            rs->setFilter(QString());
            picFilterON->hide();
        }
    }
}

void RecipeMngr::picFilterON_Click()
{
    cmdFilter_Click();
}

void RecipeMngr::followFilter()
{
    const ado::Recordset* rs = Adodc1->recordset();
    picFilterON->setVisible(rs && rs->isOpen() && !rs->filter().isEmpty());
}
