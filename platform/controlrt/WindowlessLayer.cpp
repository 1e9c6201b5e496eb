/*
 * Acts as an event filter on a host widget. It reroutes the host's paint events so the host paints
 * first and the items after it, and it hands mouse and tooltip events to the topmost item that is
 * hit before the host sees them. m_pressed and m_afterDouble carry mouse state from one event to
 * the next, and m_holdDepth with m_held batches repaint requests.
 */
#include "WindowlessLayer.h"

#include "ErrorBoundary.h"
#include "MouseArgs.h"
#include "Twips.h"
#include "WindowlessControl.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <utility>

namespace crt {

WindowlessLayer::WindowlessLayer(QWidget* host) : QObject(host), m_host(host)
{
    host->installEventFilter(this);
}

WindowlessLayer* WindowlessLayer::find(const QWidget* host)
{
    // Only a direct child is searched, and of() reuses it, so each host has a single layer.
    return host->findChild<WindowlessLayer*>(QString(), Qt::FindDirectChildrenOnly);
}

WindowlessLayer& WindowlessLayer::of(QWidget* host)
{
    if (WindowlessLayer* layer = find(host))
        return *layer;
    // The layer is a child of the host, so Qt deletes it together with the host.
    return *new WindowlessLayer(host);
}

void WindowlessLayer::add(WindowlessControl* item)
{
    m_items.append(item);
    item->update();
}

void WindowlessLayer::remove(WindowlessControl* item)
{
    m_items.removeOne(item);
    // Clearing this keeps later move and release events from reaching the item after it is
    // deleted.
    if (m_pressed == item)
        m_pressed = nullptr;
    m_host->update();
}

void WindowlessLayer::bringToFront(WindowlessControl* item)
{
    m_items.removeOne(item);
    m_items.append(item);
    item->update();
}

void WindowlessLayer::sendToBack(WindowlessControl* item)
{
    m_items.removeOne(item);
    m_items.prepend(item);
    item->update();
}

QPointF WindowlessLayer::origin() const
{
    return m_host->contentsRect().topLeft();
}

void WindowlessLayer::holdUpdates()
{
    // Holds nest, and only the outermost one resets the region. For example, hold, hold, release
    // returns an empty region and keeps collecting; the second release returns the union.
    if (m_holdDepth++ == 0)
        m_held = QRect();
}

QRegion WindowlessLayer::releaseUpdates()
{
    // A release with no hold open returns an empty region and changes nothing.
    if (m_holdDepth == 0 || --m_holdDepth > 0)
        return {};
    return std::exchange(m_held, QRegion());
}

void WindowlessLayer::update(const QRect& area)
{
    if (m_holdDepth > 0) {
        m_held += area;
        return;
    }
    m_host->update(area);
}

WindowlessControl* WindowlessLayer::itemAt(const QPointF& twips) const
{
    // The search runs from the end of the list because the last item paints on top.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        WindowlessControl* item = *it;
        if (item->isVisible() && item->takesInput() && item->hitTest(twips))
            return item;
    }
    return nullptr;
}

void WindowlessLayer::paintItems(const QRect& area)
{
    QPainter painter(m_host);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF at = origin();
    for (WindowlessControl* item : m_items) {
        // Items wholly outside the area are left out.
        if (item->isVisible() && item->paintedRect().adjusted(-2, -2, 2, 2).intersects(area)) {
            painter.save();
            // Translating to the contents origin lets each item paint in host pixels relative to
            // that origin, as paint() expects.
            painter.translate(at);
            item->paint(painter);
            painter.restore();
        }
    }
}

bool WindowlessLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_host)
        return false;
    return eventDroppingErrors([&] { return filter(event); });
}

bool WindowlessLayer::filter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        // The event resent below passes through this filter again; the flag lets that inner pass
        // through so the host paints it.
        if (m_inPaint)
            return false;
        const auto* paint = static_cast<QPaintEvent*>(event);
        // Let the host paint itself first, then paint the items above it.
        m_inPaint = true;
        QCoreApplication::sendEvent(m_host, event);
        m_inPaint = false;
        if (!m_items.isEmpty())
            paintItems(paint->rect());
        emit painted(paint->rect());
        // Returning true keeps the host from handling the original event a second time.
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPointF twips = toTwips(me->position() - origin());
        // After a press, every event goes to the pressed item even when the pointer has left it,
        // until the release.
        WindowlessControl* item = m_pressed ? m_pressed : itemAt(twips);
        if (!item)
            return false;
        // Passing the item's top-left in host pixels makes X and Y count from the item's own
        // corner.
        MouseArgs a = mouseArgs(*me, origin() + toPixels(item->rectTwips().topLeft()));
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = item;
            emit item->MouseDown(a.button, a.shift, a.x, a.y);
            break;
        case QEvent::MouseButtonDblClick:
            m_pressed = item;
            m_afterDouble = true;
            emit item->DblClick();
            break;
        case QEvent::MouseButtonRelease: {
            const bool wasDouble = m_afterDouble;
            m_afterDouble = false;
            m_pressed = nullptr;
            emit item->MouseUp(a.button, a.shift, a.x, a.y);
            // A press on the item that is dragged off and released elsewhere gives MouseUp but no
            // Click.
            if (!wasDouble && item->hitTest(twips))
                emit item->Click();
            break;
        }
        default:
            emit item->MouseMove(a.button, a.shift, a.x, a.y);
        }
        return true;
    }
    case QEvent::ToolTip: {
        auto* he = static_cast<QHelpEvent*>(event);
        WindowlessControl* item = itemAt(toTwips(QPointF(he->pos()) - origin()));
        // With no item hit or no text, the host shows its own tooltip.
        if (!item || item->toolTipText().isEmpty())
            return false;
        QToolTip::showText(he->globalPos(), item->toolTipText(), m_host);
        return true;
    }
    default:
        return false;
    }
}

}
