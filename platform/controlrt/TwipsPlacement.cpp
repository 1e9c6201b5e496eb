/*
 * Keeps a widget's position and size in twips relative to its parent's contents rectangle.
 * moveTwips stores the exact twips and gives the widget the rounded pixel geometry. current()
 * returns each stored edge while the widget's pixels still match it, and converts the widget's own
 * pixels for any edge that changed.
 */
#include "TwipsPlacement.h"

#include "Twips.h"

#include <QWidget>

namespace crt {

namespace {
// A widget without a parent gets (0, 0), so its own geometry origin counts as the origin.
QPoint parentOrigin(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->contentsRect().topLeft() : QPoint();
}
}

void TwipsPlacement::moveTwips(double left, double top, double width, double height)
{
    checkGeometryTwips(left, top, width, height);
    m_twips = QRectF(left, top, width, height);
    // The pixel rectangle is built relative to the contents origin and then shifted into the
    // parent's coordinates.
    m_widget->setGeometry(toPixelRect(left, top, width, height).translated(parentOrigin(m_widget)));
}

void TwipsPlacement::moveTwips(double left, double top)
{
    const QRectF r = current();
    // Keeps the size current() reports, including a size a layout gave the widget.
    moveTwips(left, top, r.width(), r.height());
}

QRectF TwipsPlacement::current() const
{
    const QRect px = m_widget->geometry().translated(-parentOrigin(m_widget));
    QRectF r = m_twips;
    // Each edge is checked on its own: if a layout changed only the width, then left, top and
    // height keep their exact stored twips.
    if (px.x() != toPixels(r.left())) r.moveLeft(toTwips(px.x()));
    if (px.y() != toPixels(r.top())) r.moveTop(toTwips(px.y()));
    if (px.width() != toPixels(r.width())) r.setWidth(toTwips(px.width()));
    if (px.height() != toPixels(r.height())) r.setHeight(toTwips(px.height()));
    return r;
}

double TwipsPlacement::leftTwips() const { return current().left(); }
double TwipsPlacement::topTwips() const { return current().top(); }
double TwipsPlacement::widthTwips() const { return current().width(); }
double TwipsPlacement::heightTwips() const { return current().height(); }

}
