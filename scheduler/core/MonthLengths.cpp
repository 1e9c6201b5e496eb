/*
 * Gregorian leap-year test and month lengths, with February taking 29 days in leap years.
 */
#include "MonthLengths.h"

bool LeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthDayCount(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // For example, 1900 gives 28 and 2000 gives 29.
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}
