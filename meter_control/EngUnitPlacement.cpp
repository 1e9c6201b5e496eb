/*
 * Turns the unit label's position code into a left, top and alignment, from the label's size and
 * the dial's measurements.
 */
#include "EngUnitPlacement.h"

namespace Dialvo {

std::optional<EngUnitPlace> PlaceEngUnit(const EngUnitInput &in)
{
    if (!in.labelVisible)
        return std::nullopt;
    const float w = in.labelWidth;
    const float h = in.labelHeight;
    const float s = in.dialInnerWidth;
    switch (in.position) {
    case 0: return EngUnitPlace{0, in.titleHeight, 0};
    case 1: return EngUnitPlace{s - w, in.titleHeight, 1};
    // Centred in both directions: with S 3000, w 600, H 2400 and h 300, the label goes to left
    // 1200, top 1050.
    case 2: return EngUnitPlace{(s - w) * 0.5f, (in.dialHeight - h) * 0.5f, 2};
    case 3: return EngUnitPlace{0, in.panelTop - h, 0};
    case 4: return EngUnitPlace{s - w, in.panelTop - h, 1};
    default: return std::nullopt;
    }
}

} // namespace Dialvo
