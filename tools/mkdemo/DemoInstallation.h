#pragma once
// The demo SCADA installation in a Wine-style prefix:
//   dosdevices/c: -> ../drive_c
//   C:\windows\vexora.ini          USER= line, [Kalvo] and [VXEDIT]
//   C:\Vexora\User\Master.dbf      the projects (one deleted row)
//   C:\Vexora\Projects\<name>\     VARIABLE.DBF, INCLUDE.DBF, Kalvo\ (see DemoProject.h)
//   C:\Vexora\Standby\Kalvo\       the standby scheduler folder (empty)
//   C:\Vexora\Data\                the daily log folder
// Windows paths are mapped through winfs, so $WINEPREFIX must name the prefix.

#include "DemoProject.h"

#include <QString>

namespace demogen {

// Creates the prefix folder and its drive C (kept when it already exists).
bool makeWinePrefix(const QString& linuxPrefix);

struct DemoOptions {
    int tagCount = 300;
    ScheduleOptions schedule;
};

// Removes what an earlier run made (C:\Vexora and C:\windows\vexora.ini) and
// writes the installation again, in the prefix of $WINEPREFIX.
bool makeDemoInstallation(const DemoOptions& options);

// The configuration file's lines.
QStringList demoIniLines();

} // namespace demogen
