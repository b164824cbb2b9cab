#pragma once

#include <optional>

// Which of the program's windows was active when the main window was
// iconified, from the window manager's own reports in the order it made them:
// the window it names active (_NET_ACTIVE_WINDOW) and the main window's
// WM_STATE. A window manager that hands the activation on when it iconifies
// the active window names the next window only after it has reported the
// iconified state (xfwm4 gives the next window the focus just before, but
// names it after); a window the user activated, however shortly before the
// minimise, was named before it. No windowing library: windows are the
// program's ids, 0 for any other window or none.
class ActiveAtIconify {
public:
    // The window manager named the active window.
    void ActiveNamed(int id);
    // The window manager reported the main window's WM_STATE: iconic or not.
    void MainReported(bool iconic);

    // The window named active when the main window was reported iconic,
    // while it is still reported so; none when that was none of the
    // program's windows or no report has come.
    std::optional<int> ActiveWhenIconified() const;

private:
    int active_ = 0;
    bool iconic_ = false;
    int activeAtIconify_ = 0;
};
