#pragma once

#include <QAbstractNativeEventFilter>

// Keeps the toolkit's idea of the active window the window manager's. Qt on
// X sees the _NET_ACTIVE_WINDOW requests sent to the root window for its own
// windows (its own, on a click into an inactive window, and a pager's) and
// takes each as the window having the focus, even when the window manager
// refuses it: xfwm4 keeps the focus on a modal box, and the keys then went to
// the window Qt believed active. Only the focus events of the window manager
// say which window is active; the requests are left to it. Installed once on
// X; does nothing elsewhere.
class X11ActivationFilter : public QAbstractNativeEventFilter {
public:
    X11ActivationFilter();
    ~X11ActivationFilter() override;
    X11ActivationFilter(const X11ActivationFilter&) = delete;
    X11ActivationFilter& operator=(const X11ActivationFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
