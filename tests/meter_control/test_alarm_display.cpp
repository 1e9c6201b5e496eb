/*
 * Table-driven checks of the pure alarm and reading helpers. AlarmDisplay::of maps alarm flags to
 * a display state, AlarmDisplay::tick picks the next title colour, and readingPatternFor maps a
 * display format code to a number pattern or to none.
 */
#include "AlarmDisplay.h"
#include "ReadingFormat.h"

#include <gtest/gtest.h>

using namespace Dialvo;

TEST(AlarmDisplay, StateTable)
{
    using D = AlarmDisplay;
    struct Case {
        bool enabled;
        bool alarm;
        bool ack;
        AlarmDisplay expected;
    };
    // The table covers three cases. Without flashing enabled, every flag combination gives Off at
    // rest. With it, an unacknowledged alarm is Flashing with the colour unchanged, while an
    // acknowledged one is steady in the Flash colour. No alarm gives Normal at rest, whatever the
    // ack flag.
    const Case cases[] = {
        {false, false, false, {D::Off, D::Rest, false, false}},
        {false, true, false, {D::Off, D::Rest, false, false}},
        {false, true, true, {D::Off, D::Rest, false, false}},
        {true, true, false, {D::Flashing, D::Unchanged, true, true}},
        {true, true, true, {D::Acknowledged, D::Flash, false, true}},
        {true, false, false, {D::Normal, D::Rest, false, true}},
        {true, false, true, {D::Normal, D::Rest, false, true}},
    };
    for (const Case &c : cases) {
        AlarmFlags flags;
        flags.flashEnabled = c.enabled;
        flags.ack = c.ack;
        // Each flag alone counts as an alarm.
        for (bool AlarmFlags::*flag : {&AlarmFlags::highHigh, &AlarmFlags::high, &AlarmFlags::low, &AlarmFlags::lowLow}) {
            AlarmFlags one = flags;
            one.*flag = c.alarm;
            EXPECT_EQ(AlarmDisplay::of(one), c.expected) << c.enabled << c.alarm << c.ack;
        }
    }
}

TEST(AlarmDisplay, TickSwapsBetweenRestAndFlashColour)
{
    // As these calls show, the first argument is the colour on show: the rest colour (0xFF0000)
    // gives the flash colour (0xFFFF), and the flash colour gives the rest colour.
    EXPECT_EQ(AlarmDisplay::tick(0xFF0000, 0xFF0000, 0xFFFF), 0xFFFFu);
    EXPECT_EQ(AlarmDisplay::tick(0xFFFF, 0xFF0000, 0xFFFF), 0xFF0000u);
    // Any other colour on show goes back to rest.
    EXPECT_EQ(AlarmDisplay::tick(0x123456, 0xFF0000, 0xFFFF), 0xFF0000u);
    // When all three colours are equal, the result is that same colour.
    EXPECT_EQ(AlarmDisplay::tick(0xFF, 0xFF, 0xFF), 0xFFu);
}

TEST(ReadingFormat, PatternPerDisplayFormat)
{
    // Codes 0 to 4 have patterns; 5 and negative codes give none.
    const std::pair<int, std::optional<QString>> cases[] = {
        {0, QStringLiteral("0")},     {1, QStringLiteral("0.0")}, {2, QStringLiteral("0.00")},
        {3, QStringLiteral("0.000")}, {4, QStringLiteral("0.0%")}, {5, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto &[code, pattern] : cases)
        EXPECT_EQ(readingPatternFor(code), pattern) << code;
}
