/*
 * Tests how CalcRotateCenter places the dial pivot and radius for each of the nine pivot codes,
 * for two sizes, with labels inside and outside the circle. It takes a RotateCenterInput and the
 * previous DialPivot. An unknown code returns the previous pivot, and manual adjustment keeps its
 * centre. hubTopLeft is checked apart from these, as a plain offset from the pivot.
 */
#include "RotateCenter.h"

#include <gtest/gtest.h>

using namespace Dialvo;

namespace {

// One table row: the meter size in twips, whether labels sit outside, the pivot code and the pivot
// and radius it must give.
struct PivotCase {
    float width;
    float height;
    bool labelOutside;
    int rotateCenter;
    DialPivot expected;
};

// Reading box 315 high; expected values are exact in single precision.
const PivotCase kPivotCases[] = {
    {2160, 1860, false, 0, {200, 515, 1210.5f}},
    {2160, 1860, false, 1, {1960, 515, 1210.5f}},
    {2160, 1860, false, 2, {1080, 972.5f, 695.25f}},
    {2160, 1860, false, 3, {200, 1345, 1210.5f}},
    {2160, 1860, false, 4, {1960, 1345, 1210.5f}},
    {2160, 1860, false, 5, {1080, 515, 972}},
    {2160, 1860, false, 6, {1080, 1345, 972}},
    {2160, 1860, false, 7, {200, 872.5f, 605.25f}},
    {2160, 1860, false, 8, {1960, 872.5f, 605.25f}},
    {2160, 1860, true, 0, {200, 515, 1076}},
    {2160, 1860, true, 1, {1960, 515, 1076}},
    {2160, 1860, true, 2, {1080, 972.5f, 618}},
    {2160, 1860, true, 3, {200, 1345, 1076}},
    {2160, 1860, true, 4, {1960, 1345, 1076}},
    {2160, 1860, true, 5, {1080, 515, 864}},
    {2160, 1860, true, 6, {1080, 1345, 864}},
    {2160, 1860, true, 7, {200, 872.5f, 538}},
    {2160, 1860, true, 8, {1960, 872.5f, 538}},
    {4000, 3000, false, 0, {200, 515, 2236.5f}},
    {4000, 3000, false, 1, {3800, 515, 2236.5f}},
    {4000, 3000, false, 2, {2000, 1542.5f, 1208.25f}},
    {4000, 3000, false, 3, {200, 2485, 2236.5f}},
    {4000, 3000, false, 4, {3800, 2485, 2236.5f}},
    {4000, 3000, false, 5, {2000, 515, 1800}},
    {4000, 3000, false, 6, {2000, 2485, 1800}},
    {4000, 3000, false, 7, {200, 1442.5f, 1118.25f}},
    {4000, 3000, false, 8, {3800, 1442.5f, 1118.25f}},
    {4000, 3000, true, 0, {200, 515, 1988}},
    {4000, 3000, true, 1, {3800, 515, 1988}},
    {4000, 3000, true, 2, {2000, 1542.5f, 1074}},
    {4000, 3000, true, 3, {200, 2485, 1988}},
    {4000, 3000, true, 4, {3800, 2485, 1988}},
    {4000, 3000, true, 5, {2000, 515, 1600}},
    {4000, 3000, true, 6, {2000, 2485, 1600}},
    {4000, 3000, true, 7, {200, 1442.5f, 994}},
    {4000, 3000, true, 8, {3800, 1442.5f, 994}},
    // Narrow and tall: corners follow the width, the centre the height only,
    // so its circle reaches past the side edges.
    {1200, 3000, false, 0, {200, 515, 900}},
    {1200, 3000, false, 2, {600, 1542.5f, 1208.25f}},
};

} // namespace

// Corner codes 0, 1, 3 and 4 sit 200 in from a side and 515 from the top or bottom. At 2160 x
// 1860, code 0 takes 0.9 x (1860 - 515) = 1210.5, and 0.8 x 1345 = 1076 with labels outside. In
// the narrow 1200 case the width limits it instead, at 0.9 x (1200 - 200) = 900. Codes 5 and 6
// take 0.9 x half the width, 972. Codes 2, 7 and 8 take 0.9 x (ymid - 200), so ymid 972.5 gives
// 695.25.
TEST(CalcRotateCenter, PivotAndRadiusForEveryCode)
{
    for (const PivotCase &c : kPivotCases) {
        RotateCenterInput in;
        in.labelOutside = c.labelOutside;
        in.rotateCenter = c.rotateCenter;
        in.width = c.width;
        in.height = c.height;
        in.readingHeight = 315;
        const DialPivot got = CalcRotateCenter(in, {});
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " outside=" << c.labelOutside
                                        << " code=" << c.rotateCenter);
        EXPECT_EQ(got.xmid, c.expected.xmid);
        EXPECT_EQ(got.ymid, c.expected.ymid);
        EXPECT_EQ(got.dialRadius, c.expected.dialRadius);
    }
}

// For 9, -1 and 100 the previous pivot passed as the second argument comes back whole, size and
// reading height notwithstanding.
TEST(CalcRotateCenter, UnknownCodeKeepsPivotAndRadius)
{
    const DialPivot previous{123, 456, 789};
    for (int code : {9, -1, 100}) {
        RotateCenterInput in;
        in.rotateCenter = code;
        in.width = 2160;
        in.height = 1860;
        in.readingHeight = 315;
        EXPECT_EQ(CalcRotateCenter(in, previous), previous) << code;
    }
}

// With manual adjustment the previous centre stays and only the radius changes, to 0.9 x the
// needle length: 1000 gives 900. The outside flag does not change that factor, unlike in the
// automatic codes.
TEST(CalcRotateCenter, ManualModeTakesRadiusFromNeedleLengthOnly)
{
    const DialPivot previous{300, 400, 5};
    for (bool outside : {false, true}) {
        RotateCenterInput in;
        in.manualAdjustment = true;
        in.labelOutside = outside;
        in.rotateCenter = 0;
        in.needleLength = 1000;
        in.width = 2160;
        in.height = 1860;
        in.readingHeight = 315;
        EXPECT_EQ(CalcRotateCenter(in, previous), (DialPivot{300, 400, 900})) << outside;
    }
}

TEST(CalcRotateCenter, HubIsCentredOnThePivot)
{
    // The top left is the pivot less half the hub size: 1080 - 65 = 1015 and 1345 - 65 = 1280.
    EXPECT_EQ(hubTopLeft({1080, 1345, 972}, 130, 130), (TwipPoint{1015, 1280}));
}
