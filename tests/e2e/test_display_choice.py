"""Which windowing system the program runs on, with a real headless Weston
compositor beside the test's X server:
- a Wayland session with XWayland (DISPLAY and WAYLAND_DISPLAY both set, no
  platform named): the X plugin is loaded, the clock window is at 200,99 and
  nothing about Wayland is printed;
- only a Wayland display: with Qt's Wayland plugin installed the program runs
  on it and prints one line saying that placement and the icon are left to
  the compositor; without the plugin it prints one line naming what is
  missing (the qt6-wayland package or an X display) and exits with code 1.
  Whether the plugin is installed is judged as the program judges it: a
  libqwayland-*.so in the platforms folder of QT_PLUGIN_PATH or of Qt's own
  plug-in folder;
- a platform named in QT_QPA_PLATFORM is obeyed: xcb in the Wayland
  session's environment, and wayland with an X display there too."""

import glob
import os
import subprocess

import desktop
from desktop import Desktop, check, wait_until

NOTICE = "wekkary: running on Wayland: window placement and the program icon are left to the compositor"


def wayland_plugin_installed():
    folders = [f for f in os.environ.get("QT_PLUGIN_PATH", "").split(":") if f]
    folders.append(subprocess.run(["qtpaths6", "-query", "QT_INSTALL_PLUGINS"], capture_output=True,
                                  text=True, check=True).stdout.strip())
    return any(glob.glob(os.path.join(folder, "platforms", "libqwayland-*.so")) for folder in folders)


def loaded_platform_plugins(pid):
    with open("/proc/%d/maps" % pid) as maps:
        return sorted({os.path.basename(line.split()[-1]) for line in maps
                       if "/platforms/lib" in line})


def on_x(d, why, env):
    app = d.start(env=dict(env, WEKKARY_TEST_PRINT_TICKS="1"))
    wid = d.wait_window("Dovrenix")
    wait_until(lambda: d.frame_extents(wid) != (0, 0, 0, 0), 5)
    check(wait_until(lambda: len(app.ticks()) >= 2, 10), "%s: the clock does not tick" % why)
    place = d.geometry(wid)["outer"][:2]
    check(place == (200, 99), "%s: the window is at %r, not (200, 99)" % (why, place))
    plugins = loaded_platform_plugins(app.pid)
    check(plugins == ["libqxcb.so"], "%s: platform plugins loaded: %r" % (why, plugins))
    d.key(wid, "alt+F4")
    code = app.wait(15)
    check(code == 0, "%s: exit code %r" % (why, code))
    said = [line for line in app.lines() if not line.startswith("tick ")]
    check(not any("ayland" in line for line in said), "%s: it spoke of Wayland: %r" % (why, said))


def on_wayland(d, why, env, installed):
    app = d.start(env=env)
    if not installed:
        code = app.wait(30)
        lines = [line for line in app.lines() if line.strip()]
        check(code == 1, "%s: exit code %r without the Wayland plugin, stderr %r" % (why, code, lines))
        check(len(lines) == 1 and "qt6-wayland" in lines[0] and "X display" in lines[0],
              "%s: not one line naming qt6-wayland and an X display: %r" % (why, lines))
        return
    check(app.wait(8) is None, "%s: the program ended on Wayland (%r): %r" % (why, app.proc.poll(), app.stderr()))
    check("libqwayland-generic.so" in " ".join(loaded_platform_plugins(app.pid)),
          "%s: platform plugins loaded: %r" % (why, loaded_platform_plugins(app.pid)))
    app.signal(15)
    code = app.wait(15)
    check(code == 0, "%s: exit code %r after SIGTERM, stderr %r" % (why, code, app.stderr()[-1500:]))
    # Qt's Wayland plugin may add lines of its own ("qt.qpa.wayland: ...").
    own = [line for line in app.lines() if line.startswith("wekkary")]
    check(own == [NOTICE], "%s: the program said %r, expected the one notice" % (why, own))
    check(app.lines()[0] == NOTICE, "%s: the notice is not the first line: %r" % (why, app.lines()))


def main():
    installed = wayland_plugin_installed()
    with Desktop() as d:
        wayland = d.start_weston()
        session = {"WAYLAND_DISPLAY": wayland, "XDG_SESSION_TYPE": "wayland"}
        on_x(d, "a Wayland session with XWayland", session)
        on_x(d, "xcb named in a Wayland session", dict(session, QT_QPA_PLATFORM="xcb"))
        on_wayland(d, "only a Wayland display", dict(session, DISPLAY=None), installed)
        on_wayland(d, "wayland named beside an X display", dict(session, QT_QPA_PLATFORM="wayland"), installed)
    print("ok (Wayland plugin %s)" % ("installed" if installed else "not installed"))


if __name__ == "__main__":
    main()
