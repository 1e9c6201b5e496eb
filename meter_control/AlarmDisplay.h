#pragma once
// The alarm display as a pure table: what title colour, flash timer and alarm
// icon show for the alarm members, and the colour each flash tick swaps to.

#include <cstdint>

namespace Dialvo {

struct AlarmFlags {
    bool flashEnabled = false;
    bool highHigh = false;
    bool high = false;
    bool low = false;
    bool lowLow = false;
    bool ack = false;

    bool anyAlarm() const { return highHigh || high || low || lowLow; }
};

struct AlarmDisplay {
    enum TitleColour { Rest, Flash, Unchanged };
    enum State { Off, Normal, Flashing, Acknowledged };

    State state = Off;
    TitleColour title = Rest;
    bool timerOn = false;
    bool iconVisible = false;
    friend bool operator==(const AlarmDisplay &, const AlarmDisplay &) = default;

    static AlarmDisplay of(const AlarmFlags &flags);

    // Colour the title takes on a tick of the flash timer.
    static std::uint32_t tick(std::uint32_t shown, std::uint32_t restColour, std::uint32_t flashColour)
    {
        return shown == restColour ? flashColour : restColour;
    }
};

} // namespace Dialvo
