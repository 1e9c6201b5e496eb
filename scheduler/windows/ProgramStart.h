#pragma once
// The start of the scheduler after its lock and texts: the command line, the
// run mode and the windows of that mode; and the life of the run mode's main
// form inside the SCADA display window.

#include <QStringList>

// The window class of the SCADA runtime's display window.
inline const QString VxDspClass = QStringLiteral("VxDsp");

// IniFileName := the first argument, else "vexora.ini"; ReadUserDir with it
// (which reports a missing file itself).
void CheckIniFile();

// Reads the command line (without the program's name), sets the run mode and
// creates every window of that mode, hidden; then starts the main window's
// timer. False when the program is to end at once: "search" with a number of
// arguments other than 3.
bool StartProgram(const QStringList& arguments);

// Keeps the run mode's main form attached, as a child window, to the first
// "VxDsp" window, shows it, and ends the program when the window it was
// attached to is gone, after writing the program list (when a project is open
// and the scheduler is not read-only) so that the SCADA side never keeps a
// stale list. Does nothing while one of the listed dialogs is visible.
void FollowRuntimeWindow();
