/*
 * Sends a _NET_ACTIVE_WINDOW request in two steps. Request records the window and appends nothing
 * to its time stamp property; nativeEventFilter then picks out the matching property notification
 * and passes its server time to SendActivation. Between the two the pending request lives in
 * window_, windowId_ and activeId_, and a windowId_ of 0 means that none is pending.
 */
#include "platform/windowing/X11Activation.h"

#include <xcb/xcb.h>

#include <QCoreApplication>

#include "platform/X11Connection.h"
#include "platform/windowing/X11Atoms.h"

namespace {

constexpr std::uint32_t kFromApplication = 1;

void SendActivation(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t time, xcb_window_t active) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = X11AtomsFor(c).activeWindow;
    message.data.data32[0] = kFromApplication;
    message.data.data32[1] = time;
    message.data.data32[2] = active;
    // The message goes to the root window with the substructure masks because the window manager
    // listens there; message.window tells it which window is meant.
    xcb_send_event(c, 0, X11RootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

}  // namespace

X11Activation::X11Activation() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Activation::~X11Activation() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Activation::Request(QWidget& window, const QWidget* active) {
    xcb_connection_t* c = X11Connection();
    // Tested before winId() is called, which would otherwise create a native window.
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const X11Atoms& atoms = X11AtomsFor(c);
    if (atoms.activeWindow == XCB_ATOM_NONE || atoms.timeStamp == XCB_ATOM_NONE ||
        X11RootWindow(c) == XCB_WINDOW_NONE)
        return false;
    window_ = &window;
    windowId_ = static_cast<unsigned long>(window.winId());
    activeId_ = active && active->testAttribute(Qt::WA_WState_Created)
                    ? static_cast<unsigned long>(active->winId())
                    : 0;
    // Qt selects property changes on its top-level windows.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(windowId_), atoms.timeStamp,
                        XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(c);
    return true;
}

bool X11Activation::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (windowId_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 0x9c and 0x1c both
    // count as a property notify.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* c = X11Connection();
    if (!c || property->window != windowId_ || property->atom != X11AtomsFor(c).timeStamp)
        return false;
    const auto window = static_cast<xcb_window_t>(windowId_);
    // Cleared before the visibility test, so a request is used up by its first notification even
    // when nothing is sent.
    windowId_ = 0;
    // A window closed meanwhile is not asked for.
    if (window_ && window_->isVisible())
        SendActivation(c, window, property->time, static_cast<xcb_window_t>(activeId_));
    return false;
}
