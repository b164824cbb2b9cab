#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The X connection the program's windows live on: Qt's own. Null when the
// program does not run on X (offscreen, Wayland) or has no application yet.
xcb_connection_t* X11Connection();

// The root window of the connection's first screen; XCB_WINDOW_NONE when
// there is no connection or no screen.
xcb_window_t X11RootWindow(xcb_connection_t* connection);

// A reply (or event) from xcb, which the caller frees with free().
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;
