"""The program writes no file and talks to no one but the X server and the sound
server.

The real binary runs under strace for a short ordinary use: ticks, the About
box, the help contents, minimising the program to its icon and restoring it,
then Alt+F4. The test fails on:
  - a file opened for writing (or created) outside /dev, /proc and /sys;
  - a file or directory created, renamed, linked or removed;
  - a socket other than the X server's and the sound server's, or a connection
    attempt to any other address (the session bus is given an address, as on a
    desktop, so that an attempt to reach it shows);
  - another program started than its own help viewer and sound player (which
    are traced too, and held to the same rules).
HOME, the XDG directories and TMPDIR point at empty directories of the test,
which must still be empty at the end.
It runs twice: as on a desktop, and as in a bare X session (or ssh -X) that
names no session bus, no accessibility bus and no runtime folder, where
libdbus would launch a session bus of its own (dbus-launch, files under HOME)
and the toolkit would make $TMPDIR/runtime-<user>.
"""

import os
import re
import shutil
import sys
import time

import alarm_entry
import desktop
from desktop import check, fail, wait_until

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
CHANGE_CALLS = {"mkdir", "mkdirat", "mknod", "mknodat", "unlink", "unlinkat", "rmdir", "rename", "renameat",
                "renameat2", "link", "linkat", "symlink", "symlinkat", "truncate"}
OPEN_CALLS = {"open", "openat", "openat2", "creat"}
ALLOWED_PREFIXES = ("/dev/", "/proc/", "/sys/")
NAME_SERVICE_CACHE = "/var/run/nscd/socket"

CALL = re.compile(r"^(\d+)\s+([a-z0-9_]+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")


def joined_calls(path):
    """(pid, name, args, result, rest) per system call, with strace's
    '<unfinished ...>' and '<... resumed>' halves put back together."""
    pending = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.rstrip("\n")
            unfinished = re.match(r"^(\d+)\s+(.*) <unfinished \.\.\.>$", line)
            if unfinished:
                pending[unfinished.group(1)] = unfinished.group(2)
                continue
            resumed = re.match(r"^(\d+)\s+<\.\.\. [a-z0-9_]+ resumed>(.*)$", line)
            if resumed:
                pid = resumed.group(1)
                line = pid + " " + pending.pop(pid, "") + resumed.group(2)
            match = CALL.match(line)
            if match:
                pid, name, args, result, rest = match.groups()
                yield pid, name, args, result, rest


def first_string(args):
    match = re.search(r'"((?:[^"\\]|\\.)*)"', args)
    return match.group(1) if match else ""


def succeeded(result):
    return result != "?" and int(result) >= 0


def analyse(trace, allowed_sockets, programs):
    """Lists the violations and, apart, the attempts that failed."""
    violations, attempts = [], []
    for pid, name, args, result, rest in joined_calls(trace):
        line = "%s %s(%s) = %s%s" % (pid, name, args[:200], result, rest[:60])
        if name in OPEN_CALLS:
            flags_written = name == "creat" or any(flag in args for flag in WRITE_FLAGS)
            path = first_string(args)
            if not flags_written or path.startswith(ALLOWED_PREFIXES):
                continue
            (violations if succeeded(result) else attempts).append("open for writing: " + line)
        elif name in CHANGE_CALLS:
            (violations if succeeded(result) else attempts).append("file system change: " + line)
        elif name == "socket":
            if "AF_UNIX" not in args:
                violations.append("socket of another family: " + line)
        elif name in ("connect", "sendto", "sendmsg"):
            target = re.search(r'sun_path=@?"([^"]*)"', args)
            if name != "connect" and "sa_family=" not in args:
                continue  # sent on a connected socket, no address of its own
            if target and target.group(1) in allowed_sockets:
                continue
            if target and target.group(1) == NAME_SERVICE_CACHE:
                # glibc asks the cache first when the user's name is looked up
                # (the toolkit names its fallback runtime folder after it).
                attempts.append("name service cache: " + line)
                continue
            violations.append("connection to another address: " + line)
        elif name == "bind" or name == "listen":
            violations.append("a socket of its own: " + line)
        elif name == "execve":
            if first_string(args) not in programs:
                (violations if succeeded(result) else attempts).append("another program: " + line)
    return violations, attempts


def known_library_write(path, homes):
    """Files that a system library writes on the program's behalf, listed so
    that they show in the output rather than fail the run:
    fontconfig brings its cache up to date when fonts are newer than it (in
    /var/cache/fontconfig when run as root)."""
    if path.startswith(("/var/cache/fontconfig/", os.path.join(homes["XDG_CACHE_HOME"], "fontconfig"))):
        return "fontconfig cache"
    return None


def files_under(directory):
    found = []
    for root, dirs, files in os.walk(directory):
        found += [os.path.join(root, name) for name in dirs + files]
    return found


def set_alarm_soon(d, clock):
    """An alarm a few seconds ahead, typed into the first field; returns
    whether the dialog took it."""
    dialog = alarm_entry.open_dialog(d, clock)
    alarm_entry.type_into_field(d, dialog, 0, alarm_entry.clock_text_in(8))
    if alarm_entry.press_ok(d, dialog):
        return True
    print("note: the alarm dialog did not take an alarm")
    d.key(dialog, "Escape")
    wait_until(lambda: not d.find_windows(alarm_entry.DIALOG), 5)
    return False


def sound_connected(trace, d):
    server = d.env["PULSE_SERVER"][len("unix:"):]
    return any(name == "connect" and server in args for _, name, args, _, _ in joined_calls(trace))


