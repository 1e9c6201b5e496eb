#include "ScheduleFolder.h"

#include "OpenProject.h"
#include "MessageSeam.h"
#include "FileAndTextHelpers.h"
#include "Redundancy.h"

#include <winfs.h>

std::optional<QStringList> readScheduleFile(const QString& fileName)
{
    const QString path = SchedulerDir + fileName;
    winfs::TextLines file = winfs::readTextLines(path);
    if (file.status == winfs::ReadStatus::ReadFailed)
        showFileError(path);
    if (file.status != winfs::ReadStatus::Ok)
        return std::nullopt;
    return std::move(file.lines);
}

bool writeScheduleFile(const QString& fileName, const QStringList& lines)
{
    const QString path = SchedulerDir + fileName;
    switch (winfs::writeTextLines(path, lines)) {
    case winfs::WriteStatus::Ok:
        return true;
    case winfs::WriteStatus::CannotCreate:
        return false;
    case winfs::WriteStatus::WriteFailed:
        showFileError(path);
        return false;
    }
    return false;
}

void copyToStandby(const QString& fileName)
{
    if (!PriDirValid || !StbyDirValid)
        return;
    const QString source = PriDir + fileName;
    const QString destination = StbyDir + fileName;
    CopyFileKeepDate(source, destination);
}

void showFileError(const QString& path)
{
    ShowApplicationError(QStringLiteral("I/O error: ") + path);
}
