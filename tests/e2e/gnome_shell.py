"""The full GNOME Shell as a headless Wayland session, for end-to-end tests.

    with GnomeShell() as s:                   # gnome-shell --headless, own buses
        app = s.start()                       # the program, on the shell's Xwayland
        s.key("alt+h", "a")                   # Clutter virtual keyboard
        s.click(230, 150)                     # Clutter virtual pointer
        print(s.windows())                    # what the shell has, from Eval

The shell gets a private session bus, runtime folder and HOME, and a second
private bus standing in for the system bus (without one it stops at its
start). X clients run on its Xwayland. Input made with XTEST on that Xwayland
never reaches the shell, so keys and clicks are made as Clutter virtual
devices through org.gnome.Shell.Eval (allowed with --unsafe-mode), which also
reads the shell's windows and its overview. Every process started here, and
every one the buses start on demand, is stopped by its pid at the end.
"""

import json
import os
import shutil
import subprocess
import time

from desktop import Processes, _children, _command, _command_line, binary, running, wait_until

COMMAND = ["gnome-shell", "--wayland", "--unsafe-mode", "--sm-disable", "--headless", "--virtual-monitor",
           "1280x1024"]

# xdotool-style key names the virtual keyboard understands beyond Clutter's own.
MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L"}

# The window previews of the overview, as the shell lays them out.
PREVIEWS = """(() => {
  const out = [];
  const walk = a => {
    if (a.constructor && a.constructor.name === 'WindowPreview' && a.metaWindow) {
      const box = x => { const [px, py] = x.get_transformed_position(); const [w, h] = x.get_transformed_size();
                         return [px, py, w, h]; };
      out.push({title: a.metaWindow.get_title(), preview: box(a), clone: box(a.windowContainer),
                icon: box(a._icon), caption: a._title.visible ? a._title.text : null, mapped: a.mapped});
    }
    a.get_children().forEach(walk);
  };
  walk(global.stage);
  return out;
})()"""

WINDOWS = """global.get_window_actors().map(a => a.meta_window).map(w => {
  const r = w.get_frame_rect(), b = w.get_buffer_rect();
  return {title: w.get_title(), wm_class: w.get_wm_class(), instance: w.get_wm_class_instance(), pid: w.get_pid(),
          minimized: w.minimized, focus: w.has_focus(), frame: [r.x, r.y, r.width, r.height],
          buffer: [b.width, b.height], maximized: w.get_maximized(), fullscreen: w.is_fullscreen(),
          can_maximize: w.can_maximize(), can_minimize: w.can_minimize(), xid: w.get_description(),
          app: imports.gi.Shell.WindowTracker.get_default().get_window_app(w).get_id()};
})"""


class ShellError(RuntimeError):
    pass


class ShellWedged(ShellError):
    pass


# The shell forks to start ibus-daemon and runs a function of its own in the
# forked copy before the exec; that copy can block for good on a lock another
# of the shell's threads held at the fork, and the shell waits for it without
# end (3 in about 250 starts on two loaded cores). A copy still not replaced
# by its program after this many seconds has wedged.
WEDGED_AFTER = 10


