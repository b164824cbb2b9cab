"""The help viewer is a process of its own (Xvfb + openbox): F1 in the clock
window starts one viewer, a child of the program, which maps the help window
and holds Qt Help, Qt SQL and SQLite while the program maps none of them;
closing the help window ends the viewer and leaves the program without them;
the next F1 starts a new viewer; and a viewer whose program is killed stays
with its window (its input ends) until the window is closed."""

import os
import signal
import time

from desktop import Desktop, check, resident_kib, running, wait_until

HELP_TITLE = "The clock window - Help"
HELP_LIBRARIES = ("libQt6Help", "libQt6Sql", "libsqlite3")


def mapped_help_libraries(pid):
    """Which of the help engine's libraries the process maps."""
    with open("/proc/%d/maps" % pid) as f:
        text = f.read()
    return sorted(name for name in HELP_LIBRARIES if name in text)


def one_viewer(app):
    viewers = wait_until(lambda: [pid for pid in app.children() if running(pid)], 10)
    check(viewers and len(viewers) == 1, "not one help viewer: %s" % viewers)
    return viewers[0]


def show_help(d, app, clock):
    d.key(clock, "F1")
    window = d.wait_window(HELP_TITLE, timeout=20)
    viewer = one_viewer(app)
    check(mapped_help_libraries(viewer) == sorted(HELP_LIBRARIES),
          "the viewer maps only %s of the help libraries" % mapped_help_libraries(viewer))
    check(mapped_help_libraries(app.pid) == [], "the program maps %s" % mapped_help_libraries(app.pid))
    return window, viewer


def main():
    with Desktop() as d:
        app = d.start(env={"WEKKARY_TEST_PRINT_BOXES": "1"})
        clock = d.wait_window("Dovrenix")
        check(app.children() == [], "a child process before any help request: %s" % app.children())
        window, viewer = show_help(d, app, clock)
        print("help shown by viewer %d (%d kB resident); the program %d kB"
              % (viewer, resident_kib(viewer), resident_kib(app.pid)))

        # Closing the help window ends the viewer; the program is left with
        # none of its libraries.
        d.key(window, "alt+F4")
        check(wait_until(lambda: not running(viewer), 10), "the viewer is still running after its window closed")
        check(wait_until(lambda: app.children() == [], 5), "processes left: %s" % app.children())
        check(mapped_help_libraries(app.pid) == [], "after help the program maps %s" % mapped_help_libraries(app.pid))
        check(app.proc.poll() is None, "the program ended with the help window")

        # The next request starts a new viewer.
        window, second = show_help(d, app, clock)
        check(second != viewer, "the ended viewer %d answered again" % viewer)
        check(app.boxes() == [], "boxes: %r" % app.boxes())

        # A program that dies leaves the help window to the user.
        app.signal(signal.SIGKILL)
        app.wait(10)
        check(running(second) and d.find_windows(HELP_TITLE) == [window],
              "the help window did not outlive the killed program")
        d.key(window, "alt+F4")
        check(wait_until(lambda: not running(second), 10), "the viewer outlived its window")
    print("ok")


if __name__ == "__main__":
    main()
