/*
 * Builds the daily log's path from [VXEDIT] DATA and the current date, then appends one formatted
 * line to that file.
 */
#include "DailyLog.h"

#include "clockseam.h"
#include "FileAndTextHelpers.h"
#include "RunState.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"

#include <profile.h>
#include <winfs.h>

QString GetLogDir()
{
    const QString defaultDir = QStringLiteral("c:\\Vexora\\data\\");
    // IniFileName goes to the profile routine as it stands; a missing key yields defaultDir.
    const QString dir = profile::readProfileString(QStringLiteral("VXEDIT"), QStringLiteral("DATA"),
                                                   defaultDir, IniFileName);
    // An empty key would put the log at the root of a drive.
    return dir.isEmpty() ? defaultDir : AddBackslash(dir);
}

void WriteLog(const QString& message)
{
    const QDateTime moment = seams::now();
    const QString path = GetLogDir() + ScheduleFiles::logFileName(moment.date());
    // Only a WriteFailed status is reported through showFileError; every other status passes
    // silently.
    if (winfs::appendTextLines(path, {ScheduleFiles::logLine(moment, message)})
        == winfs::WriteStatus::WriteFailed)
        showFileError(path);
}
