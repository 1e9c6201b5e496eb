#pragma once
// PlaceEngUnit: where the unit label goes for its ObjectLocation code.

#include <cstdint>
#include <optional>

namespace Dialvo {

struct EngUnitPlace {
    float left = 0;
    float top = 0;
    int alignment = 0; // 0 left, 1 right, 2 centred
    friend bool operator==(const EngUnitPlace &, const EngUnitPlace &) = default;
};

struct EngUnitInput {
    bool labelVisible = false;
    std::int32_t position = 0;
    float labelWidth = 0;
    float labelHeight = 0;
    float dialInnerWidth = 0; // S
    float dialHeight = 0;     // H
    float titleHeight = 0;
    float panelTop = 0;
};

// Empty when the label stays where it is: hidden, or a code without a spot.
std::optional<EngUnitPlace> PlaceEngUnit(const EngUnitInput &in);

} // namespace Dialvo
