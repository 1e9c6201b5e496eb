#pragma once
// Title readers of program files, used by the program lists and the pickers.
// Program files are read from the scheduler folder (SchedulerDir, unit Main1).

#include <QString>

// Program titles and headers are capitalised ([Kalvo] NiceStr > 0).
extern bool NiceNames;

// The first line of the program file without kind marks, capitalised when
// NiceNames is set; the file name itself when the file is missing or cannot be
// read, or when its name would lead outside the scheduler folder.
QString ReadProgramTitle(const QString& fileName);
// As ReadProgramTitle, but the line keeps its "%" and "$".
QString ReadProgramHeader(const QString& fileName);
// The text without any "%" or "$".
QString StripKindMarks(const QString& text);
// First character to upper case, every further 'A'..'Z' to lower case (ASCII only).
QString CapitalizeName(const QString& text);
