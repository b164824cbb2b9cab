#pragma once

#include <xcb/xcb.h>

// The atoms the program's X11 window code names, interned once per connection
// (XCB_ATOM_NONE where the server would not intern one).
struct X11Atoms {
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t netWmState = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
    xcb_atom_t shaded = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    // A property of the program's own, changed only for the server's time stamp.
    xcb_atom_t timeStamp = XCB_ATOM_NONE;
};

const X11Atoms& X11AtomsFor(xcb_connection_t* connection);
