#pragma once

#include <memory>
#include <string>

struct xcb_connection_t;

// Which windowing system to run on, chosen and checked before Qt starts (Qt
// aborts without one):
// - a platform named in QT_QPA_PLATFORM is always the one used;
// - else, with an X display (DISPLAY), X (xcb), where window placement,
//   activation and the program's icon work, even in a Wayland session;
// - else, with only a Wayland display (WAYLAND_DISPLAY), Qt's Wayland plugin
//   where it is installed.
struct DisplayChoice {
    std::string problem;  // when not empty, the one line to print before exit 1
    std::string notice;   // when not empty, one line to print before going on
    // The checking connection to the X display, to be let go once Qt has its
    // own: were it the server's only client, closing it first would make the
    // server reset, and Qt's connection would wait for that (about 30 ms).
    std::shared_ptr<xcb_connection_t> held;
};

// Sets QT_QPA_PLATFORM to the platform chosen when none was named.
DisplayChoice ChooseDisplay();

// Whether Qt's Wayland platform plugin is installed where Qt looks for
// plug-ins (each folder of QT_PLUGIN_PATH, then Qt's own plug-in folder).
bool WaylandPluginInstalled();
