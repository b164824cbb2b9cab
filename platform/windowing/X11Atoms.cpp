/*
 * Looks up the atoms by name and keeps them in one static set, so that later calls for the same
 * connection need no round trip to the server. A different connection overwrites that set, also
 * for holders of an earlier reference.
 */
#include "platform/windowing/X11Atoms.h"

#include <string_view>

#include "platform/X11Connection.h"

namespace {

xcb_atom_t Intern(xcb_connection_t* c, std::string_view name) {
    // The 0 asks the server to create the atom if it does not exist yet.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

const X11Atoms& X11AtomsFor(xcb_connection_t* connection) {
    static xcb_connection_t* interned = nullptr;
    static X11Atoms atoms;
    if (interned == connection)
        return atoms;
    atoms.wmState = Intern(connection, "WM_STATE");
    atoms.netWmState = Intern(connection, "_NET_WM_STATE");
    atoms.hidden = Intern(connection, "_NET_WM_STATE_HIDDEN");
    atoms.shaded = Intern(connection, "_NET_WM_STATE_SHADED");
    atoms.activeWindow = Intern(connection, "_NET_ACTIVE_WINDOW");
    atoms.timeStamp = Intern(connection, "_WEKKARY_TIME_STAMP");
    interned = connection;
    return atoms;
}
