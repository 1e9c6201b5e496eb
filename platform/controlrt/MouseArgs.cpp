/*
 * Converts a Qt mouse event into the old platform's button, shift and twips-position arguments.
 */
#include "MouseArgs.h"

#include "Twips.h"

namespace crt {

MouseArgs mouseArgs(const QMouseEvent& event, const QPointF& origin)
{
    MouseArgs a;
    // Down and up report the button that changed; a move reports the buttons held.
    const Qt::MouseButtons buttons = event.type() == QEvent::MouseMove ? event.buttons() : event.button();
    if (buttons & Qt::LeftButton) a.button |= 1;
    if (buttons & Qt::RightButton) a.button |= 2;
    if (buttons & Qt::MiddleButton) a.button |= 4;
    if (event.modifiers() & Qt::ShiftModifier) a.shift |= 1;
    if (event.modifiers() & Qt::ControlModifier) a.shift |= 2;
    if (event.modifiers() & Qt::AltModifier) a.shift |= 4;
    // Subtracting the origin first makes the position relative to the reporting object before the
    // twips conversion.
    const QPointF twips = toTwips(event.position() - origin);
    a.x = float(twips.x());
    a.y = float(twips.y());
    return a;
}

}
