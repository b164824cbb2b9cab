#pragma once

class QWidget;

// Asks the window manager to activate a top-level window (_NET_ACTIVE_WINDOW,
// as an application asks) with the X server's time of now. Qt's own request
// carries the time of the last event it has read, which may be older than the
// click the window manager has just taken, and mutter then refuses it as a
// window stealing the focus. False when the program does not run on X or the
// window has no native window; nothing is asked then.
bool RequestX11Activation(QWidget& window, const QWidget* active);
