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

// A control may keep a persistent picture of its size (the meter's dial is
// one), one image pixel per device-independent pixel. A picture of more than
// 2^26 pixels (8,192 x 8,192, 256 MB) is refused with 7 "Out of memory": a few
// of the largest sizes would exhaust the machine. The page's total is not bounded.
constexpr double MaxPicturePixels = double(1 << 26);

inline bool pictureFits(int widthPixels, int heightPixels)
{
    return double(widthPixels) * double(heightPixels) <= MaxPicturePixels;
}

// Throws 7 for a control size (valid for checkSizeTwips) whose picture would not fit.
inline void checkPictureSizeTwips(double width, double height);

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

inline void checkPictureSizeTwips(double width, double height)
{
    if (!pictureFits(toPixels(width), toPixels(height)))
        throw RuntimeError(err::OutOfMemory);
}
inline double toPixelsF(double twips) { return twips / TwipsPerPixel; }
inline double toTwips(double pixels) { return pixels * TwipsPerPixel; }
inline QPointF toPixels(const QPointF& twips) { return twips / TwipsPerPixel; }
inline QPointF toTwips(const QPointF& pixels) { return pixels * TwipsPerPixel; }
inline QRect toPixelRect(double left, double top, double width, double height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

}
