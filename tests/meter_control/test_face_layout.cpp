/*
 * Checks of two pure functions over twip rectangles. layoutFace takes the control's size and the
 * designed title, reading, panel, alarm icon and logo. It returns their laid-out rectangles, the
 * dial size and the needle length, or, for a control that is too narrow, only a width to widen to.
 * PlaceEngUnit returns a label spot and alignment for positions 0 to 4, and none otherwise.
 */
#include "EngUnitPlacement.h"
#include "FaceLayout.h"

#include <gtest/gtest.h>

using namespace Dialvo;

namespace {

// The designed face, with a dial border of 30 twips (S = W - 30).
FaceLayoutInput designedFace(float width, float height)
{
    FaceLayoutInput in;
    in.controlWidth = width;
    in.controlInnerHeight = height;
    in.dialBorder = 30;
    in.title = {0, 0, 2115, 315};
    in.reading = {1200, 1080, 915, 315};
    in.panel = {0, 1080, 2115, 360};
    in.alarmIcon = {1680, 600, 270, 270};
    in.logo = {0, 1200, 1095, 195};
    return in;
}

} // namespace

TEST(FaceLayout, DesignedSizeLaysOutPanelReadingIconAndLogo)
{
    // At 2160 x 1860 the numbers work out as follows. dialInnerWidth is 2160 - 30 = 2130 and the
    // needle is 2160 / 2 = 1080. The panel sits at the bottom, at 1860 - 360 = 1500. The 1000-wide
    // reading ends at S, so it starts at 2130 - 1000 = 1130.
    const FaceLayoutResult r = layoutFace(designedFace(2160, 1860));
    EXPECT_FALSE(r.widenTo);
    EXPECT_EQ(r.dialHeight, 1860);
    EXPECT_EQ(r.dialInnerWidth, 2130);
    EXPECT_EQ(r.needleLength, 1080);
    EXPECT_EQ(r.title, (TwipRect{0, 0, 2160, 315}));
    EXPECT_EQ(r.panel, (TwipRect{0, 1500, 2160, 360}));
    EXPECT_EQ(r.reading, (TwipRect{1130, 1505, 1000, 315}));
    // The centred icon overlaps the reading but logo, gap and icon do not fit
    // left of it, so it stays centred.
    EXPECT_EQ(r.alarmIcon, (TwipRect{930, 1545, 270, 270}));
    // The logo is centred vertically in the panel: 1500 + (360 - 195) / 2 = 1582.5.
    EXPECT_EQ(r.logo, (TwipRect{0, 1582.5f, 1095, 195}));
}

TEST(FaceLayout, NarrowControlIsWidenedAndNotLaidOut)
{
    struct Case {
        float width;
        bool widened;
    };
    // Widths up to 1000 are only widened, to exactly 1000: the reading is kept as designed and
    // there is no needle length. At 1001 the face is laid out.
    for (const Case c : {Case{900, true}, Case{1000, true}, Case{1001, false}}) {
        const FaceLayoutInput in = designedFace(c.width, 1860);
        const FaceLayoutResult r = layoutFace(in);
        EXPECT_EQ(r.widenTo.has_value(), c.widened) << c.width;
        if (c.widened) {
            EXPECT_EQ(*r.widenTo, 1000);
            EXPECT_EQ(r.reading, in.reading);
            EXPECT_FALSE(r.needleLength);
        }
    }
}

TEST(FaceLayout, ReadingWidthSwitchesAbove1495)
{
    struct Case {
        float width;
        float readingWidth;
    };
    // Below 1165 the room right of the logo is negative; the box refuses
    // that width and keeps its own (915).
    for (const Case c : {Case{1495, 1495 - 30 - 1095 - 40}, Case{1496, 1000}, Case{1200, 1200 - 30 - 1095 - 40},
                         Case{1165, 0}, Case{1164, 915}, Case{1050, 915}}) {
        const FaceLayoutResult r = layoutFace(designedFace(c.width, 1860));
        // Below 1496 the reading takes the room right of the logo less 40; at 1495 that is 1495 -
        // 30 - 1095 - 40 = 330. In every case the reading ends at S.
        EXPECT_EQ(r.reading.width, c.readingWidth) << c.width;
        EXPECT_EQ(r.reading.left, c.width - 30 - c.readingWidth) << c.width;
    }
}

TEST(FaceLayout, IconMovesLeftOfReadingOnlyWhenLogoGapAndIconFit)
{
    struct Case {
        float logoWidth;
        float iconLeft;
    };
    // Control 2000 wide: S = 1970, reading from 970; centred icon at 850 overlaps.
    for (const Case c : {Case{500, 700}, Case{669, 700}, Case{670, 850}, Case{1095, 850}}) {
        FaceLayoutInput in = designedFace(2000, 1860);
        in.logo.width = c.logoWidth;
        EXPECT_EQ(layoutFace(in).alarmIcon.left, c.iconLeft) << c.logoWidth;
    }
}

TEST(FaceLayout, NeedleLengthFollowsHalfWidthHalvesToEven)
{
    struct Case {
        float width;
        int needleLength;
    };
    // The needle is half the width, rounded half to even: 2165 / 2 = 1082.5 gives 1082, and 2175 /
    // 2 = 1087.5 gives 1088.
    for (const Case c : {Case{2165, 1082}, Case{2175, 1088}, Case{4000, 2000}}) {
        const FaceLayoutResult r = layoutFace(designedFace(c.width, 1860));
        EXPECT_EQ(r.needleLength, c.needleLength) << c.width;
    }
    FaceLayoutInput manual = designedFace(2160, 1860);
    // With manual adjustment set, no needle length is computed.
    manual.manualAdjustment = true;
    EXPECT_FALSE(layoutFace(manual).needleLength);
}

TEST(PlaceEngUnit, SpotAndAlignmentPerPosition)
{
    struct Case {
        int position;
        std::optional<EngUnitPlace> expected;
    };
    // The label is 420 x 195 on a 2130 inner width. Right spots start at 2130 - 420 = 1710 and the
    // centre spot at 855. Tops are under the title at 315, above the panel at 1500 - 195 = 1305,
    // or dial-centred at (1860 - 195) / 2 = 832.5.
    const Case cases[] = {
        {0, EngUnitPlace{0, 315, 0}},
        {1, EngUnitPlace{1710, 315, 1}},
        {2, EngUnitPlace{855, 832.5f, 2}},
        {3, EngUnitPlace{0, 1305, 0}},
        {4, EngUnitPlace{1710, 1305, 1}},
        {5, std::nullopt},
        {8, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case &c : cases) {
        EngUnitInput in;
        in.labelVisible = true;
        in.position = c.position;
        in.labelWidth = 420;
        in.labelHeight = 195;
        in.dialInnerWidth = 2130;
        in.dialHeight = 1860;
        in.titleHeight = 315;
        in.panelTop = 1500;
        EXPECT_EQ(PlaceEngUnit(in), c.expected) << c.position;
        // A hidden label gets no place at any position.
        in.labelVisible = false;
        EXPECT_EQ(PlaceEngUnit(in), std::nullopt) << c.position;
    }
}
