/*
 * Keeps a windowless item's twips rectangle, visibility and tooltip, and turns each change into
 * repaint requests. The constructor registers the item with the layer of its host, and the
 * destructor takes it out again as long as that layer still exists.
 */
#include "WindowlessControl.h"

#include "Twips.h"
#include "WindowlessLayer.h"

#include <QWidget>

namespace crt {

WindowlessControl::WindowlessControl(QWidget* host) : QObject(host), m_layer(&WindowlessLayer::of(host))
{
    // add appends the item, so a new item starts at the top of the Z-order.
    m_layer->add(this);
}

WindowlessLayer* WindowlessControl::layer() const
{
    // Once the stored layer is gone, the layer is looked up, or made, on the host at each call.
    if (!m_layer && host())
        return &WindowlessLayer::of(host());
    return m_layer;
}

WindowlessControl::~WindowlessControl()
{
    if (m_layer)
        m_layer->remove(this);
}

QWidget* WindowlessControl::host() const
{
    return qobject_cast<QWidget*>(parent());
}

void WindowlessControl::move(double left, double top, double width, double height)
{
    checkGeometryTwips(left, top, width, height);
    // Requests are made before and after the change, so both the old area and the new area
    // repaint.
    update();
    m_rect = QRectF(left, top, width, height);
    update();
}

void WindowlessControl::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (QWidget* h = host())
        h->update(pixelRect().adjusted(-4, -4, 4, 4));
}

void WindowlessControl::ZOrder(int position)
{
    WindowlessLayer& layer = WindowlessLayer::of(host());
    if (position == 0)
        layer.bringToFront(this);
    else
        layer.sendToBack(this);
}

QRect WindowlessControl::pixelRect() const
{
    const WindowlessLayer* l = layer();
    const QPointF o = l ? l->origin() : QPointF();
    return toPixelRect(m_rect.left(), m_rect.top(), m_rect.width(), m_rect.height()).translated(o.toPoint());
}

void WindowlessControl::update()
{
    if (WindowlessLayer* l = layer())
        l->update(pixelRect().adjusted(-8, -8, 8, 8));
}

}
