#pragma once
// Private to this library: the X11 connection of the application.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace desktop::x11 {

// nullptr unless the application runs on the xcb platform.
xcb_connection_t* connection();
xcb_window_t rootWindow(xcb_connection_t* c);

// xcb replies are malloc'ed.
template <class R>
using ReplyPtr = std::unique_ptr<R, decltype(&std::free)>;

template <class R>
ReplyPtr<R> take(R* reply)
{
    return ReplyPtr<R>(reply, &std::free);
}

} // namespace desktop::x11
