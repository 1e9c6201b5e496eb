#pragma once
// What shapes the scale and the needle: a copy of the meter's members, so the
// geometry can be computed without the control.

#include "RotateCenter.h"

#include <cstdint>

namespace Dialvo {

struct ScaleSettings {
    std::int16_t numMajorDiv = 5;
    std::int16_t numMinorDiv = 5;
    std::int16_t labelOffset = 20;
    std::int16_t degreeStart = 100; // tenths
    std::int16_t degreeEnd = 1700;  // tenths
    std::int32_t maxValue = 100;
    std::int32_t minValue = 0;
    std::int32_t rotateDirection = 0; // 0 clockwise, anything else anticlockwise
    bool labelOutside = false;
    DialPivot pivot;

    bool clockwise() const { return rotateDirection == 0; }
    friend bool operator==(const ScaleSettings &, const ScaleSettings &) = default;
};

} // namespace Dialvo
