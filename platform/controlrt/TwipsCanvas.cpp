/*
 * Converts twips to device pixels with the surface's pixelsPerTwip, paints through the painter
 * that beginDraw hands out, and passes the touched pixel rectangle, widened by the pen, to
 * endDraw. Coordinates are checked before beginDraw, so a rejected call draws nothing and leaves
 * the current position alone. Each drawing call moves the current position, and Print starts its
 * text there.
 */
#include "TwipsCanvas.h"

#include "Label.h"
#include "RuntimeError.h"
#include "Shape.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>

namespace crt {

namespace {

// Drawing coordinates must be finite and leave the touched pixel rectangle
// within int range: others fail with error 6 and draw nothing.
constexpr double MaxCoordinateTwips = 1e9;

void checkCoordinates(std::initializer_list<double> values)
{
    for (const double v : values) {
        if (!std::isfinite(v) || std::abs(v) > MaxCoordinateTwips)
            throw RuntimeError(err::Overflow);
    }
}

}

// Each canvas starts with a font of its own from StdFont::create until setFont shares another.
TwipsCanvas::TwipsCanvas() : m_font(StdFont::create()) {}

void TwipsCanvas::setDrawWidth(qint16 width)
{
    if (width < 1)
        throw RuntimeError(err::InvalidPropertyValue);
    m_drawWidth = width;
}

void TwipsCanvas::setDrawStyle(qint16 style)
{
    if (style < 0 || style > 6)
        throw RuntimeError(err::InvalidPropertyValue);
    m_drawStyle = style;
}

void TwipsCanvas::setForeColor(OleColor color) { checkColor(color); m_foreColor = color; }

void TwipsCanvas::setFillStyle(qint16 style)
{
    if (style < 0 || style > 7)
        throw RuntimeError(err::InvalidPropertyValue);
    m_fillStyle = style;
}

void TwipsCanvas::setFillColor(OleColor color) { checkColor(color); m_fillColor = color; }

void TwipsCanvas::setFont(FontRef font)
{
    if (!font)
        throw RuntimeError(err::ObjectRequired);
    m_font = std::move(font);
}

QPen TwipsCanvas::pen(OleColor color) const
{
    // A wide pen is always solid, as it was on the old platform.
    const Qt::PenStyle style = m_drawWidth > 1 ? Qt::SolidLine : penStyleOf(m_drawStyle == 0 ? 1 : m_drawStyle + 1);
    // Draw style 5 gives no pen at any width, so lines and outlines vanish while fills still
    // paint.
    QPen p(toQColor(color), m_drawWidth, m_drawStyle == 5 ? Qt::NoPen : style, Qt::RoundCap);
    return p;
}

void TwipsCanvas::Line(double x1, double y1, double x2, double y2, LineMode mode)
{
    Line(x1, y1, x2, y2, m_foreColor, mode);
}

void TwipsCanvas::Line(double x1, double y1, double x2, double y2, OleColor color, LineMode mode)
{
    checkCoordinates({x1, y1, x2, y2});
    const double k = pixelsPerTwip();
    const QPointF a(x1 * k, y1 * k), b(x2 * k, y2 * k);
    QPainter* p = beginDraw();
    p->setPen(pen(color));
    // Normalised so that a line drawn right to left or bottom to top still yields a positive
    // rectangle for the box and for endDraw.
    QRectF touched = QRectF(a, b).normalized();
    if (mode == LineMode::Line) {
        p->drawLine(a, b);
    } else {
        static const Qt::BrushStyle fills[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                               Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern,
                                               Qt::DiagCrossPattern};
        // BoxFilled fills solid in the line's own colour; Box uses FillColor and FillStyle, where
        // style 1 maps to no brush, so a box with the default style is only an outline.
        p->setBrush(mode == LineMode::BoxFilled ? QBrush(toQColor(color))
                                                : QBrush(toQColor(m_fillColor), fills[m_fillStyle]));
        p->drawRect(touched);
    }
    m_currentX = x2;
    m_currentY = y2;
    // The margin of DrawWidth pixels on every side covers the pen's half-width and its round caps.
    endDraw(touched.adjusted(-m_drawWidth, -m_drawWidth, m_drawWidth, m_drawWidth));
}

void TwipsCanvas::Circle(double x, double y, double radius)
{
    Circle(x, y, radius, m_foreColor);
}

void TwipsCanvas::Circle(double x, double y, double radius, OleColor color, double start, double end, double aspect)
{
    // The derived radii are checked too, so an aspect near zero or a very large one is rejected
    // before anything is drawn.
    checkCoordinates({x, y, radius, radius * aspect, radius / aspect});
    const double k = pixelsPerTwip();
    const QPointF c(x * k, y * k);
    // The radius is the larger of the two axes.
    double rx = radius * k, ry = radius * k;
    // Example at 1/15 pixel per twip: radius 150 twips is 10 pixels; aspect 2 gives rx 5 and ry
    // 10, aspect 0.5 gives rx 10 and ry 5.
    if (aspect > 1)
        rx = ry / aspect;
    else
        ry = rx * aspect;
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    QPainter* p = beginDraw();
    p->setPen(pen(color));
    static const Qt::BrushStyle fills[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                           Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern,
                                           Qt::DiagCrossPattern};
    p->setBrush(QBrush(toQColor(m_fillColor), fills[m_fillStyle]));
    // With both angles omitted a full ellipse is drawn; otherwise a missing start counts as 0 and
    // a missing end as a full turn.
    if (std::isnan(start) && std::isnan(end)) {
        p->drawEllipse(box);
    } else {
        const double s = std::isnan(start) ? 0 : start, e = std::isnan(end) ? 2 * M_PI : end;
        const bool pie = s < 0 || e < 0;
        const double a0 = std::fabs(s) * 180 / M_PI;
        // Qt takes sixteenths of a degree. Example: start -π/2, end π makes a pie from 90°
        // spanning 90°, drawPie(box, 1440, 1440); start π, end π/2 gives a span of -90, wrapped to
        // 270.
        double span = std::fabs(e) * 180 / M_PI - a0;
        if (span <= 0)
            span += 360;
        if (pie)
            p->drawPie(box, int(a0 * 16), int(span * 16));
        else
            p->drawArc(box, int(a0 * 16), int(span * 16));
    }
    m_currentX = x;
    m_currentY = y;
    endDraw(box.adjusted(-m_drawWidth, -m_drawWidth, m_drawWidth, m_drawWidth));
}

void TwipsCanvas::PSet(double x, double y, OleColor color)
{
    checkCoordinates({x, y});
    const double k = pixelsPerTwip();
    const QPointF at(x * k, y * k);
    QPainter* p = beginDraw();
    p->setPen(QPen(toQColor(color), m_drawWidth));
    p->drawPoint(at);
    m_currentX = x;
    m_currentY = y;
    // The touched area is a one-pixel square at the point, widened by the pen width.
    endDraw(QRectF(at, QSizeF(1, 1)).adjusted(-m_drawWidth, -m_drawWidth, m_drawWidth, m_drawWidth));
}

double TwipsCanvas::TextWidth(const QString& text)
{
    const QFontMetricsF fm(m_font->qfont(), metricsDevice());
    double widest = 0;
    // Each line is measured on its own and the widest wins; dividing by pixelsPerTwip turns pixels
    // back into twips.
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / pixelsPerTwip();
}

double TwipsCanvas::TextHeight(const QString& text)
{
    const QFontMetricsF fm(m_font->qfont(), metricsDevice());
    // Text with one line break counts as two lines, so it measures two font heights.
    return fm.height() * (text.count('\n') + 1) / pixelsPerTwip();
}

void TwipsCanvas::Print(const QString& text, bool newLine)
{
    checkCoordinates({m_currentX, m_currentY});
    const double k = pixelsPerTwip();
    const double w = TextWidth(text), h = TextHeight(text);
    const QRectF box(m_currentX * k, m_currentY * k, w * k, h * k);
    QPainter* p = beginDraw();
    p->setFont(m_font->qfont());
    // The background is painted only while FontTransparent is off, in the surface's text back
    // colour.
    if (!m_fontTransparent)
        p->fillRect(box, toQColor(backColorForText()));
    p->setPen(toQColor(m_foreColor));
    p->drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    // Reported with the position the text starts at, before the current position moves on.
    textPrinted(m_currentX, m_currentY, text);
    if (newLine) {
        // A new line returns to the left edge and moves down by the whole text's height, so text
        // with several lines advances past all of them.
        m_currentX = 0;
        m_currentY += h;
    } else {
        m_currentX += w;
    }
    endDraw(box.adjusted(-2, -2, 2, 2));
}

}