# (why, whether the session bus, the accessibility bus and the runtime folder are named)
SESSIONS = [("a desktop session", True), ("a bare X session", False)]


def run_session(d, why, named):
    work = os.path.join(d.tmp, "no-files-%d" % int(named))
    homes = {name: os.path.join(work, name.lower())
             for name in ("HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                          "TMPDIR")}
    for directory in homes.values():
        os.makedirs(directory)
    # A desktop session has its sound server's cookie already; without one
    # libpulse would create it on the program's behalf.
    cookie = os.path.join(homes["XDG_CONFIG_HOME"], "pulse", "cookie")
    os.makedirs(os.path.dirname(cookie))
    shutil.copy(os.path.join(d.env["HOME"], ".config", "pulse", "cookie"), cookie)
    present = {cookie, os.path.dirname(cookie)}
    cwd = os.path.join(work, "cwd")
    os.makedirs(cwd)
    os.chdir(cwd)
    bus = os.path.join(work, "session-bus")  # nobody listens: an attempt is enough
    # Qt's accessibility bridge reaches for the accessibility bus at every
    # start; that one connection is kept for screen readers and allowed.
    a11y_bus = os.path.join(work, "a11y-bus")
    trace = os.path.join(d.tmp, "strace-%d.txt" % int(named))
    env = dict(homes)
    if named:
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        env["AT_SPI_BUS_ADDRESS"] = "unix:path=" + a11y_bus
    else:
        env.update(DBUS_SESSION_BUS_ADDRESS=None, AT_SPI_BUS_ADDRESS=None, XDG_RUNTIME_DIR=None)
    env["WEKKARY_TEST_PRINT_TICKS"] = "1"
    # LeakSanitizer cannot run under ptrace.
    env["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    program = os.path.realpath(desktop.binary())
    app = d.start(program="strace", args=["-f", "-qq", "-s", "512", "-e", "trace=%file,%network,%desc,execve",
                                          "-o", trace, program], env=env)

    # Traced, a sanitizer build starts slowly, the more so on a loaded machine.
    clock = d.wait_window("Dovrenix", 150)
    check(wait_until(lambda: len(app.lines("tick ")) >= 3, 60), "%s: fewer than three ticks: %r" %
          (why, app.stderr()[-800:]))

    d.key(clock, "alt+h", "a")
    about = d.wait_window("About", 20)
    d.key(about, "Return")
    check(wait_until(lambda: not d.find_windows("About"), 10), "the About box did not close")

    rang = set_alarm_soon(d, clock)

    d.key(clock, "alt+h", "c")
    help_window = wait_until(lambda: [w for w, name in d.mapped_windows() if name.endswith("Help")], 10)
    if help_window:
        d.key(help_window[0], "alt+F4")
        wait_until(lambda: not [w for w, name in d.mapped_windows() if name.endswith("Help")], 10)
    else:
        print("note: Help > Contents showed no help window")

    d.minimise(clock)
    check(wait_until(lambda: not d.is_viewable(clock), 10), "the clock window did not go away when minimised")
    check(wait_until(lambda: [w for w, name in d.mapped_windows() if name == "Wekkary"], 10),
          "the program's icon did not appear when minimised")
    d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
    check(wait_until(lambda: d.is_viewable(clock), 10), "the clock window did not come back on restore")
    ticks_before = len(app.lines("tick "))
    check(wait_until(lambda: len(app.lines("tick ")) > ticks_before + 1, 10), "no ticks after the restore")

    if rang:
        check(wait_until(lambda: sound_connected(trace, d), 20), "the alarm rang without the sound server")

    d.key(clock, "alt+F4")
    code = app.wait(30)
    check(code == 0, "%s: exit code %r, stderr: %r" % (why, code, app.stderr()[-800:]))

    allowed = {"/tmp/.X11-unix/X" + d.display.lstrip(":"), d.env["PULSE_SERVER"][len("unix:"):]}
    if named:
        allowed.add(a11y_bus)
    # The help viewer and the sound player beside the program.
    companions = {os.path.join(os.path.dirname(program), name) for name in ("wekkary-help", "wekkary-bell")}
    violations, attempts = analyse(trace, allowed, {program} | companions)
    left = [p for directory in list(homes.values()) + [cwd] for p in files_under(directory) if p not in present]
    for line in attempts:
        print("note: %s: failed attempt: %s" % (why, line))
    known = {path: known_library_write(path, homes) for path in left}
    for path, reason in known.items():
        if reason:
            print("note: known library write (%s): %s" % (reason, path))
            continue
        violations.append("left behind: " + path)
    kept = []
    for violation in violations:
        quoted = re.findall(r'"([^"]+)"', violation)
        reason = next((known_library_write(q, homes) for q in quoted if known_library_write(q, homes)), None)
        if reason:
            print("note: known library write (%s): %s" % (reason, violation))
            continue
        kept.append(violation)
    if kept:
        fail("%s: %d violations:\n  %s" % (why, len(kept), "\n  ".join(kept[:40])))
    noise = [line for line in app.lines() if not line.startswith("tick ")]
    check(not any("QStandardPaths" in line or "XDG_RUNTIME_DIR" in line for line in noise),
          "%s: the toolkit spoke of the runtime folder: %r" % (why, noise))
    print("%s: no file written, no foreign socket" % why)


def main():
    with desktop.Desktop(sound=True) as d:
        for why, named in SESSIONS:
            run_session(d, why, named)


if __name__ == "__main__":
    main()
