#include "Image.h"

#include "Twips.h"

#include <QPainter>

namespace crt {

void Image::paint(QPainter& painter) const
{
    if (!m_picture)
        return;
    const QRect r = toPixelRect(left(), top(), width(), height());
    if (m_stretch)
        painter.drawImage(r, m_picture->image());
    else
        painter.drawImage(r.topLeft(), m_picture->image());
}

}
