/*
 * Reads the stroke list back by kind, in painting order: the angles of every stroke of one kind,
 * or the label of each major tick.
 */
#include "ScaleDiv.h"

namespace Dialvo {

std::vector<int> ScaleDiv::anglesOf(ScaleStroke::Kind kind) const
{
    std::vector<int> angles;
    for (const ScaleStroke &stroke : strokes) {
        if (stroke.kind == kind)
            angles.push_back(stroke.angle);
    }
    return angles;
}

// Only major ticks carry a label; other strokes keep the default 0.
std::vector<std::int64_t> ScaleDiv::labelValues() const
{
    std::vector<std::int64_t> values;
    for (const ScaleStroke &stroke : strokes) {
        if (stroke.kind == ScaleStroke::Major)
            values.push_back(stroke.labelValue);
    }
    return values;
}

} // namespace Dialvo
