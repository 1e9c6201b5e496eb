#include "ScheduleFolder.h"

#include "FileAndTextHelpers.h"
#include "MessageSeam.h"
#include "OpenProject.h"
#include "Redundancy.h"

#include "ScheduleFiles.h"

#include <winfs.h>

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// What one operation read: each file once, until one of our writes.
struct Reads {
    int depth = 0;
    quint64 changes = 0;   // winfs::FolderScope::changes() when these were read
    template<typename Value>
    using TextMap = std::unordered_map<QString, Value, winfs::TextHash>;
    // Linux path -> the file's first line, nothing for an unreadable file.
    TextMap<std::optional<QString>> firstLines;
    // SchedulerDir + program file name as given -> the same.
    TextMap<std::optional<QString>> firstLinesByName;
    // SchedulerDir + file name -> the file's lines.
    TextMap<QStringList> files;

    // True inside an operation, with what a write of ours may have changed dropped.
    bool kept()
    {
        if (depth == 0)
            return false;
        if (changes != winfs::FolderScope::changes()) {
            firstLines.clear();
            firstLinesByName.clear();
            files.clear();
            changes = winfs::FolderScope::changes();
        }
        return true;
    }
};

thread_local Reads reads;

// The first line of a regular file, read in blocks up to its first line end:
// the program lists read the first line of every program.
std::optional<QString> readFirstLine(const QString& path)
{
    // Non-blocking, so that a pipe under a program's name is refused, not waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QByteArray line;
    char block[512];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        const auto end = static_cast<const char*>(std::memchr(block, '\n', std::size_t(got)));
        line.append(block, end ? end - block : got);
        if (end) {
            if (line.endsWith('\r'))   // "\r" only as part of a CR LF line end
                line.chop(1);
            break;
        }
        if (got == 0)
            break;
    }
    return winfs::decode1252(line);
}

std::optional<QString> readFirstLineOnce(const QString& path)
{
    auto it = reads.firstLines.find(path);
    if (it == reads.firstLines.end())
        it = reads.firstLines.emplace(path, readFirstLine(path)).first;
    return it->second;
}

} // namespace

ScheduleOperation::ScheduleOperation()
{
    if (reads.depth++ == 0)
        reads.changes = winfs::FolderScope::changes();
}

ScheduleOperation::~ScheduleOperation()
{
    if (--reads.depth == 0) {
        reads.firstLines.clear();
        reads.firstLinesByName.clear();
        reads.files.clear();
    }
}

// Only the first line is read: the program lists read every program's title.
std::optional<QString> readProgramFirstLine(const QString& fileName)
{
    if (!ScheduleFiles::isPlainProgramFileName(fileName))
        return std::nullopt;
    if (!reads.kept()) {
        const QString path = winfs::mapPath(SchedulerDir + fileName);
        return path.isEmpty() ? std::nullopt : readFirstLine(path);
    }
    const QString name = SchedulerDir + fileName;
    auto it = reads.firstLinesByName.find(name);
    if (it == reads.firstLinesByName.end()) {
        // Names in another case share the read of their file.
        const QString path = winfs::mapPath(name);
        it = reads.firstLinesByName.emplace(name, path.isEmpty() ? std::nullopt : readFirstLineOnce(path)).first;
    }
    return it->second;
}

std::optional<QStringList> readScheduleFile(const QString& fileName)
{
    const QString path = SchedulerDir + fileName;
    const bool kept = reads.kept();
    if (kept) {
        const auto it = reads.files.find(path);
        if (it != reads.files.end())
            return it->second;
    }
    winfs::TextLines file = winfs::readTextLines(path);
    if (file.status == winfs::ReadStatus::ReadFailed)
        showFileError(path);
    if (file.status != winfs::ReadStatus::Ok)
        return std::nullopt;
    if (kept)
        reads.files.insert_or_assign(path, file.lines);
    return std::move(file.lines);
}

bool writeScheduleFile(const QString& fileName, const QStringList& lines)
{
    return writeScheduleFileAt(SchedulerDir + fileName, lines);
}

bool writeScheduleFileAt(const QString& path, const QStringList& lines)
{
    if (winfs::writeTextLines(path, lines) == winfs::WriteStatus::Ok)
        return true;
    showFileError(path);
    return false;
}

bool removeScheduleFile(const QString& fileName)
{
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
