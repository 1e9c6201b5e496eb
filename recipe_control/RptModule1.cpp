/*
 * Helpers shared by the recipe controls: message boxes with passwords masked, error reporting,
 * mapping ADO type codes to names and SQL delimiters, and string helpers for command text. It also
 * holds recordset support queries, version text, and the per-thread variable block. Apart from the
 * static type table and the thread_local variables, the functions keep no state, so callers may
 * use them in any order.
 */
#include "RptModule1.h"

#include "ConnectionString.h"
#include "DataControl.h"
#include "MessageBox.h"

namespace RptModule1 {

int ShowMessage(const QString& prompt, int buttons, const QString& title)
{
    // The prompt is masked before display; the title is passed through as given.
    return crt::MsgBox(ado::maskPasswords(prompt), buttons, title);
}

void ReportError(bool showFlag, const ado::Error& error)
{
    if (showFlag)
        ShowMessage(QStringLiteral("(%1) %2").arg(error.number).arg(error.description), crt::mb::Critical);
}

// Searches the table linearly. The delimiter is written only for text and date types. For example,
// 200 gives "adVarChar" with delimiter "'", and 3 gives "adInteger" with delimiter unchanged. An
// unlisted code returns an empty string and leaves the delimiter alone.
QString GetFieldTypeName(qint16 type, QString& delimiter)
{
    struct TypeName {
        qint16 type;
        const char* name;
        char delimiter;
    };
    static const TypeName names[] = {
        {0, "adEmpty", 0},        {2, "adSmallInt", 0},      {3, "adInteger", 0},
        {4, "adSingle", 0},       {5, "adDouble", 0},        {6, "adCurrency", 0},
        {7, "adDate", '#'},       {8, "adBSTR", '\''},       {9, "adIDispatch", 0},
        {10, "adError", 0},       {11, "adBoolean", 0},      {12, "adVariant", 0},
        {13, "adIUnknown", 0},    {14, "adDecimal", 0},      {16, "adTinyInt", 0},
        {17, "adUnsignedTinyInt", 0}, {18, "adUnsignedSmallInt", 0}, {19, "adUnsignedInt", 0},
        {20, "adBigInt", 0},      {21, "adUnsignedBigInt", 0}, {64, "adFileTime", 0},
        {72, "adGUID", 0},        {128, "adBinary", 0},      {129, "adChar", '\''},
        {130, "adWChar", '\''},   {131, "adNumeric", 0},     {132, "adUserDefined", 0},
        {133, "adDBDate", '#'},   {134, "adDBTime", '#'},    {135, "adDBTimeStamp", '#'},
        {136, "adChapter", 0},    {138, "adPropVariant", 0}, {139, "adVarNumeric", 0},
        {200, "adVarChar", '\''}, {201, "adLongVarChar", '\''}, {202, "adVarWChar", '\''},
        {203, "adLongVarWChar", '\''}, {204, "adVarBinary", 0}, {205, "adLongVarBinary", 0},
    };
    for (const TypeName& n : names) {
        if (n.type != type)
            continue;
        if (n.delimiter)
            delimiter = QChar(n.delimiter);
        return QString::fromLatin1(n.name);
    }
    return QString();
}

QString QuoteTableName(qint32 commandType, const QString& text)
{
    // Only the table command type is bracketed: "Recipes" becomes "[Recipes]", and any other type
    // returns the text as is.
    return commandType == ado::CmdTable ? u'[' + text + u']' : text;
}

void CloseRecordset(ado::DataControl& dataControl)
{
    // Closes the recordset only when it exists and is open, so calling it twice is harmless.
    if (ado::Recordset* rs = dataControl.recordset(); rs && rs->isOpen())
        rs->close();
}

void GetSupportFlags(ado::DataControl& dataControl, bool& addNew, bool& canDelete, bool& update,
                     bool& updateBatch)
{
    // The recordset is dereferenced without a check, so the data control must already have one.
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
    // The procedure name is cut at its first ";", bracketed, and followed by argsText. For
    // example, "Proc;1" with " 5" gives "[Proc] 5".
    return u'[' + TextBefore(QStringLiteral(";"), procName, false) + u']' + argsText;
}

QString TextBefore(const QString& separator, const QString& text, bool includeSeparator)
{
    // The search ignores case; when the separator is absent, the whole text comes back.
    const qsizetype found = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (found < 0)
        return text;
    const qsizetype p = found + 1;   // position of the separator, counting from 1
    // With separator ";" and text "ab;cd", found is 2 and p is 3. Including the separator returns
    // "ab;"; excluding it returns "ab".
    return includeSeparator ? text.left(p) : text.left(p - separator.size());
}

QString LeftText(const QString& text, qint32 count)
{
    // A negative count returns an empty string instead of going to left().
    return count < 0 ? QString() : text.left(count);
}

QString GetVersionText()
{
    return GetVersionText(MIXORA_VERSION_MAJOR, MIXORA_VERSION_MINOR, MIXORA_VERSION_PATCH);
}

QString GetVersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version: %1.%2.%3").arg(major).arg(minor).arg(revision);
}

ThreadVariables& threadVariables()
{
    // thread_local gives each thread its own block, default-initialised on its first use there.
    thread_local ThreadVariables variables;
    return variables;
}

} // namespace RptModule1
