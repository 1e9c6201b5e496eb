/*
 * Keeps the in-memory list of programs built from the folder's .prg files and writes it to the
 * program list file, primary folder first and then the standby copy.
 */
#include "ProgramList.h"

#include "OpenProject.h"
#include "ProgramTitles.h"
#include "Redundancy.h"
#include "RunState.h"
#include "ScheduleFolder.h"

#include <winfs.h>

QList<ProgramListEntry> ProgramList;

void LoadProgramList()
{
    ProgramList.clear();
    for (const QString& fileName : winfs::listFiles(SchedulerDir, QStringLiteral("*.prg")))
        ProgramList.append({fileName, ReadProgramTitle(fileName)});
    ScheduleFiles::sortProgramList(ProgramList);
}

bool WriteProgramListFile()
{
    if (ReadOnlyMode)
        return false;
    // When neither folder is valid, SchedulerDir becomes the primary folder and stays marked valid
    // for later writes.
    if (!PriDirValid && !StbyDirValid) {
        PriDir = SchedulerDir;
        PriDirValid = true;
    }
    const QString dir = PriDirValid ? PriDir : StbyDir;
    const QString fileName = ScheduleFiles::ProgramListFileName;
    if (!writeScheduleFileAt(dir + fileName, ScheduleFiles::programListLines(ProgramList)))
        return false;
    // copyToStandby receives the bare file name, not the written path.
    copyToStandby(fileName);
    return true;
}
