#pragma once
// Windowless shape: rectangle (0), square (1), oval (2), circle (3), rounded
// rectangle (4) or rounded square (5); squares and circles are the largest
// that fit, centred. Fill: FillStyle 0 solid in FillColor, 1 transparent,
// 2..7 hatched; BackStyle 1 paints BackColor under the fill. BorderStyle 0
// draws no outline, 1 solid, 2..5 dashed and dotted; BorderWidth in pixels.
// A shape takes no mouse input: clicks go to what lies below.

#include "OleColor.h"
#include "WindowlessControl.h"

namespace crt {

class Shape : public WindowlessControl {
    Q_OBJECT
public:
    explicit Shape(QWidget* host) : WindowlessControl(host) {}

    qint16 shape() const { return m_shape; }
    void setShape(qint16 shape);             // 0..5, else 380
    qint16 fillStyle() const { return m_fillStyle; }
    void setFillStyle(qint16 style);         // 0..7, else 380
    OleColor fillColor() const { return m_fillColor; }
    void setFillColor(OleColor color);
    qint16 backStyle() const { return m_backStyle; }
    void setBackStyle(qint16 style);         // 0..1
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);       // 0..6
    OleColor borderColor() const { return m_borderColor; }
    void setBorderColor(OleColor color);
    qint16 borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qint16 width);       // 1..8192

    bool takesInput() const override { return false; }
    void paint(QPainter& painter) const override;

private:
    qint16 m_shape = 0;
    qint16 m_fillStyle = 1;
    OleColor m_fillColor = 0;
    qint16 m_backStyle = 0;
    OleColor m_backColor = 0x80000005;
    qint16 m_borderStyle = 1;
    OleColor m_borderColor = 0x80000008;
    qint16 m_borderWidth = 1;
};

// Pen style of the BorderStyle codes of shapes and lines (0 none, 1 solid,
// 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid).
Qt::PenStyle penStyleOf(qint16 borderStyle);

}
