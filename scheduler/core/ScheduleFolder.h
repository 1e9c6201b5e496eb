#pragma once
// Whole schedule files in the scheduler folder (SchedulerDir), and their copy to
// the standby folder.
//
// A file that is missing or cannot be opened is passed over by the readers:
// they get nothing, without a message. A writer whose file cannot be created or
// truncated writes nothing and reports it on the default error display, as a
// failed write is reported. A rewrite is atomic: when it fails, the old file
// stays whole. Main thread only.

#include <winfs.h>

#include <QString>
#include <QStringList>

#include <optional>

// One operation on the scheduler folder (opening a project, loading the program
// list, loading a day): while one lives (they nest; the outermost one decides),
// each folder is listed at most once (winfs::FolderScope), and each program
// file's first line and each schedule file are read once, shared by the program
// lists, the task grid and the day editor. Our own writes and removals update
// the folder maps and drop what was read. Other programs and the partner server
// write into the folder too, so nothing outlives the outermost operation.
// Never hold one across a modal wait.
class ScheduleOperation {
public:
    ScheduleOperation();
    ~ScheduleOperation();
    ScheduleOperation(const ScheduleOperation&) = delete;
    ScheduleOperation& operator=(const ScheduleOperation&) = delete;

private:
    winfs::FolderScope m_folders;
};

// The first line of SchedulerDir + fileName without its line end, for a plain
// program file name ("*.prg" without a folder) that names a readable file.
std::optional<QString> readProgramFirstLine(const QString& fileName);

// The lines of SchedulerDir + fileName; nullopt when the file is missing or
// cannot be read. A read that fails after the file was opened also goes to the
// default error display.
std::optional<QStringList> readScheduleFile(const QString& fileName);
// Rewrites SchedulerDir + fileName; true when it was written whole, else the
// failure went to the default error display.
bool writeScheduleFile(const QString& fileName, const QStringList& lines);
// The same for a file given with its folder.
bool writeScheduleFileAt(const QString& path, const QStringList& lines);
// Removes SchedulerDir + fileName; true when it was there and is gone.
bool removeScheduleFile(const QString& fileName);
// While both PriDirValid and StbyDirValid are set, copies PriDir + fileName to
// StbyDir + fileName with its file date. Never copies a file onto itself; a
// failed copy is not reported.
void copyToStandby(const QString& fileName);
// The default error display for a file that cannot be written or read.
void showFileError(const QString& path);
