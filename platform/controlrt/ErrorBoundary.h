#pragma once
// Where Qt calls into the runtime and the controls (event handlers, the
// signals that constituents raise from them, timer ticks) no error may
// leave: Qt's event loop cannot carry an exception, and one that reaches it
// ends the process. dropErrors runs a handler and drops whatever it throws;
// what the user is shown of a failure is the control's own business.

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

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

namespace detail {

// Runs a slot under dropErrors. The call operator takes only the arguments
// the slot can take, so Qt hands it as many of the signal's as it names.
template <class Slot>
struct ErrorDroppingSlot {
    Slot slot;
    template <class... A>
    auto operator()(A&&... args) -> decltype(std::invoke(slot, std::forward<A>(args)...), void())
    {
        dropErrors([&] { std::invoke(slot, std::forward<A>(args)...); });
    }
};

}

// QObject::connect for a handler that Qt calls from its event loop: what the
// handler throws goes no further than the connection. The slot is a member
// of the receiver or any callable; the receiver's end ends the connection.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectDroppingErrors(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        auto bound = std::bind_front(slot, receiver);
        return QObject::connect(sender, signal, receiver, detail::ErrorDroppingSlot<decltype(bound)>{std::move(bound)});
    }
    else {
        return QObject::connect(sender, signal, receiver, detail::ErrorDroppingSlot<Slot>{std::move(slot)});
    }
}

}
