#include "Image.h"

#include "Twips.h"

#include <QPainter>

namespace crt {

QRect Image::paintedRect() const
{
    // Unstretched, the whole picture is drawn from the item's corner.
    if (!m_picture || m_stretch)
        return pixelRect();
    return pixelRect() | QRect(pixelRect().topLeft(), m_picture->image().size());
}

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
