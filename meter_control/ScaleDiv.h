#pragma once
// The scale as a value: every line DrawScale paints, in painting order, with
// the label that goes with each major tick.

#include "DialMath.h"

#include <cstdint>
#include <vector>

namespace Dialvo {

struct ScaleStroke {
    enum Kind { Arc, Major, Minor };
    Kind kind = Arc;
    int angle = 0; // tenths of a degree
    TwipPoint from;
    TwipPoint to;
    int lineWidth = 2;
    // Major ticks only: the label and the point its text is centred on.
    std::int64_t labelValue = 0;
    TwipPoint labelCentre;
};

struct ScaleDiv {
    bool drawn = false; // false: a division count is 0 and nothing is touched
    int majorStep = 0;  // M, tenths
    int minorStep = 0;  // m, tenths
    std::vector<ScaleStroke> strokes;

    std::vector<int> anglesOf(ScaleStroke::Kind kind) const;
    std::vector<std::int64_t> labelValues() const;
};

} // namespace Dialvo
