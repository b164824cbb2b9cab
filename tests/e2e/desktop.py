"""A small headless desktop for end-to-end tests.

    with Desktop() as d:                      # Xvfb + openbox on a free display
        app = d.start()                       # the program, WEKKARY_BIN
        wid = d.wait_window("Dovrenix")
        print(d.geometry(wid))                # outer and client rectangles
        d.key(wid, "alt+F4")
        assert app.wait(10) == 0

Every process (Xvfb, openbox, PulseAudio, parec, the program) is started here
and stopped by its own process id when the context ends, also on failure.
Options: Desktop(wm=False) for no window manager, Desktop(wm="mutter") (or
"kwin", "xfwm4"; WINDOW_MANAGERS) for another window manager than openbox,
each with a private session bus, Desktop(sound=True) for a
PulseAudio null sink (d.start_recording() / d.stop_recording()),
Desktop(sound="pipewire") for the same on PipeWire (pipewire, wireplumber and
pipewire-pulse on a session bus of their own), d.watch_plays() for the times
the sound server is given a sound,
Desktop(bus=True) for a private session bus with the accessibility bus
launched on it, as a desktop session has, and
d.start(faketime="@2026-12-22 07:29:50") for a faked wall clock that
d.set_faketime(...) steps at once, and d.start_accessibility_bus() for a
private session bus with the AT-SPI bus on it, as a screen reader finds them.
Desktop(wm="plasma") is KWin with plasmashell and its task manager (the
shell's windows are left out of d.mapped_windows()); Desktop(entry=True)
installs the program's desktop entry and icon for the desktop's user.
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import sysconfig
import tempfile
import threading
import time
import zlib

# libfaketime's preload library: the one CMake found for the build's
# architecture, else the one for this Python's architecture.
FAKETIME_LIB = os.environ.get("WEKKARY_FAKETIME_LIB") or os.path.join(
    "/usr/lib", sysconfig.get_config_var("MULTIARCH") or "", "faketime", "libfaketimeMT.so.1")


def binary():
    """The program under test."""
    path = os.environ.get("WEKKARY_BIN")
    if not path:
        sys.exit("WEKKARY_BIN is not set")
    return path


# The title of the window that shows the window manager has started.
WM_PROBE = "wekkary-wm-probe"

# The window managers the window tests run under, by name: the command (X11
# mode, replacing none) and whether it needs a session bus. mutter and KWin
# talk to the session bus at start; xfwm4 reads its settings through it.
WINDOW_MANAGERS = {
    "openbox": {"command": ["openbox", "--sm-disable"], "bus": False},
    "mutter": {"command": ["mutter", "--x11", "--replace", "--sm-disable"], "bus": True},
    "kwin": {"command": ["kwin_x11", "--replace"], "bus": True},
    "xfwm4": {"command": ["xfwm4", "--replace"], "bus": True},
    # Wayland compositors; the program runs on their Xwayland. Each runs
    # nested, on its X11 backend, in the Xvfb, whose whole screen its output
    # fills (so positions are the same on both), and the keys and clicks go
    # to the Xvfb, into the compositor's window: as real input, it passes
    # through the compositor. Input made with XTEST on Xwayland itself does
    # not: on mutter's it reaches no window, on KWin's it goes to the X client
    # straight past KWin (no Alt+F4, no click-to-focus of KWin's own).
    "mutter-wayland": {"command": ["mutter", "--wayland", "--nested", "--sm-disable"], "bus": True,
                       "xwayland": True, "env": {"MUTTER_DEBUG_DUMMY_MODE_SPECS": "1280x1024"}},
    "kwin-wayland": {"command": ["kwin_wayland", "--x11-display", "XVFB", "--xwayland", "--width", "1280",
                                 "--height", "1024", "--socket", "wekkary-kwin"], "bus": True, "xwayland": True},
    # KDE Plasma: KWin with plasmashell and a panel holding the task manager,
    # on one session bus with the accessibility bus, which the program shares
    # as it does in a Plasma session.
    "plasma": {"command": ["kwin_x11", "--replace"], "bus": True, "shell": "plasmashell"},
}

# KDE's activity manager, which plasmashell needs running.
KACTIVITYMANAGERD = os.path.join("/usr/lib", sysconfig.get_config_var("MULTIARCH") or "", "libexec",
                                 "kactivitymanagerd")

# The Plasma layout the shell starts with: a panel along the bottom edge
# holding the task manager, with no launchers and the windows of one program
# always grouped (with the file present there is no first start).
PLASMA_APPLETS = """[Containments][1]
activityId=
formfactor=2
immutability=1
lastScreen=0
location=4
plugin=org.kde.panel
wallpaperplugin=org.kde.image

[Containments][1][Applets][2]
immutability=1
plugin=org.kde.plasma.taskmanager

[Containments][1][Applets][2][Configuration][General]
launchers=
onlyGroupWhenFull=false

[Containments][1][General]
AppletOrder=2
"""

# xdotool's commands that make input (the others read or ask the window manager).
INPUT_COMMANDS = {"key", "keydown", "keyup", "type", "mousemove", "click", "mousedown", "mouseup"}


def fail(message):
    """Ends a test script with a failure line."""
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def wait_until(predicate, timeout, interval=0.05):
    """Polls predicate until it returns a true value; returns it, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def open_descriptors(pid):
    """What each open descriptor of a process refers to, by number."""
    found = {}
    fd_dir = "/proc/%d/fd" % pid
    for fd in os.listdir(fd_dir):
        try:
            found[int(fd)] = os.readlink(os.path.join(fd_dir, fd))
        except OSError:
            pass
    return found


