#include "ProgramList.h"

QList<ProgramListEntry> ProgramList;
