#pragma once
// Month lengths of the Gregorian calendar, shared by the calendar grid and the
// calendar editor's files. No widgets.

bool LeapYear(int year);                  // divisible by 4 and (not by 100, or by 400)
int MonthDayCount(int year, int month);   // 28..31; 0 for a month outside 1..12
