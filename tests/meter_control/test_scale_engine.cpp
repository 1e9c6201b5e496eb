/*
 * Tests how the scale engine divides the span between a start and an end angle, in tenths of a
 * degree, into major ticks, minor ticks and a continuous arc, and which value each major label
 * shows. divide takes a ScaleSettings and returns a ScaleDiv. That result holds the two steps, a
 * drawn flag and one stroke per tenth of a degree; anglesOf and labelValues read it back by kind.
 * Every case starts from the same pivot and radius and changes only the settings it checks.
 */
#include "ScaleEngine.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Dialvo;

namespace {

// Only the pivot and radius are set. The first test pins the rest down: 100 to 1700, five majors
// of five minors each, range 0..100, clockwise.
ScaleSettings defaults()
{
    ScaleSettings s;
    s.pivot = {1080, 1345, 972};
    return s;
}

// Adds each offset to start, giving the expected minor angles after one major.
std::vector<int> stepsFrom(int start, std::initializer_list<int> offsets)
{
    std::vector<int> angles;
    for (int o : offsets)
        angles.push_back(start + o);
    return angles;
}

} // namespace

TEST(ScaleEngine, DefaultScaleTicksAndLabels)
{
    // 1600 tenths over five majors is 320, and 320 over five minors is 64. That puts four minors
    // between each pair of majors and none after the last major at 1700.
    const ScaleDiv div = ScaleEngine::divide(defaults());
    ASSERT_TRUE(div.drawn);
    EXPECT_EQ(div.majorStep, 320);
    EXPECT_EQ(div.minorStep, 64);
    EXPECT_EQ(div.anglesOf(ScaleStroke::Major), (std::vector<int>{100, 420, 740, 1060, 1380, 1700}));
    // Clockwise, the start angle carries the maximum: 100 at 100, falling by 20 to 0 at 1700.
    EXPECT_EQ(div.labelValues(), (std::vector<std::int64_t>{100, 80, 60, 40, 20, 0}));
    std::vector<int> minors;
    for (int major : {100, 420, 740, 1060, 1380}) {
        for (int a : stepsFrom(major, {64, 128, 192, 256}))
            minors.push_back(a);
    }
    EXPECT_EQ(div.anglesOf(ScaleStroke::Minor), minors);
    // One stroke per tenth; a tick takes the arc's place at its angle.
    EXPECT_EQ(div.strokes.size(), 1601u);
}

TEST(ScaleEngine, ArcIsContinuousAcrossTicks)
{
    const ScaleDiv div = ScaleEngine::divide(defaults());
    // Each arc stroke must begin where the previous arc stroke ended, with ticks skipped. The
    // first major's from point, on the circle at the start angle, seeds the chain.
    TwipPoint last = div.strokes.front().from;
    for (const ScaleStroke &s : div.strokes) {
        if (s.kind != ScaleStroke::Arc)
            continue;
        EXPECT_EQ(s.from, last) << s.angle;
        last = s.to;
    }
}

