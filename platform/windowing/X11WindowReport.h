#pragma once

#include <optional>

#include "platform/windowing/SystemWindowState.h"

class QWidget;

// Reads what the window manager has set on a top-level widget's X window
// (WM_STATE and _NET_WM_STATE). None when the program does not run on X
// (offscreen, Wayland) or the widget has no native window yet.
std::optional<SystemWindowReport> ReadX11WindowReport(const QWidget& window);

// Whether an xcb event (as a native event filter gets it) is a change of the
// window manager's WM_STATE or _NET_WM_STATE on the given X window.
bool IsX11StateChange(const void* xcbEvent, unsigned long window);

// Whether an xcb event is a change of the window manager's WM_STATE on the
// given X window.
bool IsX11WmStateChange(const void* xcbEvent, unsigned long window);

// When an xcb event is the window manager's change of _NET_ACTIVE_WINDOW on
// the root window: the window it names now, read at once (0 for none).
std::optional<unsigned long> X11ActiveWindowChange(const void* xcbEvent);

// Whether an xcb event is a _NET_ACTIVE_WINDOW request (a client message).
bool IsX11ActivationRequest(const void* xcbEvent);

// How the window stands on screen: from the X report where there is one,
// else from the toolkit's own window state.
SystemShow CurrentSystemShow(const QWidget& window);
