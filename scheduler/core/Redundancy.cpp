/*
 * Defines the redundancy globals; both folders start empty and not valid.
 */
#include "Redundancy.h"

QString PriDir;
QString StbyDir;
bool PriDirValid = false;
bool StbyDirValid = false;
