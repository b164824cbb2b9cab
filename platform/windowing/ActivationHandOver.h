#pragma once

#include <optional>

#include "platform/windowing/WindowOrder.h"

// Tells the window manager's hand-over of the activation that comes with
// iconifying a window from the user's own activation of another window.
// xfwm4 activates the next window just before it reports the iconified state
// (mutter and KWin just after, which the program ignores while the iconify
// is under way). An activation of another window that came less than
// kHandOverMs before the iconify, while the iconified window was the active
// one, with no key or button pressed in between, is the window manager's:
// the order before it is the one to restore.
class ActivationHandOver {
public:
    static constexpr long long kHandOverMs = 250;

    // A window was activated at nowMs; order is the order before it.
    void Activated(int id, const WindowOrder& before, long long nowMs);
    // A key or button was pressed: the last activation was the user's.
    void Pressed() { last_.reset(); }

    // The order to keep when window iconified was iconified at nowMs: the one
    // before the last activation when that was the hand-over; none otherwise.
    std::optional<WindowOrder> OrderBeforeHandOver(int iconified, long long nowMs) const;

private:
    struct Last {
        int id = 0;
        WindowOrder before;
        long long ms = 0;
    };
    std::optional<Last> last_;
};
