#pragma once

#include "platform/windowing/SystemWindowState.h"

// The rule for the program's icon window, from what the window manager
// reports about it. Window managers differ in how they map a window that asks
// to start iconified: openbox and xfwm4 map it iconic at once; KWin maps it
// normal for a moment, then iconic; mutter maps it normal and leaves it so.
// So a normal report counts as the user's restore only once the window
// manager has shown the icon iconic; before that it is answered with a
// request to iconify (as a taskbar asks), once.
class IconWatch {
public:
    enum class Action { None, RequestIconify, Restore };

    // The icon window was mapped (asking to start iconified).
    void Mapped();
    // The icon window was withdrawn by the program.
    void Withdrawn();
    bool IsConfirmed() const { return phase_ == Phase::Iconic; }

    // What to do on a new report from the window manager.
    Action Observe(SystemShow now);

private:
    enum class Phase { Withdrawn, Mapping, AskedToIconify, Iconic };
    Phase phase_ = Phase::Withdrawn;
};
