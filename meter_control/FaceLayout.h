#pragma once
// The face arrangement done on every resize: dial picture height, reading box,
// alarm icon, logo and panel strip, and the automatic needle length.

#include "DialMath.h"

#include <cstdint>
#include <optional>

namespace Dialvo {

struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const TwipRect &, const TwipRect &) = default;
};

struct FaceLayoutInput {
    float controlWidth = 0;       // width of the control base
    float controlInnerHeight = 0; // its ScaleHeight
    float dialBorder = 0;         // W - S: what the dial picture's border takes
    bool manualAdjustment = false;
    // Current places and sizes of the constituents, relative to the dial.
    TwipRect title;
    TwipRect reading;
    TwipRect panel;
    TwipRect alarmIcon;
    TwipRect logo;
};

struct FaceLayoutResult {
    // Set when the control is too narrow: the only step is widening it, and
    // the width change comes back as a new resize.
    std::optional<float> widenTo;
    float dialHeight = 0;
    float dialInnerWidth = 0; // S
    std::optional<std::int32_t> needleLength; // unset in manual mode
    TwipRect title;
    TwipRect reading;
    TwipRect panel;
    TwipRect alarmIcon;
    TwipRect logo;
};

FaceLayoutResult layoutFace(const FaceLayoutInput &in);

} // namespace Dialvo