TEST(ScaleEngine, LabelsPerDirectionDivisionsAndRange)
{
    struct Case {
        const char *name;
        int majors;
        int direction;
        int minValue;
        int maxValue;
        std::vector<int> majorAngles;
        std::vector<std::int64_t> labels;
    };
    // Labels come from the range split by the division count, not from the angles. Seven divisions
    // step 1600 / 7 = 228.57, rounded to 229, so the majors stop at 1474, and 100 - 100 x 6 / 7 =
    // 14.29 reads 14. Halves round to even: 7.5 reads 8 and 2.5 reads 2. An empty range repeats
    // its one value at every major.
    const std::vector<Case> cases = {
        {"anticlockwise", 5, 1, 0, 100, {100, 420, 740, 1060, 1380, 1700}, {0, 20, 40, 60, 80, 100}},
        {"seven divisions", 7, 0, 0, 100, {100, 329, 558, 787, 1016, 1245, 1474}, {100, 86, 71, 57, 43, 29, 14}},
        {"halves to even clockwise", 4, 0, 0, 10, {100, 500, 900, 1300, 1700}, {10, 8, 5, 2, 0}},
        {"halves to even anticlockwise", 4, 1, 0, 10, {100, 500, 900, 1300, 1700}, {0, 2, 5, 8, 10}},
        {"negative range", 4, 0, -100, -20, {100, 500, 900, 1300, 1700}, {-20, -40, -60, -80, -100}},
        {"empty range", 2, 0, 50, 50, {100, 900, 1700}, {50, 50, 50}},
        // No 32-bit overflow: the range and R*k exceed it, the labels stay right.
        {"range beyond 32 bits", 4, 0, -2000000000, 2000000000, {100, 500, 900, 1300, 1700},
         {2000000000, 1000000000, 0, -1000000000, -2000000000}},
        {"product beyond 32 bits", 5, 1, 0, 1500000000, {100, 420, 740, 1060, 1380, 1700},
         {0, 300000000, 600000000, 900000000, 1200000000, 1500000000}},
        // Inside 32 bits the quotient stays single precision: 100000001 is
        // 100000000 as a float, so the end label reads 1.
        {"single precision kept", 1, 0, 0, 100000001, {100, 1700}, {100000001, 1}},
    };
    for (const Case &c : cases) {
        ScaleSettings s = defaults();
        s.numMajorDiv = std::int16_t(c.majors);
        s.rotateDirection = c.direction;
        s.minValue = c.minValue;
        s.maxValue = c.maxValue;
        const ScaleDiv div = ScaleEngine::divide(s);
        EXPECT_EQ(div.anglesOf(ScaleStroke::Major), c.majorAngles) << c.name;
        EXPECT_EQ(div.labelValues(), c.labels) << c.name;
    }
}

// The major step is the span over the majors and the minor step is the major step over the minors,
// both rounded half to even. Minors then repeat from each major at the minor step while they stay
// before the next major. In the first and third cases that gives one tick more than minors - 1; in
// the fourth, 3 x 107 = 321 passes 320, so no third tick.
TEST(ScaleEngine, StepsRoundHalvesToEvenAndMinorTicksRestartAtMajor)
{
    struct Case {
        int start;
        int end;
        int majors;
        int minors;
        int majorStep;
        int minorStep;
        std::vector<int> minorsAfterFirstMajor;
    };
    const std::vector<Case> cases = {
        {100, 1710, 4, 5, 402, 80, {180, 260, 340, 420, 500}}, // 402.5 -> 402; 5 x 80 falls short: extra tick
        {100, 1730, 4, 5, 408, 82, {182, 264, 346, 428}},  // 407.5 -> 408, 81.6 -> 82
        {100, 1420, 4, 4, 330, 82, {182, 264, 346, 428}},  // 82.5 -> 82: extra tick before the major
        {100, 1060, 3, 3, 320, 107, {207, 314}},           // 3 x 107 passes the major: two ticks
        {100, 110, 20, 5, 0, 0, {}},                       // 0.5 -> 0: one major, no minors
    };
    for (const Case &c : cases) {
        ScaleSettings s = defaults();
        s.degreeStart = std::int16_t(c.start);
        s.degreeEnd = std::int16_t(c.end);
        s.numMajorDiv = std::int16_t(c.majors);
        s.numMinorDiv = std::int16_t(c.minors);
        const ScaleDiv div = ScaleEngine::divide(s);
        EXPECT_EQ(div.majorStep, c.majorStep) << c.end;
        EXPECT_EQ(div.minorStep, c.minorStep) << c.end;
        std::vector<int> firstMinors;
        const std::vector<int> majors = div.anglesOf(ScaleStroke::Major);
        // With a single major, the whole span up to the end counts as its gap.
        const int nextMajor = majors.size() > 1 ? majors[1] : c.end + 1;
        for (int a : div.anglesOf(ScaleStroke::Minor)) {
            if (a < nextMajor)
                firstMinors.push_back(a);
        }
        EXPECT_EQ(firstMinors, c.minorsAfterFirstMajor) << c.end;
    }
    // The 0.5 step rounds to 0 and only the maximum, 100, comes back as a label.
    ScaleSettings tiny = defaults();
    tiny.degreeEnd = 110;
    tiny.numMajorDiv = 20;
    EXPECT_EQ(ScaleEngine::divide(tiny).labelValues(), (std::vector<std::int64_t>{100}));
}

