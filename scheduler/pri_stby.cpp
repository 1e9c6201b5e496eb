/*
 * The two directories and their validity flags, empty and false at start.
 */
#include "pri_stby.h"

QString PriDir;
QString StbyDir;
bool PriDirValid = false;
bool StbyDirValid = false;
