#pragma once
// The start of the scheduler after its lock and texts: the command line, the
// run mode and the windows of that mode.

#include <QStringList>

// IniFileName := the first argument, else "vexora.ini"; ReadUserDir with it
// (which reports a missing file itself).
void CheckIniFile();

// Reads the command line (without the program's name), sets the run mode and
// creates every window of that mode, hidden; then starts the main window's
// timer. False when the program is to end at once: "search" with a number of
// arguments other than 3.
bool StartProgram(const QStringList& arguments);
