#pragma once
// Program titles as the program lists and the pickers show them, read from the
// first line of each program file in the scheduler folder (SchedulerDir).

#include "ScheduleFiles.h"   // StripKindMarks

#include <QString>

// The first line of the program file without kind marks, capitalised when
// NiceNames is set; the file name itself when the file is missing or cannot be
// read, or when its name would lead outside the scheduler folder.
QString ReadProgramTitle(const QString& fileName);
// As ReadProgramTitle, but the line keeps its "%" and "$".
QString ReadProgramHeader(const QString& fileName);
// First character to upper case, every further 'A'..'Z' to lower case (ASCII only).
QString CapitalizeName(const QString& text);
