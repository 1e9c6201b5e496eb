/*
 * Keeps the day type names in a fixed table indexed by type number, and moves them and the day
 * types of each month between memory and the scheduler folder's files through readScheduleFile and
 * writeScheduleFile. Each save is logged, and after a successful write the file is copied to the
 * standby folder with copyToStandby; a failed write returns false before any copy.
 * resetDayTypeInMonths sweeps every month file for one type number.
 */
#include "DayTypes.h"

#include "DailyLog.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "OpenProject.h"
#include "RunState.h"
#include "ScheduleFolder.h"

#include <winfs.h>

#include <QDate>

std::array<QString, 21> DayTypeNames;

void LoadDayList()
{
    // Cleared first, so names from a project opened earlier do not outlast a shorter or missing
    // jour.lst; [1] gets its text even when the file is missing.
    DayTypeNames.fill(QString());
    DayTypeNames[1] = FRM_CALENDAR_DAYTYPE;
    const std::optional<QStringList> lines = readScheduleFile(ScheduleFiles::DayListFileName);
    if (!lines)
        return;
    const QStringList names = ScheduleFiles::parseDayList(*lines);
    // Name k of the file goes to slot k + 2: the first name read is type 2.
    for (int k = 0; k < names.size(); ++k)
        DayTypeNames[k + 2] = names[k];
}

bool writeDayList()
{
    WriteLog(QStringLiteral("Save day list:"));
    for (int k = 1; k <= 20; ++k) {
        // Cut in the table itself, so the names kept in memory are the ones saved; [1] is cut and
        // logged but not written.
        DayTypeNames[k] = DayTypeNames[k].left(ScheduleFiles::DayTypeNameLength);
        WriteLog(QStringLiteral("   ") + DayTypeNames[k]);
    }
    // Slots 2..20, the 19 special types, in type order.
    const QStringList special(DayTypeNames.begin() + 2, DayTypeNames.end());
    if (!writeScheduleFile(ScheduleFiles::DayListFileName, ScheduleFiles::dayListLines(special)))
        return false;
    copyToStandby(ScheduleFiles::DayListFileName);
    return true;
}

bool resetDayTypeInMonths(int dayType)
{
    // A file that cannot be read ends the sweep with false: earlier files are already rewritten,
    // later ones are untouched.
    for (const QString& fileName : winfs::listFiles(SchedulerDir, QStringLiteral("*.def"))) {
        const std::optional<QStringList> lines = readScheduleFile(fileName);
        if (!lines)
            return false;
        QStringList rewritten;
        rewritten.reserve(lines->size());
        bool changed = false;
        for (int i = 0; i < lines->size(); ++i) {
            qint32 value = StrToIntZero(lines->at(i));
            if (value == dayType) {
                WriteLog(QStringLiteral("deleting calendar entry: ") + fileName + QStringLiteral(" day: #")
                         + QString::number(i + 1) + QStringLiteral(" (special day:") + QString::number(dayType)
                         + QStringLiteral(" does not exist anymore)."));
                // Entries of the dropped type fall back to 1, the normal day.
                value = 1;
                changed = true;
            }
            // Every line is written back as a number, but only a file with a changed entry is
            // rewritten.
            rewritten.append(QString::number(value));
        }
        if (!changed)
            continue;
        if (!writeScheduleFile(fileName, rewritten))
            return false;
        copyToStandby(fileName);
    }
    return true;
}

std::optional<MonthDayTypes> readMonthDefinition(int year, int month)
{
    const std::optional<QStringList> lines =
        readScheduleFile(ScheduleFiles::monthDefinitionFileName(year, month));
    if (!lines)
        return std::nullopt;
    return ScheduleFiles::parseMonthDefinition(*lines);
}

bool writeMonthDefinition(int year, int month, const MonthDayTypes& dayTypes)
{
    const QString fileName = ScheduleFiles::monthDefinitionFileName(year, month);
    WriteLog(QStringLiteral("Save month definition: ") + QString::number(month) + u'/' + QString::number(year));
    // The month's day count goes along with the 31-slot array.
    if (!writeScheduleFile(fileName, ScheduleFiles::monthDefinitionLines(dayTypes, MonthDayCount(year, month))))
        return false;
    copyToStandby(fileName);
    return true;
}

void WeekdayName(int number, QString& name)
{
    const QString* names[] = {&DAY_SUNDAY, &DAY_MONDAY, &DAY_TUESDAY, &DAY_WEDNESDAY,
                              &DAY_THURSDAY, &DAY_FRIDAY, &DAY_SATURDAY};
    // A number outside 1..7 gives an empty name, which then gets the three blanks too.
    name = number >= 1 && number <= 7 ? *names[number - 1] : QString();
    if (name.size() < 3)
        name += QStringLiteral("   ");
}

int WeekdayOf(int year, int month, int day)
{
    // QDate counts 1 Monday .. 7 Sunday; % 7 turns Sunday into 0, so Sunday gives 1, Monday 2 and
    // Saturday 6 % 7 + 1 = 7.
    return QDate(year, month, day).dayOfWeek() % 7 + 1;
}
