#include "AlarmDisplay.h"

namespace Dialvo {

AlarmDisplay AlarmDisplay::of(const AlarmFlags &flags)
{
    if (!flags.flashEnabled)
        return {Off, Rest, false, false};
    if (!flags.anyAlarm())
        return {Normal, Rest, false, true};
    if (flags.ack)
        return {Acknowledged, Flash, false, true};
    // The timer makes the first swap one period later.
    return {Flashing, Unchanged, true, true};
}

} // namespace Dialvo