def _stop(proc, grace=3.0):
    """Stops one process we started, by its pid: SIGTERM, then SIGKILL."""
    if proc is None or proc.poll() is not None:
        return
    try:
        os.kill(proc.pid, signal.SIGTERM)
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        os.kill(proc.pid, signal.SIGKILL)
        proc.wait(grace)
    except ProcessLookupError:
        pass


def _children(pid):
    """Pids of a process's children."""
    found = []
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                found += [int(n) for n in f.read().split()]
        except OSError:
            pass
    return found


def elf_search_paths(path):
    """The RPATH and RUNPATH entries of an ELF file, as readelf shows them
    (empty for a file that is no ELF file or carries none)."""
    result = subprocess.run(["readelf", "-d", path], capture_output=True, text=True)
    return re.findall(r"\((?:RPATH|RUNPATH)\).*\[(.*)\]", result.stdout)


def resident_kib(pid):
    """A process's resident memory (VmRSS) in KiB, 0 once it is gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def _command(pid):
    """A process's command name, empty once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            stat = f.read()
    except OSError:
        return ""
    return stat[stat.find("(") + 1:stat.rfind(")")]


def running(pid):
    """Whether the process exists and has not ended (a zombie has)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state != "Z"


def _command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read()
    except OSError:
        return None


def _stop_pid(pid, command, grace=3.0):
    """Stops a process we did not spawn ourselves, by its pid, if it is still
    the one recorded (same command line): SIGTERM, then SIGKILL."""
    for signum in (signal.SIGTERM, signal.SIGKILL):
        if command is None or _command_line(pid) != command:
            return
        try:
            os.kill(pid, signum)
        except ProcessLookupError:
            return
        if wait_until(lambda: _command_line(pid) != command, grace):
            return


class App:
    """The program started on the desktop; stderr goes to a file read by lines()."""

    def __init__(self, proc, stderr_path, stdout_path):
        self.proc = proc
        self.pid = proc.pid
        self.stderr_path = stderr_path
        self.stdout_path = stdout_path

    def wait(self, timeout):
        """Exit code, or None when it is still running after timeout seconds."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def signal(self, signum):
        os.kill(self.pid, signum)

    def children(self, name=None):
        """Pids of the program's child processes not yet reaped (zombies too),
        only those whose command is name if given."""
        try:
            found = _children(self.pid)
        except OSError:
            return []
        return [pid for pid in found if name is None or _command(pid) == name]

    def family(self):
        """The program's pid and its children's."""
        return [self.pid] + self.children()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def ticks(self):
        """The ticks printed under WEKKARY_TEST_PRINT_TICKS=1, as dicts with
        'ms' (wall clock when the label was written), 'text' (the label) and
        'client' (x, y, w, h of the client area under the menu bar)."""
        result = []
        for line in self.lines("tick "):
            head, _, client = line.partition("|client ")
            ms, _, text = head.partition(" ")
            result.append({"ms": int(ms), "text": text, "client": tuple(int(n) for n in client.split())})
        return result

    def boxes(self):
        """The message boxes printed under WEKKARY_TEST_PRINT_BOXES=1, as
        (flags, caption, text) with the text's line feeds restored."""
        result = []
        for line in self.lines("box "):
            flags, _, rest = line.partition(" ")
            caption, _, text = rest.partition("|")
            text = re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), text)
            result.append((int(flags), caption, text))
        return result

    def mapped_files(self):
        """The files mapped into the program's address space."""
        with open("/proc/%d/maps" % self.pid) as f:
            return sorted({line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6})

    def lines(self, prefix=None):
        """stderr lines, optionally only those starting with prefix (prefix removed)."""
        result = []
        for line in self.stderr().splitlines():
            if prefix is None:
                result.append(line)
            elif line.startswith(prefix):
                result.append(line[len(prefix):])
        return result


def _descendants(pid):
    """Pids of a process's children, theirs, and so on."""
    found = []
    for child in _children(pid):
        found += [child] + _descendants(child)
    return found