// Starting at 900 with five majors gives a step of 160, so majors sit at 900, 1060 and so on to
// 1700. At 1700 inside, the centre lies 0.7 x 972 = 680.4 from the pivot along 170 degrees: x =
// 1080 - 670.06 = 409.94 and y = 1345 - 118.15 = 1226.85.
TEST(ScaleEngine, LabelCentresInsideAndOutside)
{
    struct Case {
        bool outside;
        int angle;
        TwipPoint centre;
    };
    // Pivot (1080, 1345), radius 972, offset 20: centres at 0.7 or 1.1 radius.
    const Case cases[] = {
        {false, 900, {1080.0f, 664.6f}},
        {true, 900, {1080.0f, 275.8f}},
        {false, 1700, {409.937f, 1226.850f}},
        {true, 1700, {27.044f, 1159.335f}},
        {false, 1060, {892.456f, 690.958f}},
        {true, 1060, {785.289f, 317.219f}},
    };
    for (const Case &c : cases) {
        ScaleSettings s = defaults();
        s.degreeStart = 900;
        s.numMajorDiv = 5;
        s.labelOutside = c.outside;
        const ScaleDiv div = ScaleEngine::divide(s);
        bool found = false;
        for (const ScaleStroke &st : div.strokes) {
            if (st.kind != ScaleStroke::Major || st.angle != c.angle)
                continue;
            found = true;
            EXPECT_NEAR(st.labelCentre.x, c.centre.x, 0.01) << c.angle << " " << c.outside;
            EXPECT_NEAR(st.labelCentre.y, c.centre.y, 0.01) << c.angle << " " << c.outside;
        }
        EXPECT_TRUE(found) << c.angle;
    }
}

// One major over 900..1700 with two minors gives a major at the start and a single minor halfway,
// at 1300.
TEST(ScaleEngine, TicksRunInwardFromTheCircle)
{
    ScaleSettings s = defaults();
    s.degreeStart = 900;
    s.degreeEnd = 1700;
    s.numMajorDiv = 1;
    s.numMinorDiv = 2;
    const ScaleDiv div = ScaleEngine::divide(s);
    const ScaleStroke &major = div.strokes.front();
    EXPECT_EQ(major.kind, ScaleStroke::Major);
    // The major at 90 degrees runs straight up, from the circle at y = 1345 - 972 in to 0.9 of the
    // radius. The minor below stops at 0.93 of it.
    EXPECT_NEAR(major.from.y, 1345 - 972, 0.001);
    EXPECT_NEAR(major.to.y, 1345 - 0.9 * 972, 0.001);
    EXPECT_EQ(major.lineWidth, 2);
    // Strokes run one per tenth from the start, so index 400 is the angle 900 + 400 = 1300.
    const ScaleStroke &minor = div.strokes[400];
    EXPECT_EQ(minor.kind, ScaleStroke::Minor);
    EXPECT_EQ(minor.angle, 1300);
    EXPECT_EQ(minor.lineWidth, 1);
    EXPECT_NEAR(std::hypot(minor.to.x - 1080, minor.to.y - 1345), 0.93 * 972, 0.01);
}

// A zero count of either kind is not divided: the scale is marked not drawn and has no strokes.
TEST(ScaleEngine, ZeroDivisionCountDrawsNothing)
{
    for (auto [majors, minors] : {std::pair{0, 5}, std::pair{5, 0}}) {
        ScaleSettings s = defaults();
        s.numMajorDiv = std::int16_t(majors);
        s.numMinorDiv = std::int16_t(minors);
        const ScaleDiv div = ScaleEngine::divide(s);
        EXPECT_FALSE(div.drawn);
        EXPECT_TRUE(div.strokes.empty());
    }
}

// An end below the start still counts as drawn, but the empty span yields no strokes.
TEST(ScaleEngine, EndBelowStartDrawsNoStrokes)
{
    ScaleSettings s = defaults();
    s.degreeStart = 1000;
    s.degreeEnd = 500;
    const ScaleDiv div = ScaleEngine::divide(s);
    EXPECT_TRUE(div.drawn);
    EXPECT_TRUE(div.strokes.empty());
}
