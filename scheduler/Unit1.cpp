/*
 * Fills the day-type name table from the day list file, gives the leap-year and month-length rules
 * the calendar uses, and defines the calendar form pointer.
 */
#include "Unit1.h"

#include "Main1.h"
#include "ScheduleFiles.h"
#include "localise.h"

#include <winfs.h>

std::array<QString, 21> DayTypeNames;

void LoadDayList()
{
    DayTypeNames.fill(QString());
    DayTypeNames[1] = FRM_CALENDAR_DAYTYPE;
    const winfs::TextLines file = winfs::readTextLines(SchedulerDir + ScheduleFiles::DayListFileName);
    if (file.status != winfs::ReadStatus::Ok)
        return;
    const QStringList names = ScheduleFiles::parseDayList(file.lines);
    // Name k of the parsed list lands at index k + 2, so the file's first name becomes day type 2.
    for (int k = 0; k < names.size(); ++k)
        DayTypeNames[k + 2] = names[k];
}

bool LeapYear(int year)
{
    // The Gregorian rule: 1900 is not a leap year, while 2000 and 2024 are.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthDayCount(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // For example, February 2024 gives 29 and February 2023 gives 28.
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

TCalenderForm* CalenderForm = nullptr;

TCalenderForm::TCalenderForm()
{
    setObjectName(QStringLiteral("CalenderForm"));
    resize(560, 420);
}
