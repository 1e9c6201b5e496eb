#pragma once
// Divides the scale: arc steps of one tenth of a degree, major ticks with their
// whole-number labels, minor ticks counted from the last major tick.

#include "ScaleDiv.h"
#include "ScaleSettings.h"

namespace Dialvo {

class ScaleEngine
{
public:
    static ScaleDiv divide(const ScaleSettings &settings);
    // False when a division count is 0: there is nothing to draw.
    static bool divides(const ScaleSettings &settings)
    {
        return settings.numMajorDiv != 0 && settings.numMinorDiv != 0;
    }

    // Label k (k = 1 follows the start label). Wide ranges are computed without
    // 32-bit overflow; where the 32-bit product fits, the single-precision
    // quotient the labels always had is kept.
    static std::int64_t labelValue(const ScaleSettings &settings, int k);
};

} // namespace Dialvo
