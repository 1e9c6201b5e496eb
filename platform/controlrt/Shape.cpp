/*
 * Validates and stores a shape's look, then paints it from those values. Each setter rejects an
 * out-of-range code with an InvalidPropertyValue error before storing it. A refused value
 * therefore keeps the old one and causes no repaint. paint relies on those ranges to index its
 * fill table.
 */
#include "Shape.h"

#include "Label.h"
#include "RuntimeError.h"
#include "Twips.h"

#include <QPainter>

namespace crt {

namespace {
void checkRange(qint16 v, int lo, int hi)
{
    if (v < lo || v > hi)
        throw RuntimeError(err::InvalidPropertyValue);
}
}

Qt::PenStyle penStyleOf(qint16 borderStyle)
{
    static const Qt::PenStyle styles[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    // Codes outside 0..6 fall back to a solid line rather than index past the table.
    return borderStyle >= 0 && borderStyle <= 6 ? styles[borderStyle] : Qt::SolidLine;
}

void Shape::setShape(qint16 shape) { checkRange(shape, 0, 5); m_shape = shape; update(); }
void Shape::setFillStyle(qint16 style) { checkRange(style, 0, 7); m_fillStyle = style; update(); }
void Shape::setFillColor(OleColor color) { checkColor(color); m_fillColor = color; update(); }
void Shape::setBackStyle(qint16 style) { checkRange(style, 0, 1); m_backStyle = style; update(); }
void Shape::setBackColor(OleColor color) { checkColor(color); m_backColor = color; update(); }
void Shape::setBorderStyle(qint16 style) { checkRange(style, 0, 6); m_borderStyle = style; update(); }
void Shape::setBorderColor(OleColor color) { checkColor(color); m_borderColor = color; update(); }
void Shape::setBorderWidth(qint16 width) { checkRange(width, 1, 8192); m_borderWidth = width; update(); }

void Shape::paint(QPainter& painter) const
{
    QRectF r(toPixelsF(left()), toPixelsF(top()), toPixelsF(width()), toPixelsF(height()));
    // Square, circle and rounded square use the largest centred square: a 100 by 60 pixel box
    // becomes 60 by 60, starting 20 pixels in from the left.
    if (m_shape == 1 || m_shape == 3 || m_shape == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // The pen strokes along the path's centre, so the outline is pulled in by half its width:
    // width 4 moves each edge 2 pixels in and keeps the stroke within the bounds.
    const double inset = m_borderStyle == 0 ? 0 : m_borderWidth / 2.0;
    r.adjust(inset, inset, -inset, -inset);
    auto draw = [&](QPainter& p) {
        if (m_shape <= 1)
            p.drawRect(r);
        else if (m_shape <= 3)
            p.drawEllipse(r);
        else
            p.drawRoundedRect(r, 25, 25, Qt::RelativeSize);
    };
    // The back colour is painted first with no pen; the fill pattern and the outline are then
    // drawn over it in a second pass of the same path.
    painter.setPen(Qt::NoPen);
    if (m_backStyle == 1) {
        painter.setBrush(toQColor(m_backColor));
        draw(painter);
    }
    static const Qt::BrushStyle fills[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                           Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern,
                                           Qt::DiagCrossPattern};
    // m_fillStyle is held to 0..7 by its setter, matching the eight table entries; the default 1
    // selects NoBrush.
    painter.setBrush(QBrush(toQColor(m_fillColor), fills[m_fillStyle]));
    if (m_borderStyle != 0)
        painter.setPen(QPen(toQColor(m_borderColor), m_borderWidth, penStyleOf(m_borderStyle)));
    draw(painter);
}

}
