#pragma once
// The drawing methods shared by the picture box and the printer object:
// Cls-less drawing in twips with a current position, pen width, colours,
// fill and a shared font. Coordinates are twips from the surface's top-left;
// colours are OLE colours (Line and Circle take ForeColor when given none).
//
// Line(x1, y1, x2, y2) draws a line, a box (LineMode::Box) or a filled box
// (BoxFilled) and leaves the current position at (x2, y2). Circle draws a
// circle, ellipse (aspect = height / width) or arc; angles are radians
// counter-clockwise from three o'clock, a negative angle also draws the
// radius to it (a pie); the current position goes to the centre. Print
// writes a line of text at the current position and moves down one line
// (newLine) or right by the text's width. TextWidth/TextHeight measure in
// twips with the current font.
//
// A surface implements beginDraw/endDraw: the picture box paints into its
// persistent image, the printer into the page of its document.

#include "OleColor.h"
#include "StdFont.h"

#include <QRectF>
#include <QString>

#include <cmath>
#include <limits>

class QPainter;
class QPaintDevice;

namespace crt {

enum class LineMode { Line, Box, BoxFilled };

class TwipsCanvas {
public:
    TwipsCanvas();
    virtual ~TwipsCanvas() = default;

    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    qint16 drawWidth() const { return m_drawWidth; }
    void setDrawWidth(qint16 width);      // 1..32767 pixels, else 380
    qint16 drawStyle() const { return m_drawStyle; }
    void setDrawStyle(qint16 style);      // 0..6 as the line styles, else 380
    OleColor foreColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    qint16 fillStyle() const { return m_fillStyle; }
    void setFillStyle(qint16 style);      // 0 solid .. 1 transparent .. 7, else 380
    OleColor fillColor() const { return m_fillColor; }
    void setFillColor(OleColor color);
    bool fontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool on) { m_fontTransparent = on; }
    FontRef font() const { return m_font; }
    virtual void setFont(FontRef font);   // shared; nullptr: error 424

    void Line(double x1, double y1, double x2, double y2, LineMode mode = LineMode::Line);
    void Line(double x1, double y1, double x2, double y2, OleColor color, LineMode mode = LineMode::Line);
    static constexpr double NoAngle = std::numeric_limits<double>::quiet_NaN();
    void Circle(double x, double y, double radius);
    void Circle(double x, double y, double radius, OleColor color, double start = NoAngle,
                double end = NoAngle, double aspect = 1.0);
    void PSet(double x, double y, OleColor color);
    void Print(const QString& text, bool newLine = true);
    double TextWidth(const QString& text);
    double TextHeight(const QString& text);

protected:
    // Painter on the surface, its origin at the surface's (0, 0) in device pixels.
    virtual QPainter* beginDraw() = 0;
    virtual void endDraw(const QRectF& touchedPixels) = 0;
    virtual double pixelsPerTwip() const = 0;
    virtual QPaintDevice* metricsDevice() = 0;
    virtual OleColor backColorForText() const { return 0xFFFFFF; }
    // Told of every Print, at the position the text starts (twips).
    virtual void textPrinted(double /*x*/, double /*y*/, const QString& /*text*/) {}

private:
    QPen pen(OleColor color) const;

    double m_currentX = 0;
    double m_currentY = 0;
    qint16 m_drawWidth = 1;
    qint16 m_drawStyle = 0;
    OleColor m_foreColor = 0x80000012;
    qint16 m_fillStyle = 1;
    OleColor m_fillColor = 0;
    bool m_fontTransparent = true;
    FontRef m_font;
};

}
