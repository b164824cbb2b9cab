#pragma once

// What the window manager says about a top-level window, from its ICCCM
// WM_STATE and its EWMH _NET_WM_STATE.
struct SystemWindowReport {
    enum class WmState { None, Withdrawn, Normal, Iconic };
    WmState wmState = WmState::None;
    bool hidden = false;  // _NET_WM_STATE_HIDDEN
    bool shaded = false;  // _NET_WM_STATE_SHADED
};

// How a window stands on screen as the program's rules see it. A shaded
// (rolled-up) window is not minimised, although some window managers mark it
// iconic and hidden as they do a minimised one.
enum class SystemShow { Withdrawn, Shown, Shaded, Minimised };

SystemShow Classify(const SystemWindowReport& report);
