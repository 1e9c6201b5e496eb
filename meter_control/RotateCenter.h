#pragma once
// CalcRotateCenter: the needle's pivot and the scale radius, from the dial's
// size and the RotateCenter code, or from the manual settings.

#include "DialMath.h"

#include <cstdint>

namespace Dialvo {

struct DialPivot {
    float xmid = 0;
    float ymid = 0;
    float dialRadius = 0;
    friend bool operator==(const DialPivot &, const DialPivot &) = default;
};

struct RotateCenterInput {
    bool manualAdjustment = false;
    bool labelOutside = false;
    std::int32_t rotateCenter = 6;
    std::int32_t needleLength = 0;
    float width = 0;         // W: outer width of the dial picture
    float height = 0;        // H: outer height of the dial picture
    float readingHeight = 0; // t: height of the reading box
};

// `previous` is what the members hold now: manual mode keeps its pivot, and an
// unknown code keeps pivot and radius.
DialPivot CalcRotateCenter(const RotateCenterInput &in, const DialPivot &previous);

// Top-left corner of the needle hub centred on the pivot.
TwipPoint hubTopLeft(const DialPivot &pivot, float hubWidth, float hubHeight);

} // namespace Dialvo
