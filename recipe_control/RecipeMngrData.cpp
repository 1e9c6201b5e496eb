// Record source and data commands of RecipeMngr.
#include "RecipeMngr.h"

#include "CommandButton.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "MessageBox.h"
#include "PictureBox.h"
#include "RptModule1.h"
#include "RuntimeError.h"

using namespace crt;

namespace {

// Reading a closed recordset is an error for the caller, as the data layer
// gives it.
[[noreturn]] void throwClosed()
{
    // This is the same number and text that dbgRecipeTable_HeadClick and cmdFilter_Click use for a
    // closed recordset.
    throw RuntimeError(ado::err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

// Pending edits dropped by reading the source again.
ado::Error pendingEditsDropped()
{
    return {ado::err::Cancelled,
            QStringLiteral("The record source was opened again: the pending changes were not saved.")};
}

} // namespace

// The type goes to Adodc1 at once, but nothing is reopened; the next OpenRecordSource uses it.
void RecipeMngr::setCommandType(qint32 type)
{
    m_CommandType = type;
    Adodc1->setCommandType(type);
    PropertyChanged(QStringLiteral("CommandType"));
}

// This is only stored; it takes effect at the next OpenRecordSource.
void RecipeMngr::setDBConString1(const QString& text)
{
    m_DBConString1 = text;
    PropertyChanged(QStringLiteral("DBConString1"));
}

void RecipeMngr::setDBProvider(const QString& text)
{
    m_DBProvider = text;
    PropertyChanged(QStringLiteral("DBProvider"));
}

// This always reopens the source. Pending edits are reported first, because the reopen replaces
// the recordset that holds them.
void RecipeMngr::setRecordSource1(const QString& text)
{
    m_RecordSource1 = text;
    if (hasPendingEdits())
        RptModule1::ReportError(m_ShowErrorMsg, pendingEditsDropped());
    OpenRecordSource();
    PropertyChanged(QStringLiteral("RecordSource1"));
}

void RecipeMngr::setStoredProcName(const QString& text)
{
    m_StoredProcName = text;
    PropertyChanged(QStringLiteral("StoredProcName"));
}

void RecipeMngr::setStoredProcArgs(const QString& text)
{
    m_StoredProcArgs = text;
    PropertyChanged(QStringLiteral("StoredProcArgs"));
}

void RecipeMngr::setShowErrorMsg(bool value)
{
    m_ShowErrorMsg = value;
    PropertyChanged(QStringLiteral("ShowErrorMsg"));
}

// No recordset gives -1, and a recordset that exists but is closed throws. RecordCount follows the
// same rule.
qint32 RecipeMngr::ColumnCount() const
{
    const ado::Recordset* rs = Adodc1->recordset();
    if (!rs)
        return -1;
    if (!rs->isOpen())
        throwClosed();
    return rs->fieldCount();
}

qint32 RecipeMngr::RecordCount() const
{
    const ado::Recordset* rs = Adodc1->recordset();
    if (!rs)
        return -1;
    if (!rs->isOpen())
        throwClosed();
    return rs->recordCount();
}

// Unlike ColumnCount, a closed recordset gives 0 instead of a throw.
qint16 RecipeMngr::DataEditMode() const
{
    const ado::Recordset* rs = Adodc1->recordset();
    if (!rs)
        return -1;
    return rs->isOpen() ? qint16(rs->editMode()) : 0;
}

// Matching ignores case and surrounding spaces, so " updatebatch " reads the UpdateBatch flag. Any
// other word gives false. The flags come from GetSupportFlags after a successful open.
bool RecipeMngr::Supports(const QString& supportCons) const
{
    const QString word = supportCons.trimmed().toUpper();
    if (word == QLatin1String("ADDNEW"))
        return m_CanAddNew;
    if (word == QLatin1String("DELETE"))
        return m_CanDelete;
    if (word == QLatin1String("UPDATE"))
        return m_CanUpdate;
    if (word == QLatin1String("UPDATEBATCH"))
        return m_CanUpdateBatch;
    return false;
}

void RecipeMngr::OpenRecordSource()
{
    // A source is configured when there is a connection string and either a record source, or a
    // procedure name with the stored-procedure command type. Example: with only StoredProcName set
    // and another command type, the recordset is closed.
    const bool configured =
        (!m_RecordSource1.isEmpty() || (!m_StoredProcName.isEmpty() && m_CommandType == ado::CmdStoredProc))
        && !m_DBConString1.isEmpty();
    if (!configured) {
        RptModule1::CloseRecordset(*Adodc1);
        SetDataChanged(hasPendingEdits());
        return;
    }
    Adodc1->setConnectionString(m_DBConString1);
    Adodc1->setCommandType(m_CommandType);
    Adodc1->setRecordSource(m_CommandType == ado::CmdStoredProc
                                ? RptModule1::BuildStoredProcSource(m_StoredProcName, m_StoredProcArgs)
                                : RptModule1::QuoteTableName(Adodc1->commandType(), m_RecordSource1));
    const ado::Error error = RptModule1::RefreshDataControl(*Adodc1);
    // Whatever was pending went with the old recordset: the Update button
    // says what is pending now.
    SetDataChanged(hasPendingEdits());
    // On success the menu bar is enabled and the support flags are read again. On failure the grid
    // is bound to Adodc1 anew before the error is reported.
    if (!error) {
        picMenuBar->setEnabled(true);
        RptModule1::GetSupportFlags(*Adodc1, m_CanAddNew, m_CanDelete, m_CanUpdate, m_CanUpdateBatch);
        return;
    }
    BindDataGrid();
    RptModule1::ReportError(m_ShowErrorMsg, error);
}

bool RecipeMngr::hasPendingEdits() const
{
    const ado::Recordset* rs = Adodc1->recordset();
    return rs && rs->isOpen() && rs->hasPendingChanges();
}

void RecipeMngr::BindDataGrid()
{
    dbgRecipeTable->setDataSource(nullptr);
    dbgRecipeTable->setDataSource(Adodc1);
}

// This keeps m_DataChanged and the enabled state of cmdUpdate equal.
void RecipeMngr::SetDataChanged(bool value)
{
    m_DataChanged = value;
    if (cmdUpdate->isEnabled() != value)
        cmdUpdate->setEnabled(value);
}

void RecipeMngr::Refresh()
{
    // A stored procedure is run again through a full reopen, not a requery.
    if (m_CommandType == ado::CmdStoredProc) {
        OpenRecordSource();
        return;
    }
    if (ado::Recordset* rs = Adodc1->recordset()) {
        // Edits wait through a refresh, unless a write of them was refused
        // for a row another client changed: then the source is read again
        // and they go, as a reopen drops them.
        const bool drop = rs->writeRefused() && rs->hasPendingChanges();
        if (!rs->requery(drop) && drop) {
            SetDataChanged(hasPendingEdits());
            RptModule1::ReportError(m_ShowErrorMsg, pendingEditsDropped());
        }
    }
    dbgRecipeTable->refresh();
}

// Nothing happens unless edits are pending. A source without Update support shows a message only
// when ShowErrorMsg is set.
void RecipeMngr::Update()
{
    if (!m_DataChanged)
        return;
    if (!m_CanUpdate) {
        if (m_ShowErrorMsg)
            RptModule1::ShowMessage(QStringLiteral("This recordset doesn't support <Update>!"), mb::Information);
        return;
    }
    ado::Recordset* rs = Adodc1->recordset();
    const ado::Error error = rs ? rs->update() : ado::Error{ado::err::ObjectClosed, QString()};
    if (error) {
        // Changes are still pending: the button stays enabled, so a failed
        // save never looks like a saved one.
        RptModule1::ReportError(m_ShowErrorMsg, error);
        SetDataChanged(true);
        return;
    }
    // rs is non-null here, since a null recordset produced an error above; the button reflects
    // whatever is still pending.
    SetDataChanged(rs->hasPendingChanges());
}

void RecipeMngr::UpdateBatch()
{
    if (!m_DataChanged)
        return;
    if (!m_CanUpdateBatch) {
        if (m_ShowErrorMsg)
            RptModule1::ShowMessage(QStringLiteral("This recordset doesn't support <UpdateBatch>!\nTry <Update>!"),
                                    mb::Information);
        return;
    }
    ado::Recordset* rs = Adodc1->recordset();
    const ado::Error error = rs ? rs->updateBatch() : ado::Error{ado::err::ObjectClosed, QString()};
    if (error) {
        RptModule1::ReportError(m_ShowErrorMsg, error);
        SetDataChanged(true);
        return;
    }
    // After a successful batch save, Refresh reads the rows back, so the grid shows what was
    // stored.
    SetDataChanged(false);
    Refresh();
}
