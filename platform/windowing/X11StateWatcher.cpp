/*
 * Filters the application's native X events and picks out those that change the watched window's
 * state, leaving every event for Qt to handle.
 */
#include "platform/windowing/X11StateWatcher.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/windowing/X11WindowReport.h"

X11StateWatcher::X11StateWatcher(QWidget& window, std::function<void()> changed)
    : window_(&window), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11StateWatcher::~X11StateWatcher() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11StateWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_)
        return false;
    const WId id = window_->internalWinId();
    if (id == 0 || !IsX11StateChange(message, static_cast<unsigned long>(id)))
        return false;
    // The window is the timer's context, so a callback still waiting when the window is destroyed
    // is dropped.
    QTimer::singleShot(0, window_.data(), changed_);
    return false;  // Qt handles the event as usual
}
