#pragma once
// Placement of a windowed constituent in twips inside its parent's contents
// rectangle. The exact twips are kept as given and rounded only for the
// widget; once the widget has another pixel geometry (moved by a layout or
// the window system) the pixels decide.

#include <QRectF>

class QWidget;

namespace crt {

class TwipsPlacement {
public:
    explicit TwipsPlacement(QWidget* widget) : m_widget(widget) {}

    void moveTwips(double left, double top, double width, double height);
    void moveTwips(double left, double top);
    double leftTwips() const;
    double topTwips() const;
    double widthTwips() const;
    double heightTwips() const;

private:
    QRectF current() const;
    QWidget* m_widget;
    QRectF m_twips;
};

}
