#pragma once
// Redundancy state: the primary and standby scheduler folders of a redundant
// pair of servers. While both are valid, every written schedule file is copied
// from the primary to the standby folder.

#include <QString>

extern QString PriDir;      // with a trailing "\" once found valid
extern QString StbyDir;
extern bool PriDirValid;    // the folder exists
extern bool StbyDirValid;
