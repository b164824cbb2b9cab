#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

// Asks the window manager to activate a top-level window (_NET_ACTIVE_WINDOW,
// as an application asks) with the X server's time of now. Qt's own request
// carries the time of the last event it has read, which may be older than the
// click the window manager has just taken, and mutter then refuses it as a
// window stealing the focus.
//
// The time is the server's stamp on a change of a property of the window
// (a zero-length append, which changes nothing): the request goes out when
// that change's notification comes in on the program's connection, so nothing
// waits on the server, and the notification goes on to Qt as any other.
// Installed on the application; does nothing off X.
class X11Activation : public QAbstractNativeEventFilter {
public:
    X11Activation();
    ~X11Activation() override;
    X11Activation(const X11Activation&) = delete;
    X11Activation& operator=(const X11Activation&) = delete;

    // False when the program does not run on X or the window has no native
    // window; nothing is asked then. A later request replaces one not yet sent.
    bool Request(QWidget& window, const QWidget* active);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;  // the window to activate once the time is in
    unsigned long windowId_ = 0;
    unsigned long activeId_ = 0;
};
