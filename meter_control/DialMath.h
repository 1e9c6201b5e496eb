#pragma once
// Units of the dial: lengths in twips in the dial picture (origin top left,
// y downwards), angles in tenths of a degree measured anticlockwise from east.

#include <Numeric.h>

#include <cmath>

namespace Dialvo {

struct TwipPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const TwipPoint &, const TwipPoint &) = default;
};

// Whole-number conversions round halves to the even neighbour, as the runtime does.
using crt::roundHalfEven;

// The full turn is taken as 6.2831852 on purpose, and the radians are kept in
// single precision, so angles land where the original dial put them.
inline float tenthsToRadians(double tenths)
{
    return float(tenths * 6.2831852 / 3600.0);
}

} // namespace Dialvo
