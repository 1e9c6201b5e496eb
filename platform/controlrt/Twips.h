#pragma once
// Twips: the unit in which the controls keep their geometry, 15 twips per
// device-independent pixel (1440 per inch at 96 dpi). Geometry stays in twips
// as given; it is rounded to pixels only when painted or placed.

#include "RuntimeError.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>

namespace crt {

constexpr double TwipsPerPixel = 15.0;

// Geometry the runtime accepts, wherever it enters (the host's new, resize and
// page files, moves and sizes of constituents): a side of at most 32,767
// pixels, a position within as many pixels of the origin (negative positions
// are legal: controls and constituents may stand partly off an edge).
constexpr double MaxSideTwips = 32767 * TwipsPerPixel;   // 491,505

// Throws 380 for a size that is not finite, negative or larger than MaxSideTwips.
inline void checkSizeTwips(double width, double height)
{
    for (const double side : {width, height}) {
        if (!std::isfinite(side) || side < 0 || side > MaxSideTwips)
            throw RuntimeError(err::InvalidPropertyValue);
    }
}

// Throws 380 for a position that is not finite, 6 for one out of range.
inline void checkPositionTwips(double left, double top)
{
    for (const double at : {left, top}) {
        if (!std::isfinite(at))
            throw RuntimeError(err::InvalidPropertyValue);
        if (std::abs(at) > MaxSideTwips)
            throw RuntimeError(err::Overflow);
    }
}

inline void checkGeometryTwips(double left, double top, double width, double height)
{
    checkPositionTwips(left, top);
    checkSizeTwips(width, height);
}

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
