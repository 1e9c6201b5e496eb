#include "ScheduleFolder.h"

#include "OpenProject.h"
#include "MessageSeam.h"
#include "FileAndTextHelpers.h"
#include "Redundancy.h"

#include "ScheduleFiles.h"

#include <winfs.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

struct FirstLines {
    int depth = 0;
    // Linux path -> the file's first line, nothing for an unreadable file.
    QHash<QString, std::optional<QString>> lines;
};

thread_local FirstLines firstLines;

std::optional<QString> readFirstLine(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readLine();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (line.endsWith('\n'))
        line.chop(line.endsWith("\r\n") ? 2 : 1);
    return winfs::decode1252(line);
}

} // namespace

ScheduleOperation::ScheduleOperation()
{
    ++firstLines.depth;
}

ScheduleOperation::~ScheduleOperation()
{
    if (--firstLines.depth == 0)
        firstLines.lines.clear();
}

// Only the first line is read: the program lists read every program's title.
std::optional<QString> readProgramFirstLine(const QString& fileName)
{
    if (!ScheduleFiles::isPlainProgramFileName(fileName))
        return std::nullopt;
    const QString path = winfs::mapPath(SchedulerDir + fileName);
    if (path.isEmpty())
        return std::nullopt;
    if (firstLines.depth == 0)
        return readFirstLine(path);
    auto it = firstLines.lines.constFind(path);
    if (it == firstLines.lines.cend())
        it = firstLines.lines.insert(path, readFirstLine(path));
    return *it;
}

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
    firstLines.lines.clear();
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

bool removeScheduleFile(const QString& fileName)
{
    firstLines.lines.clear();
    return winfs::removeFile(SchedulerDir + fileName);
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
