/*
 * Reads and writes override lists through the schedule-folder file routines, with ScheduleFiles
 * converting between lines and entries.
 */
#include "OverrideLists.h"

#include "DailyLog.h"
#include "ScheduleFolder.h"

#include <optional>

QList<OverrideEntry> readOverrideList(const QString& fileName)
{
    const std::optional<QStringList> lines = readScheduleFile(fileName);
    if (!lines)
        return {};
    return ScheduleFiles::parseOverrideList(*lines);
}

bool writeOverrideList(const QString& fileName, const QList<OverrideEntry>& rows, const QString& logText)
{
    // Logged before the write, so this text stays in the log even when the write fails.
    WriteLog(logText);
    const QStringList lines = ScheduleFiles::overrideListLines(rows);
    if (!writeScheduleFile(fileName, lines))
        return false;
    for (const QString& line : lines)
        WriteLog(QStringLiteral("     ") + line);
    copyToStandby(fileName);
    return true;
}
