#pragma once
// Whole schedule files in the scheduler folder (SchedulerDir), and their copy to
// the standby folder.
//
// A file that is missing or cannot be opened is passed over: the reader gets
// nothing, the writer writes nothing and says so. A rewrite is atomic: when it
// fails after the file was opened, the old file stays whole and the error goes
// to the default error display. Main thread only.

#include <QString>
#include <QStringList>

#include <optional>

// The lines of SchedulerDir + fileName; nullopt when the file is missing or
// cannot be read. A read that fails after the file was opened also goes to the
// default error display.
std::optional<QStringList> readScheduleFile(const QString& fileName);
// Rewrites SchedulerDir + fileName; true when it was written whole.
bool writeScheduleFile(const QString& fileName, const QStringList& lines);
// While both PriDirValid and StbyDirValid are set, copies PriDir + fileName to
// StbyDir + fileName with its file date. Never copies a file onto itself; a
// failed copy is not reported.
void copyToStandby(const QString& fileName);
// The default error display for a read or write error after a file was opened.
void showFileError(const QString& path);
