#pragma once
// Line layouts of the schedule files in the scheduler folder, and of the daily
// log line: pure functions from decoded lines to plain values and back.
//
// Readers take the lines of a file as winfs reads them (CR LF or LF, decoded from
// Windows-1252) and never fail: odd lines give the values the editors would show
// for them. Writers give the lines to write; winfs adds the CR LF and encodes.
// Opening files, logging and the standby copy are the callers' business.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

enum ProgramKind { pkVal = 0, pkVarExpr = 1, pkSeq = 2 };
enum OperandKind { okValueValue = 1, okTagTag = 2, okTagValue = 3 };

// The text without any "%" or "$", the kind marks of a program's first line.
QString StripKindMarks(const QString& text);

// A program as its file holds it. Row r (1..199) of the editor's grid is
// rows[r - 1]; its cells are the grid's columns: tag, value (pkVal); tag,
// operand kind code, operand 1, operator, operand 2 (pkVarExpr); program title,
// program file (pkSeq). kind is -1 while no kind is chosen.
struct ProgramFile {
    int kind = pkVal;
    QString title;
    QList<QStringList> rows;
};

// `TaskEntry`: one line of a task file.
struct TaskEntry {
    QString time;      // "HH:MM" when well formed
    QString fileName;  // program file name, without folder
};

// `OverrideEntry`: a tag (OverridesVar.lst) or a program title (OverridesSeq.lst),
// a date in the short date format and a time "HH:MM:SS", all kept as text.
struct OverrideEntry {
    QString name;
    QString date;
    QString time;
};

// `ProgramListEntry`: a line of KalvoPrg.lst and an entry of the main window's
// program list.
struct ProgramListEntry {
    QString FileName;
    QString Title;
};

namespace ScheduleFiles {

inline constexpr int ProgramRowCount = 199;
inline constexpr int DayListLineCount = 19;   // day types 2..20
inline constexpr int DayTypeNameLength = 28;
inline constexpr int MonthDefinitionDays = 31;
inline constexpr int OverrideRowCount = 200;

inline const QString DayListFileName = QStringLiteral("jour.lst");
inline const QString OverridesVarFileName = QStringLiteral("OverridesVar.lst");
inline const QString OverridesSeqFileName = QStringLiteral("OverridesSeq.lst");
inline const QString ProgramListFileName = QStringLiteral("KalvoPrg.lst");

// --- program file ----------------------------------------------------------
// The kind marker ("", "%%", "$$") and the title; a one-character line gets a
// "~" so that every title line has at least two characters. Empty for kind -1.
QString programTitleLine(int kind, const QString& title);
// The kind a title line gives: "%%" or "$$" at its start, else pkVal; a line of
// fewer than 2 characters leaves `current` unchanged.
int programKindOf(const QString& titleLine, int current);
// The line of one grid row, or an empty text when the row is not written (tag
// of fewer than 2 characters; program title of fewer than 3).
QString programRowLine(int kind, const QStringList& cells);
// Title line, then the written rows in grid order.
QStringList programFileLines(const ProgramFile& program);
// Line 1 gives the kind (see programKindOf) and, without its kind marks, the
// title; line n goes to grid row n - 1, so an empty line is an empty row. Rows
// past 199 are dropped: the editor neither shows nor saves them.
ProgramFile parseProgramFile(const QStringList& lines, int currentKind);

// --- task files --------------------------------------------------------------
QString weekdayTaskFileName(int weekday);     // 1 = Sunday .. 7: "<n>Normal.Tsk"
QString specialTaskFileName(int dayType);     // 2..20: "<n>Special.Tsk"
TaskEntry parseTaskLine(const QString& line); // split at the last TAB
QString taskLine(const TaskEntry& task);
// Two digits 00..23, ":", two digits 00..59.
bool isTaskTime(const QString& time);
// A program file name that stays inside the scheduler folder: a name Windows
// accepts (so without "\", "/" or ":") and without "..".
bool isPlainProgramFileName(const QString& fileName);

// --- day list (jour.lst) -----------------------------------------------------
// Names of day types 2..20: line k names type k + 1; missing lines are empty
// names and further lines are ignored.
QStringList parseDayList(const QStringList& lines);
// Exactly 19 lines, names cut to 28 characters.
QStringList dayListLines(const QStringList& specialNames);

// --- month definition (<YYYY>_<M>.def) ---------------------------------------
QString monthDefinitionFileName(int year, int month);
// Day types of days 1..31 (index 0 = day 1): 1 unless a line gives another
// value, read as StrToIntZero reads it; lines past 31 are ignored.
std::array<int, MonthDefinitionDays> parseMonthDefinition(const QStringList& lines);
// One line per day (dayCount of them, MonthDayCount of the month), in plain decimal.
QStringList monthDefinitionLines(const std::array<int, MonthDefinitionDays>& dayTypes,
                                 int dayCount);

// --- override lists ----------------------------------------------------------
// Line i to row i (at most 200 rows); fields 1..3 at TAB, missing ones empty.
QList<OverrideEntry> parseOverrideList(const QStringList& lines);
// Rows with a name, in row order, at most the first 200 rows.
QStringList overrideListLines(const QList<OverrideEntry>& rows);
QString overrideLine(const OverrideEntry& entry);

// --- program list (KalvoPrg.lst) ---------------------------------------------
// By title, comparing the Windows-1252 bytes with ASCII letters folded to upper
// case (accented letters keep their byte order).
void sortProgramList(QList<ProgramListEntry>& list);
QStringList programListLines(const QList<ProgramListEntry>& list);

// --- daily log -----------------------------------------------------------------
QString logFileName(const QDate& date);                            // "3_7_2026_KalvoLog.txt"
QString logLine(const QDateTime& moment, const QString& message);  // "03/07/2026 09:05:07: ..."

} // namespace ScheduleFiles
