// Settings dialog and automatic refresh of RecipeMngr.
#include "RecipeMngr.h"

#include "ComboBox.h"
#include "DataGrid.h"
#include "ModalForm.h"
#include "RptModule1.h"
#include "RuntimeError.h"
#include "SettingsDialog.h"
#include "Timer.h"

using namespace crt;

// Fills the column list as "Column i (data field)" with i from 0, selects the first entry and
// shows the form modally. Afterwards, Timer1 takes the thread-shared auto-refresh settings,
// whatever the dialog did. For example, AutoRefreshSeconds 30 gives an interval of 30000 ms.
void RecipeMngr::cmdSettings_Click()
{
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    try {
        frmSettings form(this);
        for (int i = 0; i < dbgRecipeTable->columnCount(); ++i)
            form.cboColumnList->addItem(QStringLiteral("Column %1 (%2)").arg(i).arg(dbgRecipeTable->columnDataField(i)));
        if (form.cboColumnList->listCount() > 0)
            form.cboColumnList->setListIndex(0);
        form.GetDataGrid(dbgRecipeTable);
        showModal(form);
        form.close();   // unloads it when a handler answered instead of the user
        Timer1->setEnabled(shared.AutoRefreshOn != 0);
        Timer1->setInterval(qint32(shared.AutoRefreshSeconds) * 1000);
    } catch (const RuntimeError& error) {
        RptModule1::ReportError(m_ShowErrorMsg, {error.number(), error.description()});
    }
}

// Each timer tick refreshes the data.
void RecipeMngr::Timer1_Timer()
{
    Refresh();
}
