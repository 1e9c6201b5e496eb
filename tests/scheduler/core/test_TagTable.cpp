// The tag picker's name mask.
#include "TagTable.h"

#include <gtest/gtest.h>

namespace {

// Without a star the mask is found anywhere in the name, ignoring ASCII case, and ? is literal
// ("T?MP" matches "AT?MPB", not "TEMP"). With a star, the part before the last star must start the
// name and the part after it end the name; earlier stars are literal ("A*B*C" matches "A*BXC"),
// and ? beside the star matches one character ("PUMP?*" needs one after PUMP).
TEST(MatchMask, OnlyTheLastStarIsAWildcardAndQuestionMarksCountOnlyBesideOne)
{
    const struct {
        const char* mask;
        const char* name;
        bool shown;
    } cases[] = {
        {"*", "ANY", true},        {"", "ANY", true},          {"TEMP", "", true},
        {"TEMP", "XTEMPY", true},  {"temp", "xTeMpy", true},   {"TEMP", "TEM", false},
        {"T?MP", "AT?MPB", true},  {"T?MP", "TEMP", false},    {"TEMP*", "TEMPERATURE", true},
        {"TEMP*", "TEMP", true},   {"TEMP*", "ATEMP", false},  {"*01", "P01", true},
        {"*01", "AB01", true},     {"*01", "01", false},       {"*01", "P012", false},
        {"PUMP?*", "PUMP1", true}, {"PUMP?*", "PUMP12", true}, {"PUMP?*", "PUMP", false},
        {"PUMP?*", "XPUMP1", false}, {"A*B", "AXB", true},     {"A*B", "AXXB", true},
        {"A*B", "AB", false},      {"A*B", "AXBC", false},     {"A*B*C", "A*BXC", true},
        {"A*B*C", "AXBXC", false}, {"ABCDE", "ABC", false},    {"?", "A?B", true},
        {"?", "AB", false},        {"*?1", "X01", true},       {"e*", "\xc3\xa9t\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchMask(QString::fromUtf8(c.mask), QString::fromUtf8(c.name)), c.shown)
            << c.mask << " / " << c.name;
    }
}

// position is one past the last star, or 0 with none: "A*B*C" gives 4 and "*" gives 1.
TEST(SplitAtLastStar, GivesThePartsAroundTheLastStar)
{
    const struct {
        const char* mask;
        const char* before;
        const char* after;
        int position;
    } cases[] = {
        {"", "", "", 0},       {"AB", "AB", "", 0},   {"A*", "A", "", 2},
        {"*B", "", "B", 1},    {"*", "", "", 1},      {"A*B*C", "A*B", "C", 4},
    };
    for (const auto& c : cases) {
        const StarSplit split = SplitAtLastStar(QString::fromLatin1(c.mask));
        EXPECT_EQ(split.before, QString::fromLatin1(c.before)) << c.mask;
        EXPECT_EQ(split.after, QString::fromLatin1(c.after)) << c.mask;
        EXPECT_EQ(split.position, c.position) << c.mask;
    }
}

// Compares position by position, ? in the first string matching any one character; case matters,
// lengths must match, and two empty strings are not the same.
TEST(SameWithWildcards, NeedsEqualNonEmptyLengths)
{
    EXPECT_TRUE(SameWithWildcards("A?C", "ABC"));
    EXPECT_FALSE(SameWithWildcards("A?C", "ABD"));
    EXPECT_FALSE(SameWithWildcards("A?C", "abc"));
    EXPECT_FALSE(SameWithWildcards("A?", "ABC"));
    EXPECT_FALSE(SameWithWildcards("", ""));
    EXPECT_FALSE(SameWithWildcards("?", ""));
}

} // namespace
