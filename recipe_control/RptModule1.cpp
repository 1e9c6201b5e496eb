#include "RptModule1.h"

#include "ConnectionString.h"
#include "DataControl.h"
#include "MessageBox.h"

namespace RptModule1 {

int ShowMessage(const QString& prompt, int buttons, const QString& title)
{
    return crt::MsgBox(ado::maskPasswords(prompt), buttons, title);
}

void ReportError(bool showFlag, const ado::Error& error)
{
    if (showFlag)
        ShowMessage(QStringLiteral("(%1) %2").arg(error.number).arg(error.description), crt::mb::Critical);
}

QString QuoteTableName(qint32 commandType, const QString& text)
{
    return commandType == ado::CmdTable ? u'[' + text + u']' : text;
}

void CloseRecordset(ado::DataControl& dataControl)
{
    if (ado::Recordset* rs = dataControl.recordset(); rs && rs->isOpen())
        rs->close();
}

void GetSupportFlags(ado::DataControl& dataControl, bool& addNew, bool& canDelete, bool& update,
                     bool& updateBatch)
{
    const ado::Recordset* rs = dataControl.recordset();
    addNew = rs->supports(ado::cursor::AddNew);
    canDelete = rs->supports(ado::cursor::Delete);
    update = rs->supports(ado::cursor::Update);
    updateBatch = rs->supports(ado::cursor::UpdateBatch);
}

ado::Error RefreshDataControl(ado::DataControl& dataControl)
{
    return dataControl.refresh();
}

QString BuildStoredProcSource(const QString& procName, const QString& argsText)
{
    return u'[' + TextBefore(QStringLiteral(";"), procName, false) + u']' + argsText;
}

QString TextBefore(const QString& separator, const QString& text, bool includeSeparator)
{
    const qsizetype found = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (found < 0)
        return text;
    const qsizetype p = found + 1;   // position of the separator, counting from 1
    return includeSeparator ? text.left(p) : text.left(p - separator.size());
}

QString LeftText(const QString& text, qint32 count)
{
    return count < 0 ? QString() : text.left(count);
}

ThreadVariables& threadVariables()
{
    thread_local ThreadVariables variables;
    return variables;
}

} // namespace RptModule1
