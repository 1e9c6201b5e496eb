#pragma once
// Windowless constituents (labels, images, shapes, lines) have no window of
// their own: the widget they sit on (their host: the control, a picture box,
// any QWidget) paints them above its own painting and passes them the mouse.
// The layer does that as an event filter on the host, so any widget can be a
// host: WindowlessLayer::of(host) makes the layer on first use.
//
// Z-order: items paint in list order, the last on top; ZOrder(0) brings an
// item to the front, ZOrder(1) sends it to the back. Hit testing goes from
// the top down to the first visible item that takes input (labels and images
// do, shapes and lines don't) and contains the point; that item gets the
// mouse events and the host does not. Without a hit the host gets them.
// Positions are twips from the host's contents rectangle.
//
// Ownership: the layer is a child of its host; the items are children of the
// host too (Qt deletes them with it) and leave the layer when deleted.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

class QPainter;
class QWidget;

namespace crt {

class WindowlessControl;

class WindowlessLayer : public QObject {
    Q_OBJECT
public:
    static WindowlessLayer& of(QWidget* host);

    QWidget* host() const { return m_host; }
    const QList<WindowlessControl*>& items() const { return m_items; }
    WindowlessControl* itemAt(const QPointF& twips) const;  // topmost visible item taking input

    void add(WindowlessControl* item);
    void bringToFront(WindowlessControl* item);
    void sendToBack(WindowlessControl* item);
    QPointF origin() const;  // pixel position of the hosts's (0, 0)

    // Between holdUpdates and releaseUpdates the items' repaint requests are
    // only collected: releaseUpdates returns their union (host pixels) for
    // the caller to repaint with whatever else it changed.
    void holdUpdates();
    QRegion releaseUpdates();
    void update(const QRect& area);  // an item's repaint request

    // Asks for a repaint of the area (host pixels) in which only `changed`
    // differs from what the window shows. The window's next repaint of the
    // host then paints the host and its items in what changed only, as long
    // as it asks for no more than such areas and nothing else was asked for
    // meanwhile (an item's or the host's own repaint, a move of the host in
    // its window, a resize of the window): then it paints all it asks for.
    void updateChanged(const QRect& area, const QRegion& changed);
    // A repaint of the host that no paint may narrow; through the host's
    // layer when it has one.
    static void updateHost(QWidget* host, const QRegion& area);
    // The part of a paint's region the painter paints (see updateChanged);
    // `narrowed` tells whether it is less than the region.
    QRegion paintRegion(const QPainter& painter, const QRegion& region, bool* narrowed = nullptr) const;
    static WindowlessLayer* find(const QWidget* host);  // null before its first use

signals:
    // The host's repaint of the area is done, items included: what lies above
    // them may paint now (on the host, as in its paint event).
    void painted(const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool filter(QEvent* event);

private:
    explicit WindowlessLayer(QWidget* host);
    void paintItems(const QRegion& region);
    void paintItems(QPainter& painter, const QRect& area);  // host pixels
    void forgetChanged() { m_changedPending = m_changedBroken = false; }

    QWidget* m_host;
    QList<WindowlessControl*> m_items;
    WindowlessControl* m_pressed = nullptr;  // gets move and up after a down on it
    bool m_afterDouble = false;  // the release that ends a double click is no click
    bool m_inPaint = false;
    int m_holdDepth = 0;
    QRegion m_held;
    // A repaint asked for by updateChanged.
    bool m_changedPending = false;
    bool m_hostDirty = false;  // a repaint that no paint may narrow is asked for
    bool m_changedBroken = false;
    QRegion m_changedArea;
    QRegion m_changed;
    QPoint m_changedAt;        // the host's place in its window then
    QSize m_changedWindowSize;
    bool m_narrowing = false;  // in a paint narrowed to m_narrowTo
    QRegion m_narrowTo;
};

}
