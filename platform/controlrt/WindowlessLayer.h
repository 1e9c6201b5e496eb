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
// host too (Qt deletes them with it) and leave the layer when deleted (when
// the host goes, the layer may go first: the items then leave nothing).

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>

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
    void remove(WindowlessControl* item);  // an item being deleted
    void bringToFront(WindowlessControl* item);
    void sendToBack(WindowlessControl* item);
    QPointF origin() const;  // pixel position of the hosts's (0, 0)

    // Between holdUpdates and releaseUpdates the items' repaint requests are
    // only collected: releaseUpdates returns their union (host pixels) for
    // the caller to repaint with whatever else it changed.
    void holdUpdates();
    QRegion releaseUpdates();
    void update(const QRect& area);  // an item's repaint request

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
    void paintItems(const QRect& area);  // host pixels

    QWidget* m_host;
    QList<WindowlessControl*> m_items;
    WindowlessControl* m_pressed = nullptr;  // gets move and up after a down on it
    bool m_afterDouble = false;  // the release that ends a double click is no click
    bool m_inPaint = false;
    int m_holdDepth = 0;
    QRegion m_held;
};

}
