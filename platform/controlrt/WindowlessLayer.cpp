#include "WindowlessLayer.h"

#include "ErrorBoundary.h"
#include "MouseArgs.h"
#include "Twips.h"
#include "WindowlessControl.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <utility>

namespace crt {

WindowlessLayer::WindowlessLayer(QWidget* host) : QObject(host), m_host(host)
{
    setObjectName("crt_windowless_layer");
    host->installEventFilter(this);
}

WindowlessLayer* WindowlessLayer::find(const QWidget* host)
{
    return host->findChild<WindowlessLayer*>("crt_windowless_layer", Qt::FindDirectChildrenOnly);
}

WindowlessLayer& WindowlessLayer::of(QWidget* host)
{
    if (WindowlessLayer* layer = find(host))
        return *layer;
    return *new WindowlessLayer(host);
}

void WindowlessLayer::add(WindowlessControl* item)
{
    m_items.append(item);
    // Deleted items leave through destroyed(): when the host goes, the layer
    // may go first, and then nothing calls back into it.
    connect(item, &QObject::destroyed, this, [this](QObject* gone) {
        m_items.removeIf([gone](WindowlessControl* i) { return static_cast<QObject*>(i) == gone; });
        if (static_cast<QObject*>(m_pressed) == gone)
            m_pressed = nullptr;
        m_hostDirty = true;
        if (m_changedPending)
            m_changedBroken = true;
        m_host->update();
    });
    item->update();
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
    if (m_holdDepth++ == 0)
        m_held = QRect();
}

QRegion WindowlessLayer::releaseUpdates()
{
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
    m_hostDirty = true;
    if (m_changedPending)
        m_changedBroken = true;
    m_host->update(area);
}

void WindowlessLayer::updateChanged(const QRect& area, const QRegion& changed)
{
    if (area.isEmpty())
        return;
    const QWidget* window = m_host->window();
    const QPoint at = m_host->mapTo(window, QPoint());
    if (!m_changedPending) {
        m_changedPending = true;
        m_changedBroken = m_hostDirty;   // asked for before this change
        m_changedArea = area;
        m_changed = changed;
        m_changedAt = at;
        m_changedWindowSize = window->size();
    } else {
        if (at != m_changedAt || window->size() != m_changedWindowSize)
            m_changedBroken = true;
        m_changedArea += area;
        m_changed += changed;
    }
    m_host->update(area);
}

void WindowlessLayer::updateHost(QWidget* host, const QRegion& area)
{
    if (WindowlessLayer* layer = find(host)) {
        layer->m_hostDirty = true;
        if (layer->m_changedPending)
            layer->m_changedBroken = true;
    }
    host->update(area);
}

QRegion WindowlessLayer::paintRegion(const QPainter& painter, const QRegion& region, bool* narrowed) const
{
    if (narrowed)
        *narrowed = false;
    if (!m_narrowing)
        return region;
    // Only the window's own repaint finds the rest of the region painted.
    QBackingStore* store = m_host->window()->backingStore();
    if (!store || !painter.paintEngine() || painter.paintEngine()->paintDevice() != store->paintDevice())
        return region;
    if (narrowed)
        *narrowed = true;
    return region & m_narrowTo;
}

namespace {

bool covers(const QRegion& outer, const QRegion& inner)
{
    if (outer.rectCount() == 1) {
        const QRect bounds = outer.boundingRect();
        for (const QRect& r : inner) {
            if (!bounds.contains(r))
                return false;
        }
        return true;
    }
    return (inner - outer).isEmpty();
}

}

WindowlessControl* WindowlessLayer::itemAt(const QPointF& twips) const
{
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        WindowlessControl* item = *it;
        if (item->isVisible() && item->takesInput() && item->hitTest(twips))
            return item;
    }
    return nullptr;
}

void WindowlessLayer::paintItems(const QRegion& region)
{
    QPainter painter(m_host);
    bool narrowed = false;
    const QRegion painted = paintRegion(painter, region, &narrowed);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!narrowed) {
        paintItems(painter, region.boundingRect());
        return;
    }
    // Rectangle clips: the painter's fast path.
    for (const QRect& r : painted) {
        painter.setClipRect(r);
        paintItems(painter, r);
    }
}

void WindowlessLayer::paintItems(QPainter& painter, const QRect& area)
{
    const QPointF at = origin();
    for (WindowlessControl* item : m_items) {
        // Items wholly outside the area are left out.
        if (item->isVisible() && item->paintedRect().adjusted(-2, -2, 2, 2).intersects(area)) {
            painter.save();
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
        if (m_inPaint)
            return false;
        const auto* paint = static_cast<QPaintEvent*>(event);
        // A repaint asked for by updateChanged alone paints what changed.
        m_narrowing = false;
        m_hostDirty = false;
        if (m_changedPending) {
            const QWidget* window = m_host->window();
            if (!m_changedBroken && m_host->mapTo(window, QPoint()) == m_changedAt
                && window->size() == m_changedWindowSize && covers(m_changedArea, paint->region())) {
                m_narrowing = true;
                m_narrowTo = m_changed;
            }
            forgetChanged();
        }
        // Let the host paint itself first, then paint the items above it.
        m_inPaint = true;
        QCoreApplication::sendEvent(m_host, event);
        m_inPaint = false;
        if (!m_items.isEmpty())
            paintItems(paint->region());
        m_narrowing = false;
        emit painted(paint->rect());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPointF twips = toTwips(me->position() - origin());
        WindowlessControl* item = m_pressed ? m_pressed : itemAt(twips);
        if (!item)
            return false;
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
