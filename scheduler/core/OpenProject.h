#pragma once
// The open project: its folders, its include projects and whether one is open.
// Set by the configuration reading (ReadUserDir: UserDir; LoadIncludeProjects:
// the include tables) and by the main window's project routines (OpenProject,
// OpenPriStbyDir, SetProject, closing the project); read by the windows and by
// the schedule-folder, task-list and program-list routines. Main thread only.

#include <QString>

#include <array>

extern QString SchedulerDir;   // "<project>\Kalvo\", with a trailing "\"
extern QString UserDir;        // folder of Master.dbf, without a trailing "\"
extern QString ProjectPath;    // the open project's folder, without a trailing "\"

// Include tables: entry 0 the open project, 1.. its include projects.
inline constexpr int IncludeTableSize = 402;
extern std::array<QString, IncludeTableSize> IncludeNames;    // upper case
extern std::array<QString, IncludeTableSize> IncludePaths;    // from Master.dbf
extern std::array<QString, IncludeTableSize> IncludeAliases;  // display names

extern bool ProjectOpen;
// The project given at start cannot be changed or closed.
extern bool FixedProjectMode;