class Processes:
    """What a test starts, in a temporary folder of its own: every process
    is stopped by its pid when the context ends, also on failure, and with
    them what they started on their own (what a bus starts on demand, the
    shell's Xwayland), once the one that started it is gone."""

    # What a failed start of a tool or bus raises.
    Error = RuntimeError

    def __init__(self):
        self.procs = []  # started processes, stopped in reverse order
        self.started_for_us = []  # (pid, command line) of processes started on a test's behalf
        self.tmp = None
        self.env = None
        self.last_app = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        raise NotImplementedError

    def close(self):
        started = [(pid, _command_line(pid)) for proc in self.procs if proc.poll() is None
                   for pid in _descendants(proc.pid)]
        for proc in reversed(self.procs):
            _stop(proc)
        self.procs.clear()
        for pid, command in reversed(self.started_for_us + started):
            _stop_pid(pid, command)
        self.started_for_us.clear()
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    def _make_folders(self, prefix, *others):
        """The temporary folder, with a private runtime folder and the
        folders named in others in it; the runtime folder's path."""
        self.tmp = tempfile.mkdtemp(prefix=prefix)
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        for name in others:
            os.makedirs(os.path.join(self.tmp, name))
        return runtime

    def _spawn(self, args, env=None, **kwargs):
        proc = subprocess.Popen(args, env=env or self.env, **kwargs)
        self.procs.append(proc)
        return proc

    def _start_session_bus(self, path, env=None, what="the session bus"):
        """A private session bus listening at path; its address."""
        address = "unix:path=" + path
        self._spawn(["dbus-daemon", "--session", "--address=" + address, "--nofork", "--nopidfile"],
                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(path), 10):
            raise self.Error("%s did not start at %s" % (what, path))
        return address

    def _start_app(self, argv, env):
        """The program, its stderr and stdout in files of the test's folder."""
        n = len(self.procs)
        stderr_path = os.path.join(self.tmp, "stderr-%d.txt" % n)
        stdout_path = os.path.join(self.tmp, "stdout-%d.txt" % n)
        with open(stderr_path, "wb") as err, open(stdout_path, "wb") as out:
            proc = self._spawn(argv, env=env, stdout=out, stderr=err)
        self.last_app = App(proc, stderr_path, stdout_path)
        return self.last_app

    def stop_program(self):
        """Stops the program started last, if it still runs (after a failed
        check, so that the next case starts on a clean desktop)."""
        if self.last_app is not None:
            _stop(self.last_app.proc)


def run_rows(label, rows, run, after_failure=None, errors=(SystemExit,)):
    """Runs each row of a table, (name, row), as run(name, row), timed: a row that
    fails (raises one of errors) is reported, after_failure() cleans up after
    it, and the next row runs. Returns the failed rows' names, each as
    "label: name"."""
    failed = []
    for name, row in rows:
        started = time.monotonic()
        try:
            run(name, row)
        except errors as e:
            if not isinstance(e, SystemExit):
                print("FAIL: %s" % e, file=sys.stderr)
            failed.append("%s: %s" % (label, name))
            if after_failure:
                after_failure()
            print("%s: %s: FAILED in %.1f s" % (label, name, time.monotonic() - started))
            continue
        print("%s: %s: ok in %.1f s" % (label, name, time.monotonic() - started))
    return failed


def end_rows(failed):
    """Ends a table's test: a failure line naming the failed rows, or ok."""
    if failed:
        fail("failed rows: " + "; ".join(failed))
    print("ok")
    return 0


