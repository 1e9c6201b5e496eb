#pragma once
// The life of the run mode's main form inside the SCADA display window: found
// by its window class, followed on every tick of the main form's timer.

#include <QString>

// The window class of the SCADA runtime's display window.
inline const QString VxDspClass = QStringLiteral("VxDsp");

// Keeps the run mode's main form attached, as a child window, to the first
// "VxDsp" window, shows it unless the user closed it, and ends the program when the window it was
// attached to is gone, after writing the program list (when a project is open
// and the scheduler is not read-only) so that the SCADA side never keeps a
// stale list. Does nothing while one of the listed dialogs is visible.
void FollowRuntimeWindow();
