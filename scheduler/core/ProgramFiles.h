#pragma once
// Program files in the scheduler folder (SchedulerDir) as the program editor
// writes them: free file names for new programs, typed titles, the operand
// kinds of expression rows as the grid shows them, the logged write, and the
// purge of tasks whose program is gone. Main thread only.

#include <QString>
#include <QStringList>

// A free file name for a new program and the suffix its title takes when the
// title is taken.
struct ProgramFileName {
    QString suffix;
    QString fileName;
};
ProgramFileName MakeProgramFileName(const QString& title);
QString RemoveSpaces(const QString& text);
// A typed program title: no blanks or unwritable characters (TAB, CR, LF, none
// outside Windows-1252), and no "%" or "$" in front
// (those would turn it into another kind's title line).
QString CleanTypedTitle(const QString& text);
QString OperandKindText(const QString& code);
int OperandKindCode(const QString& text);
// Writes a program file, logs firstWords and its first line and then each
// further line after three blanks, and copies it to the standby folder; false
// when it could not be written (nothing logged or copied).
bool writeProgramFile(const QString& fileName, const QStringList& lines, const QString& firstWords);
// Removes from every task file the tasks whose program file is missing (each
// removal logged), then loads the selected day into TaskGridRows and
// DayEditorRows again.
void PurgeMissingProgramTasks();
