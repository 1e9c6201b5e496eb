/*
 * Storage for the open project's folders, include tables and flags, all empty or false at start.
 */
#include "OpenProject.h"

QString SchedulerDir;
QString UserDir;
QString ProjectPath;

std::array<QString, IncludeTableSize> IncludeNames;
std::array<QString, IncludeTableSize> IncludePaths;
std::array<QString, IncludeTableSize> IncludeAliases;

bool ProjectOpen = false;
bool FixedProjectMode = false;
