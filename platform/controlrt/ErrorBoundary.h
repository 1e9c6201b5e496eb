#pragma once
// Where Qt calls into the runtime and the controls (event handlers, the
// signals that constituents raise from them, timer ticks) no error may
// leave: Qt's event loop cannot carry an exception, and one that reaches it
// ends the process. dropErrors runs a handler and drops whatever it throws;
// what the user is shown of a failure is the control's own business.

#include <exception>

namespace crt {

template <class F>
void dropErrors(F&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
    }
}

// A widget's event() run under dropErrors; a failed event counts as handled.
template <class F>
bool eventDroppingErrors(F&& dispatch) noexcept
{
    bool handled = true;
    dropErrors([&] { handled = dispatch(); });
    return handled;
}

}
