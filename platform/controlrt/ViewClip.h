#pragma once
// Whether any of a shown widget lies inside its window: its ancestors clip
// it to their rectangles (a scroll area's viewport, for one). Positions
// only: no look at siblings above it.

#include <QWidget>

namespace crt {

inline bool outOfView(const QWidget& widget)
{
    if (!widget.isVisible())
        return false;
    QRect area = widget.rect();
    for (const QWidget* w = &widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        area &= w->parentWidget()->rect();
        if (area.isEmpty())
            return true;
    }
    return false;
}

}
