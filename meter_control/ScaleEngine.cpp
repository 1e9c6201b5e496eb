/*
 * Turns ScaleSettings into a ScaleDiv by walking every tenth of a degree from degreeStart to
 * degreeEnd inclusive, one stroke per angle. These are arc steps between ticks, major ticks every
 * majorStep tenths and minor ticks every minorStep tenths after the latest major tick. Labels
 * start at maxValue when clockwise, else at minValue, and each major tick after the first takes
 * labelValue(k).
 */
#include "ScaleEngine.h"

#include <algorithm>
#include <limits>

namespace Dialvo {

namespace {

bool fitsInt32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min()
        && v <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

std::int64_t ScaleEngine::labelValue(const ScaleSettings &s, int k)
{
    // The range is taken in 64 bits, so maxValue - minValue cannot overflow. Example: min 0, max
    // 100, 5 major divisions, k = 2 gives product 200 and step 40, so the clockwise label is 100 -
    // 40 = 60.
    const std::int64_t range = std::int64_t(s.maxValue) - s.minValue;
    const std::int64_t product = range * k;
    double step;
    if (fitsInt32(range) && fitsInt32(product))
        step = float(product) / float(s.numMajorDiv);
    else
        step = double(product) / s.numMajorDiv;
    const double label = s.clockwise() ? double(s.maxValue) - step : double(s.minValue) + step;
    return std::int64_t(roundHalfEven(label));
}

ScaleDiv ScaleEngine::divide(const ScaleSettings &s)
{
    ScaleDiv div;
    if (!divides(s))
        return div;
    div.drawn = true;

    const float q = float(s.labelOffset / 100.0);
    const float radius = s.pivot.dialRadius;
    const float xmid = s.pivot.xmid;
    const float ymid = s.pivot.ymid;
    const int start = s.degreeStart;
    const int end = s.degreeEnd;

    auto outerOffset = [radius](int angle) {
        const double rad = tenthsToRadians(angle);
        return TwipPoint{float(radius * std::cos(rad)), float(radius * std::sin(rad))};
    };

    // Example: degrees 100 to 1700 with 5 major and 5 minor divisions give majorStep 1600/5 = 320
    // and minorStep 64. Major ticks fall at 100, 420, 740, 1060, 1380 and 1700.
    div.majorStep = int(roundHalfEven(double(end - start) / s.numMajorDiv));
    div.minorStep = int(roundHalfEven(double(div.majorStep) / s.numMinorDiv));
    const int majorStep = div.majorStep;
    const int minorStep = div.minorStep;

    const TwipPoint startOffset = outerOffset(start);
    TwipPoint arcFrom{xmid + startOffset.x, ymid - startOffset.y};
    int nextMajor = start;
    int nextMinor = start + minorStep;
    int k = 1;
    std::int64_t label = s.clockwise() ? s.maxValue : s.minValue;

    div.strokes.reserve(std::size_t(std::max(0, end - start + 1)));
    for (int a = start; a <= end; ++a) {
        const TwipPoint d = outerOffset(a);
        const TwipPoint outer{xmid + d.x, ymid - d.y};
        ScaleStroke stroke;
        stroke.angle = a;
        // Ticks never move arcFrom, so the arc step after a tick joins from the last arc point
        // before that tick, or from the start point.
        if (a != nextMajor && a != nextMinor) {
            stroke.kind = ScaleStroke::Arc;
            stroke.from = arcFrom;
            stroke.to = outer;
            arcFrom = outer;
        } else if (a == nextMajor) {
            // Major ticks run inward to 0.9 of the radius and minor ticks to 0.93, so minor ticks
            // are the shorter ones.
            const TwipPoint inner{float(xmid + 0.9 * d.x), float(ymid - 0.9 * d.y)};
            const float sign = s.labelOutside ? 1.0f : -1.0f;
            const float dx = sign * q * d.x;
            const float dy = sign * q * d.y;
            stroke.kind = ScaleStroke::Major;
            stroke.from = outer;
            stroke.to = inner;
            stroke.labelValue = label;
            stroke.labelCentre = {inner.x + dx, inner.y - dy};
            label = labelValue(s, k);
            nextMajor += majorStep;
            // Minor ticks restart from each major tick, so rounding in minorStep does not build
            // up. A minor tick that lands on nextMajor is drawn as a major tick, because that
            // branch is tested first.
            nextMinor = a + minorStep;
            ++k;
        } else {
            stroke.kind = ScaleStroke::Minor;
            stroke.from = outer;
            stroke.to = {float(xmid + 0.93 * d.x), float(ymid - 0.93 * d.y)};
            stroke.lineWidth = 1;
            nextMinor += minorStep;
        }
        div.strokes.push_back(stroke);
    }
    return div;
}

} // namespace Dialvo
