"""An open help window outlives the program (Xvfb + openbox, real keys).
F1, then File > Exit: the program ends with exit code 0 and its help viewer
stays with the help window, holding nothing of the program (its standard
input, output and error on /dev/null, its working folder the root); closing
the window ends the viewer. The same with the program killed, and with the
help engine's message box instead of a window (a missing help file; the
program ended by SIGTERM), closed by Enter. A help request with nothing left on screen ends with the program as
before, and a viewer left on its own ends when its display goes."""

import os
import shutil
import signal

import desktop
from desktop import Desktop, check, open_descriptors, running, wait_until

# (pid, command line) of every viewer seen, stopped by its pid at the end if
# a failed check left one running.
SEEN_VIEWERS = []

CLOCK = "Dovrenix"
HELP_TITLE = "The clock window - Help"


def one_viewer(app):
    viewers = wait_until(lambda: [pid for pid in app.children("wekkary-help") if running(pid)], 10)
    check(viewers and len(viewers) == 1, "not one help viewer: %s" % viewers)
    SEEN_VIEWERS.append((viewers[0], desktop._command_line(viewers[0])))
    return viewers[0]


def check_let_go(viewer, app, why):
    """The viewer left running holds none of the program's files."""
    fds = open_descriptors(viewer)
    for fd in (0, 1, 2):
        check(fds.get(fd) == "/dev/null", "%s: the viewer's descriptor %d is %r, not /dev/null" % (why, fd, fds.get(fd)))
    held = [t for t in fds.values() if t in (app.stderr_path, app.stdout_path)]
    check(not held, "%s: the viewer holds the program's output files %s" % (why, held))
    cwd = os.readlink("/proc/%d/cwd" % viewer)
    check(cwd == "/", "%s: the viewer's working folder is %r" % (why, cwd))
    print("%s: the viewer %d stays; its descriptors: %s" % (why, viewer, sorted(fds.items())))


def end_by_exit(d, app, clock):
    d.key(clock, "alt+f", "x")
    return app.wait(15)


def end_by_kill(d, app, clock):
    app.signal(signal.SIGKILL)
    return app.wait(15)


def window_outlives(d, why, end):
    app = d.start()
    clock = d.wait_window(CLOCK)
    d.key(clock, "F1")
    window = d.wait_window(HELP_TITLE, timeout=20)
    viewer = one_viewer(app)
    code = end(d, app, clock)
    check(code in (0, -signal.SIGKILL), "%s: exit code %r" % (why, code))
    check(running(viewer), "%s: the help viewer ended with the program" % why)
    check(d.find_windows(HELP_TITLE) == [window], "%s: the help window is gone" % why)
    check_let_go(viewer, app, why)
    # Still the user's: the window answers its keys, and closing it ends the viewer.
    d.key(window, "alt+F4")
    check(wait_until(lambda: not running(viewer), 10), "%s: the viewer outlived its window" % why)
    check(not d.find_windows(HELP_TITLE), "%s: the help window is still shown" % why)
    print("%s: the help window stayed; closing it ended the viewer" % why)


def box_outlives(d):
    """A program without help files beside it: F1 gives the engine's box."""
    why = "the message box"
    folder = os.path.join(d.tmp, "bare")
    os.makedirs(folder)
    built = os.path.dirname(os.path.realpath(desktop.binary()))
    # Linked, not symbolically: the help files are looked for beside the
    # executable's real path.
    for name in ("wekkary", "wekkary-help"):
        try:
            os.link(os.path.join(built, name), os.path.join(folder, name))
        except OSError:
            shutil.copy2(os.path.join(built, name), os.path.join(folder, name))
    empty = os.path.join(d.tmp, "no-data")
    os.makedirs(empty)
    app = d.start(program=os.path.join(folder, "wekkary"),
                  env={"XDG_DATA_DIRS": empty, "WEKKARY_TEST_PRINT_BOXES": "1"})
    clock = d.wait_window(CLOCK)
    d.key(clock, "F1")
    box = d.wait_window("Help", timeout=20)
    viewer = one_viewer(app)
    # The box keeps the keyboard above the clock window; the program is ended
    # by a signal, as a session's end does.
    app.signal(signal.SIGTERM)
    code = app.wait(15)
    check(code == 0, "%s: exit code %r" % (why, code))
    check(running(viewer) and d.find_windows("Help") == [box], "%s: the box did not outlive the program" % why)
    check_let_go(viewer, app, why)
    d.key(box, "Return")
    check(wait_until(lambda: not running(viewer), 10), "%s: the viewer outlived its box" % why)
    shutil.rmtree(folder)
    print("%s: the box stayed; Enter closed it and ended the viewer" % why)


def nothing_shown(d):
    """Help shown and closed: the viewer asked to be let go and ended; the
    next viewer, whose window is closed just before the end, ends with it."""
    why = "nothing shown"
    app = d.start()
    clock = d.wait_window(CLOCK)
    d.key(clock, "F1")
    window = d.wait_window(HELP_TITLE, timeout=20)
    viewer = one_viewer(app)
    d.key(window, "alt+F4")
    check(wait_until(lambda: not running(viewer), 10), "%s: the viewer outlived its window" % why)
    code = end_by_exit(d, app, clock)
    check(code == 0, "%s: exit code %r" % (why, code))
    check(not [pid for pid in app.children() if running(pid)], "%s: processes left" % why)
    print("%s: no viewer outlived the program" % why)


def display_lost(d):
    """A viewer left with its window ends when the display goes."""
    app = d.start()
    clock = d.wait_window(CLOCK)
    d.key(clock, "F1")
    d.wait_window(HELP_TITLE, timeout=20)
    viewer = one_viewer(app)
    check(end_by_exit(d, app, clock) == 0, "the program did not end")
    check(running(viewer), "the viewer ended with the program")
    xvfb = d.procs[0]
    check(os.path.basename(xvfb.args[0]) == "Xvfb", "the first process is not the X server: %r" % xvfb.args)
    xvfb.terminate()
    xvfb.wait(10)
    check(wait_until(lambda: not running(viewer), 10), "the viewer outlived its display")
    print("the lost display ended the viewer left with its window")


def main():
    try:
        with Desktop() as d:
            window_outlives(d, "File > Exit", end_by_exit)
            window_outlives(d, "the program killed", end_by_kill)
            box_outlives(d)
            nothing_shown(d)
        with Desktop() as d:
            display_lost(d)
    finally:
        for pid, command in SEEN_VIEWERS:
            desktop._stop_pid(pid, command)
    print("ok")


if __name__ == "__main__":
    main()