class Desktop(Processes):
    def __init__(self, wm=True, sound=False, screen="1280x1024x24", bus=False, entry=False):
        super().__init__()
        if wm is True:
            wm = "openbox"
        if wm and wm not in WINDOW_MANAGERS:
            raise ValueError("unknown window manager %r" % wm)
        self.wm = wm
        self.sound = sound
        self.bus = bus
        self.entry = entry  # the program's desktop entry and icon installed for the desktop's user
        self.screen = screen
        self.display = None
        self.faketime_file = None
        self.recorder = None
        self.recording_path = None
        self.pulse = None
        self._a11y_address = None
        self.wm_proc = None
        self.input_env = None  # where input is made, when not on the program's display
        self.shell_proc = None  # the desktop shell (plasmashell), if any
        self._shell_windows = {}
        self._desktops = None  # the number of desktops before wm_caught_up() changed it

    def _start(self):
        runtime = self._make_folders("wekkary-e2e-")
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self._start_xvfb()
        self.env["DISPLAY"] = self.display
        self._type_first_key()
        if self.wm:
            self._start_wm()
        if self.sound == "pipewire":
            self._start_pipewire()
        elif self.sound:
            self._start_pulseaudio()
        if self.bus:
            self.start_accessibility_bus()

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen, "-nolisten", "tcp",
                     "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not report a display")
        self.display = ":" + number

    def _type_first_key(self):
        """Types a Shift while no other client is on the display. The first
        key typed with XTEST on a display switches its keyboard to XTEST's,
        and every client is told so (an XKB and an XInput event) just before
        that key. When that key was a test's Alt+F4, openbox under load let
        it through to the program now and then, which never closed (the
        program got both key presses, no request to close). Typed here, the
        switch is over before the window manager starts."""
        self.run_tool(["xdotool", "key", "shift"])

    def _start_wm(self):
        spec = WINDOW_MANAGERS[self.wm]
        env = dict(self.env)
        # The window manager's own settings and caches stay in the test's folder.
        home = os.path.join(self.tmp, "wm-home")
        os.makedirs(home, exist_ok=True)
        env["HOME"] = home
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            env.pop(name, None)
        env.pop("QT_QPA_PLATFORM", None)
        env.update(spec.get("env", {}))
        if self.entry:
            self._install_entry(home)
        if spec.get("shell"):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.start_accessibility_bus()
            self._prepare_plasma(env)
        elif spec["bus"]:
            env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        command = list(spec["command"])
        if command[0] == "kwin_wayland":
            command[0] = self._kwin_wayland_copy()
        command = [self.display if arg == "XVFB" else arg for arg in command]
        self.wm_proc = self._spawn(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if spec.get("xwayland"):
            self._use_xwayland()
        # The window manager names itself on the root window once it has the screen.
        ok = wait_until(lambda: self._wm_running(), 20)
        if not ok:
            raise RuntimeError("%s did not start" % self.wm)
        self._wait_until_wm_manages()
        if spec.get("shell"):
            self._start_plasmashell(env)

    def _install_entry(self, home):
        """The desktop entry and the hicolor icons, where an installation for
        the desktop's user puts them (~/.local/share)."""
        source = os.path.join(os.environ["WEKKARY_SOURCE_DIR"], "resources")
        data = os.path.join(home, ".local", "share")
        os.makedirs(os.path.join(data, "applications"))
        shutil.copy(os.path.join(source, "install", "wekkary.desktop"), os.path.join(data, "applications"))
        for size in os.listdir(os.path.join(source, "hicolor")):
            folder = os.path.join(data, "icons", "hicolor", size, "apps")
            os.makedirs(folder)
            for name in os.listdir(os.path.join(source, "hicolor", size)):
                shutil.copy(os.path.join(source, "hicolor", size, name), folder)

    def _prepare_plasma(self, env):
        """What plasmashell needs before it starts: its layout, the activity
        manager (without which it aborts loading the shell), and the bus's
        activation environment (kglobalaccel, started by the bus, needs the
        display)."""
        config = os.path.join(env["HOME"], ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "plasma-org.kde.plasma.desktop-appletsrc"), "w") as f:
            f.write(PLASMA_APPLETS)
        env["XDG_CONFIG_HOME"] = config
        subprocess.run(["dbus-update-activation-environment", "DISPLAY", "HOME", "XDG_CONFIG_HOME",
                        "XDG_RUNTIME_DIR"], env=env, check=True, capture_output=True)
        self._spawn([KACTIVITYMANAGERD], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: self._bus_has(env, "org.kde.ActivityManager"), 20):
            raise RuntimeError("kactivitymanagerd did not start")

    def _bus_has(self, env, name):
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                                env=env, capture_output=True, text=True)
        return "boolean true" in result.stdout

    def _start_plasmashell(self, env):
        """plasmashell, readable by a screen reader; waits until its panel is
        managed. Its own windows (desktop, panel) are left out of
        mapped_windows()."""
        shell_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.shell_proc = self._spawn(["plasmashell", "--no-respawn"], env=shell_env, stdout=subprocess.DEVNULL,
                                      stderr=open(os.path.join(self.tmp, "plasmashell.txt"), "wb"))

        def panel():
            return [wid for wid in self._client_list() if "_NET_WM_WINDOW_TYPE_DOCK" in self.xprop(
                wid, "_NET_WM_WINDOW_TYPE")]
        if not wait_until(panel, 60, 0.2):
            raise RuntimeError("plasmashell showed no panel")

    def _kwin_wayland_copy(self):
        """A copy of kwin_wayland without the file capability the packaged
        binary carries (cap_sys_resource), which a container's bounding set
        may lack ("Operation not permitted"); KWin wants its own file name."""
        folder = os.path.join(self.tmp, "kwin-bin")
        os.makedirs(folder, exist_ok=True)
        copy = os.path.join(folder, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), copy)
        return copy

    def _use_xwayland(self):
        """Points the tools and the program at the compositor's Xwayland
        (display and authority file from its command line); the input tools
        stay on the Xvfb the compositor runs in."""
        def xwayland():
            """(pid, argv) of the compositor's Xwayland once it runs (its
            command line, read between fork and exec, can be empty)."""
            for pid in _children(self.wm_proc.pid):
                argv = [a.decode() for a in (_command_line(pid) or b"").split(b"\0") if a]
                if _command(pid) == "Xwayland" and any(a.startswith(":") for a in argv[1:]):
                    return pid, argv
            return None

        found = wait_until(xwayland, 20)
        if not found:
            raise RuntimeError("%s started no Xwayland" % self.wm)
        pid, argv = found
        self.started_for_us.append((pid, _command_line(pid)))
        display = next(a for a in argv[1:] if a.startswith(":"))
        self.input_env = dict(self.env)
        self.env["DISPLAY"] = display
        if "-auth" in argv:
            self.env["XAUTHORITY"] = argv[argv.index("-auth") + 1]
        self.display = display
        if not wait_until(lambda: subprocess.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"],
                                                 env=self.env, capture_output=True).returncode == 0, 20):
            raise RuntimeError("%s's Xwayland at %s does not answer" % (self.wm, display))

    def _start_session_bus(self, path=None, env=None, what="the session bus"):
        """A private session bus listening at path (by default the window
        manager's, in the test's runtime folder); its address."""
        return super()._start_session_bus(path or os.path.join(self.env["XDG_RUNTIME_DIR"], "wm-bus"), env, what)

    def _wait_until_wm_manages(self):
        """openbox names itself on the root window before it has finished
        starting, and a window mapped in the moment between is never managed
        (about one in three when mapped at once). So a probe window is mapped,
        and mapped again while it is not managed, until openbox manages it;
        then it is closed and gone before the test goes on. The window
        manager must also have made it the active window: xfwm4 once gave no
        window of a whole test the focus (each started afresh, none active)."""
        probe = self._spawn(["xlogo", "-title", WM_PROBE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def managed():
            if any(name == WM_PROBE for _, name in self.mapped_windows()):
                return True
            for window in self.find_windows(WM_PROBE, only_visible=False):
                self.run_tool(["xdotool", "windowmap", str(window)], check_rc=False)
            return False

        ok = wait_until(managed, 10, 0.2)
        probe_ids = [wid for wid, name in self.mapped_windows() if name == WM_PROBE]
        focused = ok and wait_until(lambda: self.active_window() in probe_ids, 10)
        probe.kill()
        probe.wait()
        if not ok:
            raise RuntimeError("%s did not manage a window within 10 s" % self.wm)
        if not focused:
            raise RuntimeError("%s did not make the window it manages active within 10 s (active: %r)" % (
                self.wm, self.active_window()))
        if not wait_until(lambda: not any(name == WM_PROBE for _, name in self.mapped_windows()), 10):
            raise RuntimeError("%s kept the closed probe window" % self.wm)

    def _wm_running(self):
        out = self.run_tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check_rc=False)
        return "window id" in out

    def _start_pulseaudio(self):
        runtime = os.path.join(self.tmp, "pulse-runtime")
        home = os.path.join(self.tmp, "pulse-home")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.makedirs(home, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["HOME"] = home
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(runtime, "pulse", "native")
        self.pulse = self._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                     "--use-pid-file=no", "--load=module-native-protocol-unix",
                     "--load=module-null-sink sink_name=nullsink", "--load=module-always-sink"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ok = wait_until(lambda: subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0,
                        10, 0.1)
        if not ok:
            raise RuntimeError("PulseAudio did not start")
        subprocess.run(["pactl", "set-default-sink", "nullsink"], env=self.env, capture_output=True)

    def start_accessibility_bus(self):
        """A private session bus (dbus-daemon with a copy of the session
        configuration that listens in the runtime folder) and the AT-SPI bus
        launched on it; what is started afterwards uses them. Returns the
        session bus address."""
        runtime = self.env["XDG_RUNTIME_DIR"]
        config = os.path.join(self.tmp, "session-bus.conf")
        with open("/usr/share/dbus-1/session.conf", encoding="utf-8") as f:
            text = f.read()
        listen = "<listen>unix:path=%s</listen>" % os.path.join(runtime, "bus")
        text, count = re.subn(r"<listen>.*?</listen>", listen, text)
        if count != 1:
            raise RuntimeError("unexpected session bus configuration")
        with open(config, "w", encoding="utf-8") as f:
            f.write(text)
        read_fd, write_fd = os.pipe()
        self._spawn(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=%d" % write_fd],
                    pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not report its address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        launcher = self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def a11y_address():
            out = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                  "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True,
                                 text=True).stdout.strip()
            return out if out.startswith("unix:") else None

        a11y = wait_until(a11y_address, 20, 0.1)
        if not a11y:
            raise RuntimeError("the AT-SPI bus did not start")
        for pid in _children(launcher.pid):
            self.started_for_us.append((pid, _command_line(pid)))
        self._a11y_address = a11y
        return address

    def note_accessibility_registry(self):
        """Records the AT-SPI registry daemon, which the AT-SPI bus starts when
        a reader first asks for it, to stop it with the rest."""
        out = subprocess.run(["dbus-send", "--bus=" + self._a11y_address, "--print-reply=literal",
                              "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.a11y.atspi.Registry"],
                             env=self.env, capture_output=True, text=True).stdout.split()
        if out and out[-1].isdigit():
            pid = int(out[-1])
            self.started_for_us.append((pid, _command_line(pid)))

    def use_accessibility_bus_here(self):
        """Points this process at the buses, for a reader in this process
        (pyatspi) imported afterwards."""
        for name in ("DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ[name] = self.env[name]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def start_weston(self, name="wekkary-wayland"):
        """A headless Weston compositor in the runtime folder; returns the name
        of its socket (for WAYLAND_DISPLAY)."""
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], name)
        self._spawn(["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + name],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(socket), 20, 0.1):
            raise RuntimeError("weston did not make its socket")
        return name

    def _start_pipewire(self):
        """PipeWire as Debian 12's GNOME runs it: pipewire, then wireplumber
        once pipewire answers, then pipewire-pulse once wireplumber has set up
        its session (its default metadata), on a session bus of their own
        (the program is not given it), with a null sink as the default."""
        runtime = os.path.join(self.tmp, "pipewire-runtime")
        home = os.path.join(self.tmp, "pipewire-home")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.makedirs(home, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["HOME"] = home
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(runtime, "pulse", "native")
        bus = os.path.join(runtime, "bus")
        server_env = dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus)
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        self._start_session_bus(bus, server_env, "the session bus for PipeWire")
        self._spawn(["pipewire"], env=server_env, **quiet)
        def pw_cli(*args):
            result = subprocess.run(["pw-cli"] + list(args), env=server_env, capture_output=True, text=True)
            return result.stdout if result.returncode == 0 else ""
        if not wait_until(lambda: os.path.exists(os.path.join(runtime, "pipewire-0")) and pw_cli("info", "0"), 10):
            raise RuntimeError("PipeWire did not start")
        self._spawn(["wireplumber"], env=server_env, **quiet)
        if not wait_until(lambda: 'metadata.name = "default"' in pw_cli("ls", "Metadata"), 10, 0.1):
            raise RuntimeError("WirePlumber set up no session")
        self.pulse = self._spawn(["pipewire-pulse"], env=server_env, **quiet)
        ok = wait_until(lambda: subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0,
                        10, 0.1)
        if not ok:
            raise RuntimeError("pipewire-pulse did not start")
        self.pactl("load-module", "module-null-sink", "sink_name=nullsink")
        self.pactl("set-default-sink", "nullsink")

    def pactl(self, *args):
        """Runs pactl against the test's sound server; its output."""
        return self.run_tool(["pactl"] + list(args))

    def sink_state(self, name="nullsink"):
        """RUNNING, IDLE or SUSPENDED."""
        for line in self.pactl("list", "sinks", "short").splitlines():
            fields = line.split("\t")
            if len(fields) >= 5 and fields[1] == name:
                return fields[-1]
        return None

    def watch_plays(self):
        """Watches the sound server's events (pactl subscribe) from now on;
        returns a PlayWatch."""
        return PlayWatch(self)

    def kill_pulseaudio(self):
        """The sound server dies at once (SIGKILL), as a crashed one does."""
        os.kill(self.pulse.pid, signal.SIGKILL)
        self.pulse.wait(5)
        _stop(self.recorder)
        self.recorder = None

    def restart_pulseaudio(self):
        """A new sound server at the same address as the one that died."""
        try:
            os.unlink(self.env["PULSE_SERVER"][len("unix:"):])
        except OSError:
            pass
        self._start_pulseaudio()

    # -- sound ------------------------------------------------------------
    def start_recording(self):
        """Records the null sink's monitor (raw s16le, 44.1 kHz, stereo). A short
        latency makes parec write as it goes; its default buffers about two
        seconds, which are lost when it is stopped."""
        self.recording_path = os.path.join(self.tmp, "recording.raw")
        out = open(self.recording_path, "wb")
        self.recorder = self._spawn(["parec", "--device=nullsink.monitor", "--raw", "--format=s16le",
                                     "--rate=44100", "--channels=2", "--latency-msec=10"],
                                    stdout=out, stderr=subprocess.DEVNULL)
        out.close()
        return self.recording_path

    def stop_recording(self):
        """Stops the recorder; returns sox's stats text for the recording."""
        _stop(self.recorder)
        self.recorder = None
        result = subprocess.run(["sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2",
                                 self.recording_path, "-n", "stats"], capture_output=True, text=True)
        return result.stderr

    # -- the program ------------------------------------------------------
    def start(self, args=None, env=None, faketime=None, preload=None, program=None):
        """Starts the program (WEKKARY_BIN unless program is given).

        env: extra variables (None unsets one); faketime: the first content of a libfaketime
        timestamp file (e.g. "@2026-12-22 07:29:50"); preload: a list of extra
        libraries for LD_PRELOAD."""
        run_env = dict(self.env)
        run_env.update(env or {})
        for name in [name for name, value in run_env.items() if value is None]:
            del run_env[name]
        libs = list(preload or [])
        if faketime is not None:
            self.faketime_file = os.path.join(self.tmp, "faketime.rc")
            self.set_faketime(faketime)
            libs.append(FAKETIME_LIB)
            run_env["FAKETIME_TIMESTAMP_FILE"] = self.faketime_file
            run_env["FAKETIME_NO_CACHE"] = "1"
            run_env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        if libs:
            run_env["LD_PRELOAD"] = ":".join(libs)
        return self._start_app([program or binary()] + list(args or []), run_env)

    def set_faketime(self, stamp):
        """Rewrites the timestamp file: the faked clock steps at once."""
        tmp = self.faketime_file + ".new"
        with open(tmp, "w") as f:
            f.write(stamp + "\n")
        os.replace(tmp, self.faketime_file)

    # -- X tools ----------------------------------------------------------
    def run_tool(self, args, check_rc=True):
        env = self.env
        if self.input_env and args[0] == "xdotool" and len(args) > 1 and args[1] in INPUT_COMMANDS:
            env = self.input_env
        result = subprocess.run(args, env=env, capture_output=True, text=True)
        if check_rc and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def find_windows(self, name, only_visible=True):
        """Ids of the windows whose WM_NAME is exactly name."""
        args = ["xdotool", "search"]
        if only_visible:
            args.append("--onlyvisible")
        args += ["--name", "^" + re.escape(name) + "$"]
        out = self.run_tool(args, check_rc=False)
        return [int(line) for line in out.split()]

    def wait_window(self, name, timeout=30, only_visible=True):
        """The id of the first window named name, waiting for it; fails the test on timeout."""
        found = wait_until(lambda: self.find_windows(name, only_visible), timeout)
        if not found:
            detail = ""
            if self.last_app is not None:
                detail = "; program exit code %r, stderr:\n%s" % (self.last_app.proc.poll(),
                                                                  self.last_app.stderr()[-2000:])
            # Whether the window exists unmapped (a window manager that did not
            # answer the map request) or not at all (the program stalled).
            wm_alive = self.wm_proc is not None and self.wm_proc.poll() is None
            unmapped = self.find_windows(name, only_visible=False)
            detail += "\nunmapped windows of that name: %s; %s running: %s; managed windows: %s" % (
                unmapped, self.wm, wm_alive, self.mapped_windows())
            for window in unmapped:
                detail += self._unmapped_detail(window, name)
            if self.last_app is not None and self.last_app.proc.poll() is None:
                stacks = subprocess.run(["gdb", "-p", str(self.last_app.proc.pid), "-batch", "-ex",
                                         "thread apply all bt 15"], capture_output=True, text=True).stdout
                detail += "\nthreads of the program:\n" + stacks[-6000:]
            fail("no window named %r appeared within %s s%s" % (name, timeout, detail))
        return found[0]

    def _unmapped_detail(self, window, name):
        """What the window asks of the window manager, and whether mapping it
        once more from here gets it managed: tells a map request that was
        never made or lost from one the window manager refused."""
        props = self.run_tool(["xprop", "-id", str(window), "WM_STATE", "WM_HINTS", "WM_TRANSIENT_FOR",
                               "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "WM_NORMAL_HINTS"], check_rc=False)
        info = self.run_tool(["xwininfo", "-id", str(window)], check_rc=False)
        state = [line.strip() for line in info.splitlines() if "Map State" in line or "Override" in line]
        self.run_tool(["xdotool", "windowmap", str(window)], check_rc=False)
        again = wait_until(lambda: self.find_windows(name), 3)
        return "\nwindow %d: %s\n%s\nmapped again from the test: %s" % (
            window, "; ".join(state), props.strip(), "shown" if again else "still not shown")

    def _client_list(self):
        out = self.run_tool(["xprop", "-root", "_NET_CLIENT_LIST"], check_rc=False)
        return [int(n, 16) for n in re.findall(r"0x[0-9a-f]+", out.partition("#")[2])]

    def _shell_window(self, wid):
        """Whether the window is the desktop shell's own (plasmashell's
        desktop and panel), remembered by id."""
        if wid not in self._shell_windows:
            pid = re.findall(r"\d+", self.xprop(wid, "_NET_WM_PID").partition("=")[2])
            self._shell_windows[wid] = bool(pid) and int(pid[0]) == self.shell_proc.pid
        return self._shell_windows[wid]

    def mapped_windows(self):
        """(id, name) of every mapped top-level client window managed on the
        screen, the desktop shell's own left out."""
        out = self.run_tool(["wmctrl", "-l"], check_rc=False) if self.wm else ""
        result = []
        for line in out.splitlines():
            parts = line.split(None, 3)
            if len(parts) >= 3:
                result.append((int(parts[0], 16), parts[3] if len(parts) > 3 else ""))
        if self.shell_proc is not None:
            result = [(wid, name) for wid, name in result if not self._shell_window(wid)]
        return result

    def wait_managed(self, name, timeout=10):
        """The id of the window named name once the window manager manages it
        (mapped, or iconified); fails the test on timeout."""
        def find():
            return [wid for wid, title in self.mapped_windows() if title == name]
        found = wait_until(find, timeout)
        if not found:
            fail("the window manager shows no window named %r: %r" % (name, self.mapped_windows()))
        return found[0]

    def wait_empty(self, what, timeout=10):
        """Fails the test unless no managed window is left on the screen within
        timeout seconds: between cases sharing the desktop, so that nothing
        one case left (a window that outlives the program) decides the next."""
        if not wait_until(lambda: self.mapped_windows() == [], timeout):
            fail("%s: windows left: %r" % (what, self.mapped_windows()))

    def menus(self, app):
        """The program's menus on screen: its mapped override-redirect
        windows (Qt sets a menu's window type only on its first show)."""
        out = self.run_tool(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)], check_rc=False)
        return [int(w) for w in out.split()
                if "Override Redirect State: yes" in self.run_tool(["xwininfo", "-id", w], check_rc=False)]

    def wm_caught_up(self, timeout=10):
        """Waits until the window manager has handled the requests and input
        sent before: it handles them in order, so once it has carried out a
        change of the number of desktops asked for after them, they are done.
        The number moves between its first value and one more."""
        def count():
            found = re.findall(r"= (\d+)", self.run_tool(["xprop", "-root", "_NET_NUMBER_OF_DESKTOPS"], check_rc=False))
            return int(found[0]) if found else None
        now = count()
        if now is None:
            raise RuntimeError("%s sets no _NET_NUMBER_OF_DESKTOPS" % self.wm)
        if self._desktops is None:
            self._desktops = now
        wanted = self._desktops + 1 if now == self._desktops else self._desktops
        self.run_tool(["wmctrl", "-n", str(wanted)])
        if not wait_until(lambda: count() == wanted, timeout):
            fail("%s did not change the number of desktops to %d" % (self.wm, wanted))

    def on_root(self):
        """The viewable windows right on the root window: the window manager's
        frames and its own menus, and override-redirect windows."""
        out = self.run_tool(["xwininfo", "-root", "-children"], check_rc=False)
        return {int(wid, 16) for wid in re.findall(r"^\s+(0x[0-9a-f]+) ", out, re.M) if self.is_viewable(wid)}

    def xprop(self, wid, prop):
        return self.run_tool(["xprop", "-id", str(wid), prop], check_rc=False)

    def frame_extents(self, wid):
        """(left, right, top, bottom) of the window manager's frame, 0s without one."""
        out = self.xprop(wid, "_NET_FRAME_EXTENTS")
        numbers = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
        if len(numbers) != 4:
            return (0, 0, 0, 0)
        return tuple(int(n) for n in numbers)

    def geometry(self, wid):
        """{'outer': (x, y, w, h), 'client': (x, y, w, h)} in root coordinates.

        'client' is the program's own X window (menu bar included for Qt
        windows); 'outer' adds the window manager's frame."""
        out = self.run_tool(["xwininfo", "-id", str(wid)])

        def field(label):
            return int(re.search(label + r":\s+(-?\d+)", out).group(1))

        x, y = field("Absolute upper-left X"), field("Absolute upper-left Y")
        w, h = field("Width"), field("Height")
        left, right, top, bottom = self.frame_extents(wid)
        return {"client": (x, y, w, h), "outer": (x - left, y - top, w + left + right, h + top + bottom)}

    def window_state(self, wid):
        """The set of _NET_WM_STATE atoms and the WM_STATE ('Normal', 'Iconic', 'Withdrawn')."""
        net = self.xprop(wid, "_NET_WM_STATE")
        atoms = set(re.findall(r"_NET_WM_STATE_\w+", net))
        wm = self.xprop(wid, "WM_STATE")
        match = re.search(r"window state:\s+(\w+)", wm)
        return atoms, match.group(1) if match else "Withdrawn"

    def is_viewable(self, wid):
        out = self.run_tool(["xwininfo", "-id", str(wid)], check_rc=False)
        return "IsViewable" in out

    def active_window(self):
        """The window manager's _NET_ACTIVE_WINDOW, None for none (read from
        the root window: xdotool's getactivewindow reads nothing once a test
        has changed _NET_SUPPORTED)."""
        out = self.run_tool(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check_rc=False)
        found = re.findall(r"window id # (0x[0-9a-f]+)", out)
        return (int(found[0], 16) if found else 0) or None

    def activate(self, wid):
        self.run_tool(["xdotool", "windowactivate", "--sync", str(wid)], check_rc=False)

    def pointer(self):
        """(x, y) of the pointer as the program's display has it."""
        out = self.run_tool(["xdotool", "getmouselocation", "--shell"], check_rc=False)
        found = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return (int(found["X"]), int(found["Y"])) if "X" in found and "Y" in found else None

    def point(self, x, y, timeout=10):
        """Moves the pointer to (x, y); true once the program's display has it
        there (on a compositor's Xwayland: once the compositor has passed the
        motion on to the X window there, which it does only for a window it
        shows). (Not xdotool's --sync: it waits for a motion, and there is
        none when the pointer is there already.) A motion the compositor got
        before it showed the window there reaches no X window and is not sent
        again: the pointer is moved off the point and back until it arrives."""
        deadline = time.monotonic() + timeout
        aside = x - 1 if x > 0 else x + 1
        self.run_tool(["xdotool", "mousemove", str(x), str(y)])
        while not wait_until(lambda: self.pointer() == (x, y), min(2.0, max(deadline - time.monotonic(), 0.0))):
            if time.monotonic() >= deadline:
                return False
            self.run_tool(["xdotool", "mousemove", str(aside), str(y)])
            self.run_tool(["xdotool", "mousemove", str(x), str(y)])
        return True

    def key(self, wid, *keys, delay_ms=50):
        """Sends key presses (xdotool names, e.g. "alt+f", "x", "alt+F4") to the
        window, activated first so that the keys arrive as real focus input."""
        if wid is not None:
            self.activate(wid)
        self.run_tool(["xdotool", "key", "--delay", str(delay_ms)] + list(keys))

    def minimise(self, wid):
        """Asks the window manager to iconify the window, as its minimise box does."""
        self.run_tool(["xdotool", "windowminimize", str(wid)], check_rc=False)

    def screenshot(self, wid, path, frame=True):
        """Writes the window's picture as a PNG to path, with the window
        manager's frame unless frame is False (the screen is captured and cut)."""
        dump = os.path.join(self.tmp, "shot.xwd")
        self.run_tool(["xwd", "-silent", "-root", "-out", dump])
        rect = self.geometry(wid)["outer" if frame else "client"]
        write_png(path, *read_xwd(dump, rect))
        return path


class PlayWatch:
    """The monotonic times at which the sound server was given a sound (a new
    sink input, as `pactl subscribe` reports it), and how long each stayed
    open (until the server removed it, which is when it reports the play
    finished)."""

    def __init__(self, d):
        self._times = []
        self._opened = {}  # sink input number -> time it was made
        self._open_for = []  # (time made, seconds open)
        self._lock = threading.Lock()
        self.proc = d._spawn(["pactl", "subscribe"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # It listens once it reports another client coming and going.
        if not wait_until(lambda: d.pactl("info") and self._seen_any, 10, 0.2):
            raise RuntimeError("pactl subscribe reports nothing")

    _seen_any = False

    def _read(self):
        for line in self.proc.stdout:
            self._seen_any = True
            now = time.monotonic()
            number = line.rpartition("#")[2].strip()
            with self._lock:
                if "'new' on sink-input" in line:
                    self._times.append(now)
                    self._opened[number] = now
                elif "'remove' on sink-input" in line and number in self._opened:
                    made = self._opened.pop(number)
                    self._open_for.append((made, now - made))

    def times(self):
        with self._lock:
            return list(self._times)

    def open_for(self, since):
        """Seconds each sink input made from monotonic `since` on stayed open."""
        with self._lock:
            return [seconds for made, seconds in self._open_for if made >= since]


def read_xwd(path, rect):
    """(width, height, rows of RGB bytes) of the rectangle (x, y, w, h) of a
    24/32-bit ZPixmap XWD dump."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header, fmt, byte_order, bpp, stride, ncolours = (fields[0], fields[2], fields[7], fields[11], fields[12],
                                                      fields[19])
    if fmt != 2 or bpp not in (24, 32):
        raise RuntimeError("unsupported XWD dump: format %d, %d bits" % (fmt, bpp))
    step, start = bpp // 8, header + 12 * ncolours
    x0, y0, w, h = rect
    rows = []
    for y in range(y0, y0 + h):
        line = data[start + y * stride:start + (y + 1) * stride]
        row = bytearray()
        for x in range(x0, x0 + w):
            px = line[x * step:x * step + step]
            row += bytes((px[2], px[1], px[0])) if byte_order == 0 else bytes(px[-3:])
        rows.append(bytes(row))
    return w, h, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
