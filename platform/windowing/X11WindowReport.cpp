/*
 * Reads window manager properties from the X server and sorts raw xcb events for the native event
 * filters. ReadX11WindowReport collects WM_STATE and _NET_WM_STATE into a report, which
 * CurrentSystemShow passes to Classify. The event tests share PropertyNotify and compare atoms
 * from X11AtomsFor; X11ActiveWindowChange also reads the new value. Without an X connection they
 * answer none or false, and CurrentSystemShow falls back on Qt's state.
 */
#include "platform/windowing/X11WindowReport.h"

#include <xcb/xcb.h>

#include <QWidget>

#include "platform/X11Connection.h"
#include "platform/windowing/X11Atoms.h"

namespace {

// Waits for the server's answer. The length is in units of 32 bits, so 2 asks for at most 8 bytes.
// Errors are dropped, and the result is then null.
XcbReply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                            xcb_atom_t type, uint32_t longs) {
    return XcbReply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, longs), nullptr));
}

SystemWindowReport::WmState WmStateFrom(xcb_get_property_reply_t* reply) {
    using WmState = SystemWindowReport::WmState;
    // A property that is not set comes back as a reply of format 0, not as null, so the format and
    // length are tested before the value is read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return WmState::None;
    // The numbers are the ICCCM state values; one not listed here, such as 2, counts as no state.
    switch (*static_cast<const uint32_t*>(xcb_get_property_value(reply))) {
        case 0:
            return WmState::Withdrawn;
        case 1:
            return WmState::Normal;
        case 3:
            return WmState::Iconic;
        default:
            return WmState::None;
    }
}

}  // namespace

std::optional<SystemWindowReport> ReadX11WindowReport(const QWidget& window) {
    xcb_connection_t* c = X11Connection();
    const WId id = window.internalWinId();
    if (!c || id == 0)
        return std::nullopt;
    const X11Atoms& atoms = X11AtomsFor(c);
    const auto w = static_cast<xcb_window_t>(id);

    SystemWindowReport report;
    // The temporary reply lives until the end of this statement, so the pointer stays valid during
    // the call.
    report.wmState = WmStateFrom(Property(c, w, atoms.wmState, atoms.wmState, 2).get());
    const auto net = Property(c, w, atoms.netWmState, XCB_ATOM_ATOM, 64);
    if (net && net->format == 32) {
        const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(net.get()));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms. At most 64 were
        // asked for above.
        const int count = xcb_get_property_value_length(net.get()) / 4;
        for (int i = 0; i < count; ++i) {
            report.hidden = report.hidden || list[i] == atoms.hidden;
            report.shaded = report.shaded || list[i] == atoms.shaded;
        }
    }
    return report;
}

namespace {

// The property notify an xcb event is, or null.
const xcb_property_notify_event_t* PropertyNotify(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return nullptr;
    return static_cast<const xcb_property_notify_event_t*>(xcbEvent);
}

}  // namespace

bool IsX11StateChange(const void* xcbEvent, unsigned long window) {
    const auto* property = PropertyNotify(xcbEvent);
    xcb_connection_t* c = X11Connection();
    if (!property || property->window != window || !c)
        return false;
    const X11Atoms& atoms = X11AtomsFor(c);
    return property->atom == atoms.wmState || property->atom == atoms.netWmState;
}

// Narrower than IsX11StateChange: a change of _NET_WM_STATE does not count.
bool IsX11WmStateChange(const void* xcbEvent, unsigned long window) {
    const auto* property = PropertyNotify(xcbEvent);
    xcb_connection_t* c = X11Connection();
    return property && property->window == window && c && property->atom == X11AtomsFor(c).wmState;
}

std::optional<unsigned long> X11ActiveWindowChange(const void* xcbEvent) {
    const auto* property = PropertyNotify(xcbEvent);
    xcb_connection_t* c = X11Connection();
    if (!property || !c || property->atom != X11AtomsFor(c).activeWindow)
        return std::nullopt;
    if (property->window != X11RootWindow(c))
        return std::nullopt;
    // The event carries no value, so the property is read now and may already be newer than this
    // change. A failed read or a missing property gives 0, unlike the empty result for an
    // unrelated event.
    const auto reply = Property(c, property->window, property->atom, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0UL;
    return static_cast<unsigned long>(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
}

bool IsX11ActivationRequest(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    xcb_connection_t* c = X11Connection();
    if (!c)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(xcbEvent);
    return client->type == X11AtomsFor(c).activeWindow;
}

// Qt's own state has no shaded case, so the fallback never gives Shaded.
SystemShow CurrentSystemShow(const QWidget& window) {
    if (const auto report = ReadX11WindowReport(window))
        return Classify(*report);
    if (!window.isVisible())
        return SystemShow::Withdrawn;
    return window.isMinimized() ? SystemShow::Minimised : SystemShow::Shown;
}
