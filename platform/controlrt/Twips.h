#pragma once
// Twips: the unit in which the controls keep their geometry, 15 twips per
// device-independent pixel (1440 per inch at 96 dpi). Geometry stays in twips
// as given; it is rounded to pixels only when painted or placed.

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>

namespace crt {

constexpr double TwipsPerPixel = 15.0;

inline int toPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
inline double toPixelsF(double twips) { return twips / TwipsPerPixel; }
inline double toTwips(double pixels) { return pixels * TwipsPerPixel; }
inline QPointF toPixels(const QPointF& twips) { return twips / TwipsPerPixel; }
inline QPointF toTwips(const QPointF& pixels) { return pixels * TwipsPerPixel; }
inline QRect toPixelRect(double left, double top, double width, double height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

}
