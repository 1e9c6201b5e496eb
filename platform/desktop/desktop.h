#pragma once
// The X11 desktop as the scheduler sees it: the SCADA display window and
// the embedding of our main window in it.
//
// A window of the SCADA runtime is a top-level X11 window found by the class
// part of its WM_CLASS (compared without regard to ASCII case). Handles are
// X11 window ids; 0 means "no window". Without an X11 display (the offscreen
// platform of the tests) every look-up reports no window and nothing is
// attached. Main thread only.

#include <QString>
#include <qwindowdefs.h>

class QWidget;

namespace desktop {

// True when the application runs on an X11 display.
bool hasDisplay();

// The first top-level window, from the top of the stacking order, whose
// WM_CLASS class equals className without regard to ASCII case; 0 for none.
WId findWindowByClass(const QString& className);

// True while the window exists on the display.
bool windowExists(WId window);

// The foreign window that form is currently embedded in, 0 when it is a
// top-level window of its own.
WId parentWindow(QWidget* form);

// Embeds form as a child window of parent, or makes it a top-level window
// again for 0. When the parent has died, X11 destroyed our native window with
// it: the form then gets a fresh native window so that it can live on.
void setParentWindow(QWidget* form, WId parent);

// Makes parent (0: none) the window the dialog stays above while shown.
void setTransientParent(QWidget* dialog, WId parent);

} // namespace desktop
