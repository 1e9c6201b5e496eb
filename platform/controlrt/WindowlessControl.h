#pragma once
// Base of the windowless constituents: a rectangle in twips on a host widget,
// painted and hit-tested by the host's WindowlessLayer (see there). The host
// owns the item (QObject child). Mouse signals carry the old platform's
// arguments, X and Y in twips from the item's own top-left corner.

#include "MouseArgs.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace crt {

class WindowlessLayer;

class WindowlessControl : public QObject {
    Q_OBJECT
public:
    explicit WindowlessControl(QWidget* host);
    ~WindowlessControl() override;

    QWidget* host() const;
    double left() const { return m_rect.left(); }
    double top() const { return m_rect.top(); }
    double width() const { return m_rect.width(); }
    double height() const { return m_rect.height(); }
    QRectF rectTwips() const { return m_rect; }
    virtual void move(double left, double top, double width, double height);
    void move(double left, double top) { move(left, top, width(), height()); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    QString toolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& text) { m_toolTip = text; }
    void ZOrder(int position = 0);  // 0 front, 1 back

    virtual bool takesInput() const { return true; }
    // Half-open: an item's right and bottom edges belong to its neighbour.
    virtual bool hitTest(const QPointF& twips) const
    {
        return twips.x() >= m_rect.left() && twips.x() < m_rect.right() && twips.y() >= m_rect.top()
            && twips.y() < m_rect.bottom();
    }
    // Paints in pixels of the host, relative to its contents origin.
    virtual void paint(QPainter& painter) const = 0;
    // Host pixels paint() may touch, before antialiasing.
    virtual QRect paintedRect() const { return pixelRect(); }

    void update();
    QRect pixelRect() const;  // on the host

signals:
    void Click();
    void DblClick();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);

private:
    WindowlessLayer* layer() const;

    QPointer<WindowlessLayer> m_layer;  // the host's, found once
    QRectF m_rect;
    bool m_visible = true;
    QString m_toolTip;
};

}
