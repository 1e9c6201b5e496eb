#pragma once
// Windowless line from (X1, Y1) to (X2, Y2), twips on the host, in
// BorderColor, BorderWidth pixels wide. A line takes no mouse input.

#include "OleColor.h"
#include "WindowlessControl.h"

namespace crt {

class Line : public WindowlessControl {
    Q_OBJECT
public:
    explicit Line(QWidget* host) : WindowlessControl(host) {}

    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    void setPoints(double x1, double y1, double x2, double y2);
    OleColor borderColor() const { return m_color; }
    void setBorderColor(OleColor color);
    qint16 borderWidth() const { return m_width; }
    void setBorderWidth(qint16 width);  // 1..8192, else 380
    qint16 borderStyle() const { return m_style; }
    void setBorderStyle(qint16 style);  // 0..6, else 380

    bool takesInput() const override { return false; }
    void paint(QPainter& painter) const override;
    QRect paintedRect() const override { return pixelRect().adjusted(-m_width, -m_width, m_width, m_width); }

private:
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    OleColor m_color = 0x80000008;
    qint16 m_width = 1;
    qint16 m_style = 1;
};

}
