#pragma once
// The list of all programs of the open project, and its file KalvoPrg.lst.
// Loaded by the main window when a project opens and after each change of a
// program file; read by the program lists of the windows and the pickers.
// Main thread only.

#include "ScheduleFiles.h"

#include <QList>

extern QList<ProgramListEntry> ProgramList;

// ProgramList from the "*.prg" files of SchedulerDir, sorted by title.
void LoadProgramList();
// KalvoPrg.lst in the primary folder (else the standby, else SchedulerDir),
// then its standby copy. Nothing in read-only mode; a file that cannot be
// written is reported once. True when it was written.
bool WriteProgramListFile();
