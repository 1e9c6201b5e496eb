#pragma once
// What a program can show its windows on, judged before the application
// object exists, the way the platform will connect: on an X display one
// connection, closed again at once, so that a display that cannot be used is
// found here and not by Qt (which aborts the program). Nothing is printed.

#include <QString>

namespace desktop {

enum class Display {
    Platform,        // QT_QPA_PLATFORM names a platform other than xcb: taken as it is
    X11,             // the X server on DISPLAY lets us in and has the screen asked for
    Wayland,         // DISPLAY is not set; a Wayland server answers at WAYLAND_DISPLAY
                     // and Qt's Wayland platform is installed
    None,            // no display is named
    NoServer,        // no X server answers at DISPLAY
    Refused,         // the X server refused the connection (no or a wrong cookie)
    NoScreen,        // the X server has no screen of the number DISPLAY names
    BadName,         // DISPLAY is no X display name
    WaylandNoServer, // DISPLAY is not set; no Wayland server answers at WAYLAND_DISPLAY
    WaylandNoPlatform, // DISPLAY is not set; Qt's Wayland platform is not installed
};

// Whether a program shows its windows on X only or on Wayland too.
enum class Shows { X11, X11OrWayland };

struct DisplayCheck {
    Display display = Display::None;
    // One line saying why no window can be shown ("no X server answers at
    // DISPLAY=:5"), to end "needs a display, but ..."; empty when one can.
    QString problem;

    bool usable() const { return problem.isEmpty(); }
};

DisplayCheck findDisplay(Shows shows);

// Picks the Qt platform before the application object exists: xcb or
// wayland for the display findDisplay() found, unless QT_QPA_PLATFORM names
// one. Returns what findDisplay() found.
DisplayCheck choosePlatform(Shows shows);

// Whether Qt's Wayland platform plugin is installed where Qt looks for it.
bool hasWaylandPlatform();

} // namespace desktop
