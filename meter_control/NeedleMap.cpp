#include "NeedleMap.h"

#include <cmath>

namespace Dialvo {

std::optional<float> NeedleMap::angleOf(float value) const
{
    const ScaleSettings &s = m_settings;
    if (s.maxValue == s.minValue)
        return std::nullopt;
    // The range in double cannot overflow and equals the 32-bit one wherever
    // that one fits.
    const float f = float((double(value) - s.minValue) / (double(s.maxValue) - s.minValue));
    const float span = float(int(s.degreeEnd) - int(s.degreeStart));
    const float angle = s.clockwise() ? float(s.degreeEnd) - f * span : float(s.degreeStart) + f * span;
    if (!std::isfinite(angle))
        return std::nullopt;  // the angle overflows: the needle stays
    return angle;
}

std::optional<TwipPoint> NeedleMap::tipOf(float value) const
{
    const std::optional<float> angle = angleOf(value);
    if (!angle)
        return std::nullopt;
    const double rad = tenthsToRadians(*angle);
    const DialPivot &p = m_settings.pivot;
    return TwipPoint{float(p.xmid + p.dialRadius * std::cos(rad)),
                     float(p.ymid - p.dialRadius * std::sin(rad))};
}

} // namespace Dialvo
