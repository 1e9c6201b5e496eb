#pragma once
// Value to needle: the angle a value gives on the scale and the needle's tip.
// Values outside the range turn the needle past the scale's ends.

#include "ScaleSettings.h"

#include <optional>

namespace Dialvo {

class NeedleMap
{
public:
    explicit NeedleMap(const ScaleSettings &settings) : m_settings(settings) {}

    // Empty while the range is empty or the angle overflows: the needle
    // stays where it is.
    std::optional<float> angleOf(float value) const;
    std::optional<TwipPoint> tipOf(float value) const;

private:
    ScaleSettings m_settings;
};

} // namespace Dialvo
