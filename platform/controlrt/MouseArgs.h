#pragma once
// The arguments of the mouse events as the old platform passed them: Button
// (1 left, 2 right, 4 middle), Shift (1 Shift, 2 Ctrl, 4 Alt) and the
// position in twips of the object that reports it.

#include <QMouseEvent>

namespace crt {

struct MouseArgs {
    qint16 button = 0;
    qint16 shift = 0;
    float x = 0;
    float y = 0;
};

// `origin` is the pixel position of the reporting object's (0, 0).
MouseArgs mouseArgs(const QMouseEvent& event, const QPointF& origin = {});

}
