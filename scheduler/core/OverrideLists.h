#pragma once
// The override lists of the open project in the scheduler folder: tags held
// off until a date and time (OverridesVar.lst) and programs held off until a
// date and time (OverridesSeq.lst). Read and written by the overrides editor.

#include "ScheduleFiles.h"

#include <QList>
#include <QString>

// The entries of a list; none when its file is missing or unreadable.
QList<OverrideEntry> readOverrideList(const QString& fileName);
// Logs logText, writes the list, logs each written line after five blanks and
// copies the file to the standby folder; a list that cannot be written is
// neither logged further nor copied (false).
bool writeOverrideList(const QString& fileName, const QList<OverrideEntry>& rows, const QString& logText);
