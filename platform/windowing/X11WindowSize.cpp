/*
 * Sends the X server a configure request for width and height alone; the result true means that
 * the request was sent, not that the size has changed.
 */
#include "platform/windowing/X11WindowSize.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <array>

#include "platform/X11Connection.h"

bool ResizeX11Window(QWidget& window, QSize size) {
    xcb_connection_t* c = X11Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    // The values must stand in the order of the mask bits, width before height.
    const std::array<std::uint32_t, 2> values{static_cast<std::uint32_t>(size.width()),
                                              static_cast<std::uint32_t>(size.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(window.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    xcb_flush(c);
    return true;
}
