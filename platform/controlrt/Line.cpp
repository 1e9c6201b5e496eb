/*
 * Stores the endpoints in twips and keeps the item's rectangle equal to their bounding box. paint
 * converts the endpoints to pixels and strokes them with a round-capped pen of the stored colour,
 * width and style.
 */
#include "Line.h"

#include "Label.h"
#include "RuntimeError.h"
#include "Shape.h"
#include "Twips.h"

#include <QPainter>

namespace crt {

void Line::setPoints(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // The item's rectangle bounds the line, so updates and the host see where it is.
    move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

void Line::setBorderColor(OleColor color) { checkColor(color); m_color = color; update(); }

void Line::setBorderWidth(qint16 width)
{
    if (width < 1 || width > 8192)
        throw RuntimeError(err::InvalidPropertyValue);
    m_width = width;
    update();
}

void Line::setBorderStyle(qint16 style)
{
    if (style < 0 || style > 6)
        throw RuntimeError(err::InvalidPropertyValue);
    m_style = style;
    update();
}

void Line::paint(QPainter& painter) const
{
    // Style 0 draws nothing, although the item keeps its rectangle.
    if (m_style == 0)
        return;
    painter.setPen(QPen(toQColor(m_color), m_width, penStyleOf(m_style), Qt::RoundCap));
    painter.drawLine(QPointF(toPixelsF(m_x1), toPixelsF(m_y1)), QPointF(toPixelsF(m_x2), toPixelsF(m_y2)));
}

}
