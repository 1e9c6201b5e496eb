#pragma once
// Day types and the files that hold them in the scheduler folder (SchedulerDir):
// the day list jour.lst (names of the day types) and the month definitions
// <YYYY>_<M>.def (the day type of every date of a month). DayTypeNames is set
// by LoadDayList (the main window when a project opens, the calendar editor)
// and by the calendar editor's edits; read by the main window's day list, the
// calendar editor and the tag usage graph. Main thread only.

#include "MonthLengths.h"   // LeapYear, MonthDayCount
#include "ScheduleFiles.h"

#include <QString>

#include <array>
#include <optional>

// [1] the normal day's name, [2..20] the special day types' names; an empty
// name, or one starting with "#", is a type not in use. [0] is not used.
extern std::array<QString, 21> DayTypeNames;

// DayTypeNames from jour.lst in the scheduler folder: [1] the text of
// FRM_CALENDAR_DAYTYPE, [2..20] lines 1..19 of the file, empty without it.
void LoadDayList();
// DayTypeNames[1..20] cut to their length and logged, [2..20] written to
// jour.lst and copied to the standby folder; false when it was not written.
bool writeDayList();
// The day type set back to 1 in every month definition of the scheduler folder
// that holds it, each change logged. False when a file could not be read or
// rewritten: the files after it are left as they were.
bool resetDayTypeInMonths(int dayType);

using MonthDayTypes = std::array<int, ScheduleFiles::MonthDefinitionDays>;
// The day types of dates 1..31 of a month; nothing when its file is missing.
std::optional<MonthDayTypes> readMonthDefinition(int year, int month);
// Logs, writes and copies to the standby folder a month's definition; false
// when it was not written.
bool writeMonthDefinition(int year, int month, const MonthDayTypes& dayTypes);

// DAY_SUNDAY .. DAY_SATURDAY for 1..7, else empty; a name shorter than 3
// characters gets three blanks appended.
void WeekdayName(int number, QString& name);
// 1 Sunday .. 7 Saturday.
int WeekdayOf(int year, int month, int day);
