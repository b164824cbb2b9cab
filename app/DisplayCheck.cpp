/*
 * Picks the windowing system and probes it before Qt starts, so that a failure ends in one
 * printable line. ChooseDisplay reads the environment and hands over to the X or the Wayland
 * check; an empty problem in the result means that the platform can be used. When none was named,
 * the choice goes to Qt through QT_QPA_PLATFORM, so this has to run before the Qt application
 * object is made.
 */
#include "app/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* WaylandNotice =
    "wekkary: running on Wayland: window placement and the program icon are left to the compositor";

std::string Variable(const char* name) {
    // An unset variable and an empty one look the same to the callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

DisplayChoice OnX(const std::string& display) {
    if (display.empty())
        return {"wekkary: cannot open the display: DISPLAY is not set (no graphical session)", {}, {}};
    // xcb_connect returns an object even when it fails, so success is read from its error state,
    // and the deleter releases it in both cases.
    std::shared_ptr<xcb_connection_t> connection(xcb_connect(display.c_str(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0)
        return {"wekkary: cannot open the display " + display, {}, {}};
    return {{}, {}, std::move(connection)};
}

// The compositor's socket: WAYLAND_DISPLAY (default wayland-0), relative to
// XDG_RUNTIME_DIR unless it is a path.
std::string WaylandProblem() {
    std::string name = Variable("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    // With XDG_RUNTIME_DIR as /run/user/1000, the name wayland-1 gives /run/user/1000/wayland-1.
    const std::string path = name[0] == '/' ? name : Variable("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that exactly fills the field is refused too: copy adds no terminating zero, so the
    // last byte must stay zero from the initialisation.
    if (path.size() >= sizeof(address.sun_path))
        return "wekkary: cannot open the Wayland display " + name;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool reached =
        fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // The connection only shows that the compositor answers; nothing is sent over it.
    if (fd >= 0)
        close(fd);
    return reached ? std::string() : "wekkary: cannot open the Wayland display " + name;
}

DisplayChoice OnWayland(const std::string& named) {
    if (!WaylandPluginInstalled()) {
        const std::string why = named.empty() ? "there is no X display (DISPLAY is not set) and "
                                              : "QT_QPA_PLATFORM names Wayland but ";
        return {"wekkary: cannot open the display: " + why +
                    "Qt's Wayland plugin is not installed (install the qt6-wayland package, or start the "
                    "program with an X display)",
                {},
                {}};
    }
    if (std::string problem = WaylandProblem(); !problem.empty())
        return {problem, {}, {}};
    return {{}, WaylandNotice, {}};
}

}  // namespace

bool WaylandPluginInstalled() {
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

namespace {

// One named platform: those that need no display server (as used by tests)
// pass; Wayland needs its plugin and compositor; any other, the X display.
DisplayChoice CheckNamed(const std::string& named, const std::string& display) {
    // Prefixes are compared, so a name with options after it, such as offscreen:size, matches as
    // well.
    if (StartsWith(named, "offscreen") || StartsWith(named, "minimal") || StartsWith(named, "vnc"))
        return {};
    if (StartsWith(named, "wayland"))
        return OnWayland(named);
    return OnX(display);
}

// A list ("wayland;xcb") is tried in order, as Qt does: the first that can
// run is the one.
DisplayChoice CheckNamedList(const std::string& list, const std::string& display) {
    DisplayChoice first;
    std::size_t start = 0;
    while (start <= list.size()) {
        // For "wayland;xcb" the first round takes positions 0 to 7 and moves start to 8. The
        // second finds no separator, so end becomes the size, 11, and start becomes 12, which ends
        // the loop.
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string named = list.substr(start, end - start);
        start = end + 1;
        if (named.empty())
            continue;
        DisplayChoice choice = CheckNamed(named, display);
        if (choice.problem.empty())
            return choice;
        // If no entry can run, the problem of the first one tried is reported.
        if (first.problem.empty())
            first = choice;
    }
    return first;
}

}  // namespace

DisplayChoice ChooseDisplay() {
    const std::string named = Variable("QT_QPA_PLATFORM");
    const std::string display = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (!named.empty())
        return CheckNamedList(named, display);
    // Wayland is chosen unasked only when there is no X display at all.
    if (display.empty() && !wayland.empty()) {
        DisplayChoice choice = OnWayland({});
        if (choice.problem.empty())
            setenv("QT_QPA_PLATFORM", "wayland", 1);
        return choice;
    }
    // X, also in a Wayland session with XWayland: Qt would prefer Wayland there.
    DisplayChoice choice = OnX(display);
    // The variable is written only after a successful check. The overwrite flag matters when it
    // exists but is empty, which counted as not named above.
    if (choice.problem.empty())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    return choice;
}
