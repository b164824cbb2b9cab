#pragma once

// The rule for a fixed-size window whose compositor puts it in a maximised or
// full-screen state anyway (weston's keys do so for any window). The toolkit
// acknowledges such a state before the program sees it, and keeps the
// window's own size.
// - Maximised: the window must then commit exactly the size configured, or the
//   compositor ends the program; and weston ignores a request to leave a state
//   the window has not yet shown. So the window's frames are held back and it
//   asks for full-screen instead, where a smaller window is allowed.
// - Full-screen: once it has shown a frame in it, the window asks for the
//   normal state (asked before that frame, weston ignores the request).
class FixedSizeStates {
public:
    // Release: the window is to be painted whole again (held or sized
    // frames are past).
    enum class Answer { None, AskFullScreen, Release };

    // A state the compositor reported; fixed when the window's size is fixed.
    Answer Reported(bool maximised, bool fullScreen, bool fixed);
    // A frame was shown: whether the window is to ask for the normal state now
    // (after each frame until the compositor reports it: a request that reaches
    // it before the frame does is ignored).
    bool Framed() const;
    // Whether the window's frames are held back.
    bool Holding() const { return holding_; }

private:
    bool sized_ = false;
    bool holding_ = false;
    bool leaveAfterFrame_ = false;
};
