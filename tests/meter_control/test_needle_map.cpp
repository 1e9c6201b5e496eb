/*
 * Tests how a needle map turns a meter value into a needle angle, in tenths of a degree, and a tip
 * point in twips. Values outside the range carry on past the scale ends, direction 1 swaps which
 * end each limit sits at, and an empty range or a value whose angle overflows gives no needle at
 * all.
 */
#include "NeedleMap.h"

#include <gtest/gtest.h>

using namespace Dialvo;

// Direction 0 puts the minimum at 1700 and the maximum at 100, so value 25 gives 1700 - 0.25 x
// 1600 = 1300 and 150 gives -700. The tip is the pivot plus the radius along the angle, with y
// growing downward: 900 gives (1080, 1345 - 972) = (1080, 373).
TEST(NeedleMap, AngleAndTipForValuesBelowInsideAndAboveTheRange)
{
    struct Case {
        int direction;
        int minValue;
        int maxValue;
        float value;
        float angle;
        TwipPoint tip;
    };
    // Pivot (1080, 1345), radius 972, scale 10..170 degrees.
    const Case cases[] = {
        {0, 0, 100, 0, 1700, {122.767f, 1176.214f}},
        {0, 0, 100, 50, 900, {1080.0f, 373.0f}},
        {0, 0, 100, 100, 100, {2037.233f, 1176.214f}},
        {0, 0, 100, 25, 1300, {455.210f, 600.405f}},
        {0, 0, 100, 150, -700, {1412.444f, 2258.381f}},
        {0, 0, 100, -50, 2500, {747.557f, 2258.381f}},
        {1, 0, 100, 0, 100, {2037.233f, 1176.214f}},
        {1, 0, 100, 75, 1300, {455.210f, 600.405f}},
        {0, -2000000000, 2000000000, 0, 900, {1080.0f, 373.0f}},
    };
    for (const Case &c : cases) {
        ScaleSettings s;
        s.pivot = {1080, 1345, 972};
        s.rotateDirection = c.direction;
        s.minValue = c.minValue;
        s.maxValue = c.maxValue;
        const NeedleMap map(s);
        // angleOf and tipOf return something that tests false when there is no needle; every case
        // here must have one.
        ASSERT_TRUE(map.angleOf(c.value)) << c.value;
        EXPECT_EQ(*map.angleOf(c.value), c.angle) << c.value;
        const TwipPoint tip = *map.tipOf(c.value);
        EXPECT_NEAR(tip.x, c.tip.x, 0.01) << c.value;
        EXPECT_NEAR(tip.y, c.tip.y, 0.01) << c.value;
    }
}

TEST(NeedleMap, EmptyRangeOrOverflowingAngleLeavesTheNeedle)
{
    ScaleSettings s;
    s.minValue = 40;
    s.maxValue = 40;
    // With min equal to max nothing can be divided by the range, so even the value 40 itself gives
    // no tip.
    EXPECT_FALSE(NeedleMap(s).tipOf(40));
    EXPECT_FALSE(NeedleMap(s).angleOf(12));
    s.minValue = 0;
    s.maxValue = 100;
    for (const float value : {3.4e38f, -3.4e38f}) {
        EXPECT_FALSE(NeedleMap(s).angleOf(value)) << value;
        EXPECT_FALSE(NeedleMap(s).tipOf(value)) << value;
    }
}
