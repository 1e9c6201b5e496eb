#pragma once
// Routines shared by every RecipeMngr (plain functions, no state of their
// own) and the per-thread variables that the controls, the seek dialog and
// the settings dialog of one thread share.

#include "AdoError.h"

#include <QString>

namespace ado {
class DataControl;
}


namespace RptModule1 {

// Title of the control's message boxes.
inline const QString kTitle = QStringLiteral("Recipe Manager");

// Every message box of the control goes through here, so that no text shows
// a password of a connection string.
int ShowMessage(const QString& prompt, int buttons, const QString& title = kTitle);

// Shows "(" number ") " description, critical, when showFlag is set; the
// error counts as cleared afterwards in every case.
void ReportError(bool showFlag, const ado::Error& error);

// The name of an ADO data type ("adVarChar"; "" for a type it does not
// name); sets delimiter to "'" for text and "#" for date types and leaves it
// as it was for every other type.
QString GetFieldTypeName(qint16 type, QString& delimiter);

QString QuoteTableName(qint32 commandType, const QString& text);
void CloseRecordset(ado::DataControl& dataControl);
void GetSupportFlags(ado::DataControl& dataControl, bool& addNew, bool& canDelete, bool& update,
                     bool& updateBatch);
// Refreshes the data control; the error, if any, stays with the caller.
ado::Error RefreshDataControl(ado::DataControl& dataControl);
QString BuildStoredProcSource(const QString& procName, const QString& argsText);
QString TextBefore(const QString& separator, const QString& text, bool includeSeparator);
QString LeftText(const QString& text, qint32 count);
// "Version: " major "." minor "." revision, plain digits; without arguments
// the library's own version.
QString GetVersionText();
QString GetVersionText(int major, int minor, int revision);

// Shared by all instances on one thread; not persisted.
struct ThreadVariables {
    QString SeekValue;
    QString SeekOperator;
    qint32 SeekResult = 0;
    qint16 PrintOrientation = 0;
    qint16 ShowPageNumber = 0;
    qint16 RepeatHeader = 0;
    qint16 AutoRefreshOn = 0;
    qint16 AutoRefreshSeconds = 0;
};
ThreadVariables& threadVariables();

} // namespace RptModule1
