/*
 * Paints a shared picture, either scaled into the item's rectangle or at natural size from its
 * corner. An unscaled picture without alpha is converted to RGB32 once, and the copy is reused
 * until the picture's cache key changes.
 */
#include "Image.h"

#include "Twips.h"

#include <QPainter>

namespace crt {

QRect Image::paintedRect() const
{
    // Unstretched, the whole picture is drawn from the item's corner.
    if (!m_picture || m_stretch)
        return pixelRect();
    // The union covers a picture that spills past the item. A 100x50 item showing a 200x80 picture
    // reports 200x80 from the same corner.
    return pixelRect() | QRect(pixelRect().topLeft(), m_picture->image().size());
}

const QImage& Image::drawn() const
{
    const QImage& image = m_picture->image();
    if (image.hasAlphaChannel() || image.format() == QImage::Format_RGB32)
        return image;
    if (m_drawn.isNull() || m_drawnFrom != image.cacheKey()) {
        m_drawn = image.convertToFormat(QImage::Format_RGB32);
        m_drawnFrom = image.cacheKey();
    }
    return m_drawn;
}

void Image::paint(QPainter& painter) const
{
    if (!m_picture)
        return;
    const QRect r = toPixelRect(left(), top(), width(), height());
    if (m_stretch)
        painter.drawImage(r, m_picture->image());
    else
        painter.drawImage(r.topLeft(), drawn());
}

}