class GnomeShell(Processes):
    Error = ShellError

    def __init__(self, desktop_entry=None):
        super().__init__()
        # A desktop entry (its icons in ../hicolor beside it) installed for
        # the shell to find, as a package installs them.
        self.desktop_entry = desktop_entry
        self.env = None  # the X tools' and the program's
        self.shell = None
        self.bus = None  # the test's connection to the session bus

    def close(self):
        if self.bus is not None:
            self.bus.close_sync(None)
            self.bus = None
        super().close()

    def _start(self):
        try:
            self._start_once()
        except ShellWedged as e:
            print("gnome-shell wedged at its start (%s); starting it again" % e)
            self.close()
            self._start_once()

    def _start_once(self):
        self._forks = {}  # forked copies of the shell: pid -> when first seen
        runtime = self._make_folders("wekkary-gnome-", "home")
        home = os.path.join(self.tmp, "home")
        if self.desktop_entry:
            applications = os.path.join(home, ".local", "share", "applications")
            os.makedirs(applications)
            # As installed: its Exec program found (GLib ignores an entry whose
            # program is not on the PATH).
            with open(self.desktop_entry, encoding="utf-8") as f:
                entry = f.read().replace("\nExec=wekkary\n", "\nExec=%s\n" % binary())
            with open(os.path.join(applications, os.path.basename(self.desktop_entry)), "w", encoding="utf-8") as f:
                f.write(entry)
            # Its icon in the hicolor theme, as a package installs it.
            theme = os.path.join(os.path.dirname(self.desktop_entry), "..", "hicolor")
            for size in os.listdir(theme):
                folder = os.path.join(home, ".local", "share", "icons", "hicolor", size, "apps")
                os.makedirs(folder)
                for name in os.listdir(os.path.join(theme, size)):
                    shutil.copy(os.path.join(theme, size, name), folder)
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                               "DBUS_SYSTEM_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME")}
        env.update(XDG_RUNTIME_DIR=runtime, HOME=home)
        env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus(os.path.join(runtime, "bus"), env)
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self._start_session_bus(os.path.join(runtime, "system-bus"), env,
                                                                 "the bus standing in for the system bus")
        self.env = env
        self.shell_log = os.path.join(self.tmp, "gnome-shell.log")
        with open(self.shell_log, "wb") as log:
            self.shell = self._spawn(COMMAND, env, stdout=log, stderr=log)
        found = wait_until(self._xwayland, 60)
        if not found:
            raise ShellError("gnome-shell started no Xwayland:\n" + self.log_tail())
        display, auth = found
        self.env = dict(env, DISPLAY=display)
        if auth:
            self.env["XAUTHORITY"] = auth
        started = lambda: self._check_wedged() or self._eval_or_none("Main.layoutManager._startingUp === false")
        if not wait_until(started, 60):
            raise ShellError("gnome-shell did not finish starting:\n" + self.log_tail())
        # The shell starts in the overview; a session is used from the desktop.
        self.hide_overview()
        self.eval("""(() => {
          const {Clutter} = imports.gi;
          const seat = Clutter.get_default_backend().get_default_seat();
          global._wekkaryKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
          global._wekkaryPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        })()""")

    def _xwayland(self):
        """(display, authority file) of the shell's Xwayland once it answers."""
        if self.shell.poll() is not None:
            raise ShellError("gnome-shell ended (%s):\n%s" % (self.shell.returncode, self.log_tail()))
        self._check_wedged()
        for pid in _children(self.shell.pid):
            argv = [a.decode() for a in (_command_line(pid) or b"").split(b"\0") if a]
            if _command(pid) != "Xwayland" or not any(a.startswith(":") for a in argv[1:]):
                continue
            display = next(a for a in argv[1:] if a.startswith(":"))
            auth = argv[argv.index("-auth") + 1] if "-auth" in argv else None
            env = dict(self.env, DISPLAY=display, XAUTHORITY=auth or "")
            try:
                # Bounded: Xwayland answers only while the shell runs its main loop, which a wedged one does not.
                if subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
                                  timeout=10).returncode == 0:
                    return display, auth
            except subprocess.TimeoutExpired:
                pass
        return None

    def _check_wedged(self):
        """Raises ShellWedged once a forked copy of the shell has outlived
        WEDGED_AFTER; false otherwise."""
        if self.shell.poll() is not None:
            return False  # ended: what the caller waits for says so
        now = time.monotonic()
        forks = [pid for pid in _children(self.shell.pid) if _command(pid) == "gnome-shell" and running(pid)]
        self._forks = {pid: self._forks.get(pid, now) for pid in forks}
        stuck = [pid for pid, seen in self._forks.items() if now - seen > WEDGED_AFTER]
        if stuck:
            raise ShellWedged("its forked copy %d has not started a program in %d s" % (stuck[0], WEDGED_AFTER))
        return False

    def _state(self, grace):
        """What became of the shell, for a failed call: its exit status and
        log once it has ended."""
        if self.shell is None or not wait_until(lambda: self.shell.poll() is not None, grace):
            return ""
        return "\ngnome-shell ended (%s):\n%s" % (self.shell.returncode, self.log_tail())

    def log_tail(self):
        with open(self.shell_log, encoding="utf-8", errors="replace") as f:
            return f.read()[-3000:]

    # -- the shell ----------------------------------------------------------
    def _eval_or_none(self, js):
        try:
            return self.eval(js)
        except ShellError:
            return None

    def eval(self, js):
        """Runs JavaScript in the shell; its value (the shell returns it as JSON)."""
        from gi.repository import Gio, GLib
        if self.bus is None:
            flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
            self.bus = Gio.DBusConnection.new_for_address_sync(self.env["DBUS_SESSION_BUS_ADDRESS"], flags, None, None)
        try:
            ok, text = self.bus.call_sync("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                                          GLib.Variant("(s)", (js,)), None, 0, 20000,
                                          None).unpack()
        except GLib.Error as e:
            # A shell that drops its bus connection mid-call may take a moment to end.
            grace = 2 if e.matches(Gio.dbus_error_quark(), Gio.DBusError.NO_REPLY) else 0
            raise ShellError("Eval failed: %s%s" % (e.message, self._state(grace))) from None
        if not ok:
            raise ShellError("Eval failed: %s" % text)
        return json.loads(text) if text else None

    def wait(self, predicate, timeout, message):
        value = wait_until(predicate, timeout)
        if not value:
            raise ShellError(message)
        return value

    def hide_overview(self):
        """Closes the overview (asked again while it is still opening, which
        ignores the request) and waits until it is gone."""
        self.wait(lambda: self.eval("!Main.overview.visible || (!Main.overview.animationInProgress && "
                                    "Main.overview.hide() && false)"), 20, "the overview did not close")

    def windows(self):
        return self.eval(WINDOWS)

    def focus_title(self):
        return self.eval("global.display.focus_window ? global.display.focus_window.get_title() : null")

    def previews(self):
        """The overview's window previews with their boxes on the screen."""
        return self.eval(PREVIEWS)

    def screenshot(self, path):
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
                        "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot",
                        "false", "false", path], env=self.env, capture_output=True)
        return path

    # -- input ----------------------------------------------------------------
    # Every event carries the time it is sent at, never a later one, as a
    # device's do. The shell focuses the window it activates with the time of
    # the click or key that did it, and then refuses a focus change stamped
    # earlier, its own too: when that window went away before the X server's
    # clock had reached the time, nothing took the focus from it and the
    # shell aborted ("meta_window_unmanage: assertion failed:
    # (window->display->focus_window != window)").
    def key(self, *combos, delay_ms=50):
        """Presses keys as a keyboard would: each combo like "alt+F4" or "a"."""
        for combo in combos:
            names = [MODIFIERS.get(name, name) for name in combo.split("+")]
            self.eval("""(() => {
              const {Clutter, GLib} = imports.gi;
              const k = global._wekkaryKeyboard, names = %s, now = () => GLib.get_monotonic_time();
              names.forEach(n => k.notify_keyval(now(), Clutter['KEY_' + n], Clutter.KeyState.PRESSED));
              names.reverse().forEach(n => k.notify_keyval(now(), Clutter['KEY_' + n], Clutter.KeyState.RELEASED));
            })()""" % json.dumps(names))
            time.sleep(delay_ms / 1000.0)  # paced as typing is

    def key_down(self, name):
        self._key_state(name, "PRESSED")

    def key_up(self, name):
        self._key_state(name, "RELEASED")

    def _key_state(self, name, state):
        self.eval("global._wekkaryKeyboard.notify_keyval(imports.gi.GLib.get_monotonic_time(), "
                  "imports.gi.Clutter.KEY_%s, imports.gi.Clutter.KeyState.%s)" % (MODIFIERS.get(name, name), state))

    def release_keys(self):
        """Releases the modifiers (after a row that failed with one held)."""
        for name in MODIFIERS:
            self.key_up(name)

    def move(self, x, y):
        self.eval("global._wekkaryPointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), %s, %s)" %
                  (float(x), float(y)))

    def click(self, x, y):
        """Moves the pointer there, then presses and releases the left button
        (a press in the same instant as the motion can reach the window the
        pointer was over before). A pause, not a wait: pressing once the
        shell and Xwayland were seen to have the pointer there (through Eval
        and XQueryPointer) left about one click in four on the menu bar
        without a menu; after the pause alone, none in 24. The button is
        held for 20 ms as a hand holds it."""
        self.move(x, y)
        time.sleep(0.05)
        self._button("PRESSED")
        time.sleep(0.02)
        self._button("RELEASED")

    def _button(self, state):
        self.eval("global._wekkaryPointer.notify_button(imports.gi.GLib.get_monotonic_time(), "
                  "imports.gi.Clutter.BUTTON_PRIMARY, imports.gi.Clutter.ButtonState.%s)" % state)

    def type(self, text):
        self.key(*text)

    # -- the program and the X tools ------------------------------------------
    def start(self, program=None):
        """The program on the shell's Xwayland, with the session's bus."""
        return self._start_app([program or binary()], self.env)

    def spawn(self, args):
        """Another X client on the shell's Xwayland, stopped with the rest."""
        return self._spawn(args, self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run_tool(self, args, check_rc=True):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if check_rc and result.returncode != 0:
            raise ShellError("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout
