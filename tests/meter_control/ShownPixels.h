#pragma once
// What a window shows against what its widgets paint: the window system's
// copy of a top-level window (on xcb, what the X server holds) and a full
// paint of the same widgets.

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

inline QImage fullPaint(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the partial repaints left in the window: only ever asked of a
// top-level window (winId() of a child would give it a window of its own).
inline QImage shownContents(QWidget &window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between what the window shows and a full paint; -1
// for another size. VX_DUMP_GRABS=1 keeps both pictures in /tmp.
inline int staleShownPixels(QWidget &window)
{
    const QImage shown = shownContents(window);
    const QImage full = fullPaint(window);
    if (shown.size() != full.size())
        return -1;
    int stale = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            stale += (shown.pixel(x, y) & 0xFFFFFF) != (full.pixel(x, y) & 0xFFFFFF);
    if (stale && qEnvironmentVariableIsSet("VX_DUMP_GRABS")) {
        shown.save(QStringLiteral("/tmp/shown.png"));
        full.save(QStringLiteral("/tmp/full.png"));
    }
    return stale;
}
