#include "DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

std::string DisplayProblem() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string qpa = platform ? platform : "";
    // Platforms that need no display server, as used by tests.
    if (qpa.rfind("offscreen", 0) == 0 || qpa.rfind("minimal", 0) == 0 || qpa.rfind("vnc", 0) == 0)
        return {};
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (qpa.rfind("wayland", 0) == 0 && wayland && *wayland)
        return {};
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "wekkary: cannot open the display: DISPLAY is not set (no graphical session)";
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return std::string("wekkary: cannot open the display ") + display;
    return {};
}
