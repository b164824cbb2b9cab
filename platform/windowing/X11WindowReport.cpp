#include "platform/windowing/X11WindowReport.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The atoms the report needs, interned once per connection.
struct Atoms {
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
    xcb_atom_t shaded = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
};

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    const auto cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

const Atoms& AtomsFor(xcb_connection_t* c) {
    static xcb_connection_t* interned = nullptr;
    static Atoms atoms;
    if (interned != c) {
        atoms.wmState = Intern(c, "WM_STATE");
        atoms.netWmState = Intern(c, "_NET_WM_STATE");
        atoms.hidden = Intern(c, "_NET_WM_STATE_HIDDEN");
        atoms.shaded = Intern(c, "_NET_WM_STATE_SHADED");
        atoms.activeWindow = Intern(c, "_NET_ACTIVE_WINDOW");
        interned = c;
    }
    return atoms;
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t longs) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, longs), nullptr));
}

SystemWindowReport::WmState WmStateFrom(xcb_get_property_reply_t* reply) {
    using WmState = SystemWindowReport::WmState;
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return WmState::None;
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
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    const WId id = window.internalWinId();
    if (id == 0)
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const Atoms& atoms = AtomsFor(c);
    const auto w = static_cast<xcb_window_t>(id);

    SystemWindowReport report;
    report.wmState = WmStateFrom(Property(c, w, atoms.wmState, atoms.wmState, 2).get());
    const auto net = Property(c, w, atoms.netWmState, XCB_ATOM_ATOM, 64);
    if (net && net->format == 32) {
        const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(net.get()));
        const int count = xcb_get_property_value_length(net.get()) / 4;
        for (int i = 0; i < count; ++i) {
            report.hidden = report.hidden || list[i] == atoms.hidden;
            report.shaded = report.shaded || list[i] == atoms.shaded;
        }
    }
    return report;
}

namespace {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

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
    const Atoms& atoms = AtomsFor(c);
    return property->atom == atoms.wmState || property->atom == atoms.netWmState;
}

bool IsX11WmStateChange(const void* xcbEvent, unsigned long window) {
    const auto* property = PropertyNotify(xcbEvent);
    xcb_connection_t* c = X11Connection();
    return property && property->window == window && c && property->atom == AtomsFor(c).wmState;
}

std::optional<unsigned long> X11ActiveWindowChange(const void* xcbEvent) {
    const auto* property = PropertyNotify(xcbEvent);
    xcb_connection_t* c = X11Connection();
    if (!property || !c || property->atom != AtomsFor(c).activeWindow)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || property->window != screen->root)
        return std::nullopt;
    const auto reply = Property(c, property->window, property->atom, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0UL;
    return static_cast<unsigned long>(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
}

bool IsX11ActivationRequest(const void* xcbEvent) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(xcbEvent);
    return client->type == AtomsFor(x11->connection()).activeWindow;
}

SystemShow CurrentSystemShow(const QWidget& window) {
    if (const auto report = ReadX11WindowReport(window))
        return Classify(*report);
    if (!window.isVisible())
        return SystemShow::Withdrawn;
    return window.isMinimized() ? SystemShow::Minimised : SystemShow::Shown;
}
