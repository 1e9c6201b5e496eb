// The values the tag usage graph counts and plots.
#include "TagUsage.h"

#include <gtest/gtest.h>

namespace {

// Only a leading decimal number is read; inf, nan, hex and values that overflow a double give 0,
// and finite results are held to ±1e15 ("1e300" gives 1e15, "-4e20" gives -1e15).
TEST(UsageValue, ReadsTheLeadingNumberHeldToTheLimit)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1", 1},          {"  -2.5", -2.5},    {"+3e2", 300},   {"12abc", 12},      {"7.", 7},
        {".5", 0.5},       {"1e", 1},           {"", 0},         {"MARCHE", 0},      {"-", 0},
        {"inf", 0},        {"nan", 0},          {"1e999", 0},    {"1e300", 1e15},    {"-4e20", -1e15},
        {"0x10", 0},       {"1,5", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The results fit (third − second) / (first − second) × 100: (3, -3, -1) gives 2 / 6 × 100 = 33.3,
// shown as 33.
TEST(ScaleToPercent, RoundsHalfToEvenAndIsZeroForAnEmptyRange)
{
    EXPECT_EQ(ScaleToPercent(0, 0, 5), 0);
    EXPECT_EQ(ScaleToPercent(1, 0, 1), 100);
    EXPECT_EQ(ScaleToPercent(3, -3, -1), 33);
    EXPECT_EQ(ScaleToPercent(200, 0, 1), 0);     // 0.5 rounds to 0
    EXPECT_EQ(ScaleToPercent(200, 0, 3), 2);     // 1.5 rounds to 2
}

} // namespace
