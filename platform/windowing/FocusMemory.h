#pragma once

#include <functional>

// Remembers which control of one window last had the keyboard focus, and says
// where the focus goes when the window becomes active again: back to that
// control, or, before any control has had the focus (the first showing), to
// the window's active control. No windowing library: controls are opaque ids.
class FocusMemory {
public:
    using ControlId = const void*;
    using CanFocus = std::function<bool(ControlId)>;

    // A control of the window took the focus. While the window is hidden no
    // control has the user's focus: the toolkit moves the focus on by itself
    // when a hidden window is activated (as when the active window is hidden
    // beside it), and that is not remembered.
    void Remember(ControlId control, bool windowShown);
    // The control is being destroyed.
    void Forget(ControlId control);
    ControlId Remembered() const { return remembered_; }

    // The control to focus on activation, or nullptr to leave the choice to the
    // window. A remembered control that can no longer take the focus (hidden,
    // disabled) gives way to the active control.
    ControlId OnActivate(ControlId activeControl, const CanFocus& canFocus) const;

private:
    ControlId remembered_ = nullptr;
};
