/*
 * Hands out Qt's own X connection, which callers must not close, and looks up the root window in
 * its setup data.
 */
#include "platform/X11Connection.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t X11RootWindow(xcb_connection_t* connection) {
    if (!connection)
        return XCB_WINDOW_NONE;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!setup)
        return XCB_WINDOW_NONE;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // The iterator's data may be read only while rem is above zero.
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}
