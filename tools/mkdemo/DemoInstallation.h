#pragma once
// The demo SCADA installation in a Wine-style prefix:
//   dosdevices/c: -> ../drive_c
//   C:\windows\vexora.ini          USER= line, [Kalvo] and [VXEDIT]
//   C:\Vexora\User\Master.dbf      the projects (one deleted row)
//   C:\Vexora\Projects\<name>\     VARIABLE.DBF, INCLUDE.DBF, Kalvo\ (see DemoProject.h)
//   C:\Vexora\Standby\Kalvo\       the standby scheduler folder (empty)
//   C:\Vexora\Data\                the daily log folder
//   vexora-demo.mark               beside drive_c: the prefix is the demo's own
// Windows paths are mapped through winfs, so $WINEPREFIX must name the prefix;
// $WINDIR is not read.

#include "DemoProject.h"

#include <QString>

namespace demogen {

// Creates the prefix folder and its drive C (kept when it already exists).
bool makeWinePrefix(const QString& linuxPrefix);

struct DemoOptions {
    int tagCount = 300;
    ScheduleOptions schedule;
};

// Writes the installation in the prefix of $WINEPREFIX (made when missing),
// removing first what an earlier run made (C:\Vexora, C:\windows\vexora.ini).
// A prefix that holds either of them without the demo's mark is another
// installation: it is refused and left untouched. On failure, *error (when
// given) says why.
bool makeDemoInstallation(const DemoOptions& options, QString* error = nullptr);

// The configuration file's lines.
QStringList demoIniLines();

} // namespace demogen
