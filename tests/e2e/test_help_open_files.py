"""Help when too few file descriptors are free.

A help request runs the help engine's threads in the help viewer, up to one a
core, and each new thread's event loop takes a descriptor (GLib's dispatcher
or Qt's own, QT_NO_GLIB=1) or aborts the process. So the viewer refuses a
request while fewer than (its cores + 8) descriptors are free, and the
program refuses to start a viewer while fewer than 8 are free; either shows
the help's message box, Enter closes it and the clock goes on ticking.

The limits are set on the running processes (prlimit, the soft limit only)
from what each holds open at that moment and from the cores the viewer may
run on, so each case checks the same rule on 2 cores as on 15:
  - the program with 7 descriptors free: F1 and Help > Contents are refused,
    no viewer is started; with the usual limit back, F1 shows the help window;
  - the viewer with (cores + 4) free: F1 is refused by the viewer, whose help
    window stays; with (cores + 12) free the request is carried out.
Closing the help window ends the viewer, and Alt+F4 the program, with exit
code 0."""

import os
import resource

from desktop import Desktop, check, open_descriptors, wait_until

REFUSED = (0x10, "Help", "The help cannot be shown: too many files are open.")
DISPATCHERS = [("GLib's event dispatcher", {}), ("Qt's own event dispatcher", {"QT_NO_GLIB": "1"})]
CLOCK_HELP = "The clock window - Help"
USUAL_LIMIT = 1024
# The program's own need to start a viewer, and what a request needs in the
# viewer beyond one descriptor a core.
TO_START_A_VIEWER = 8
BEYOND_THE_CORES = 8


def free_descriptors(pid, free):
    """Sets the soft limit of open files of pid so that `free` more can be opened."""
    held = len(open_descriptors(pid))
    _, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
    resource.prlimit(pid, resource.RLIMIT_NOFILE, (held + free, hard))
    return held


def usual_limit(pid):
    _, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
    resource.prlimit(pid, resource.RLIMIT_NOFILE, (min(USUAL_LIMIT, hard), hard))


def refused(d, app, clock, what, keys, target=None):
    """Sends keys; the refusal's box appears, Enter closes it, the clock ticks on."""
    shown = len(app.boxes())
    d.key(clock, *keys)
    check(wait_until(lambda: len(app.boxes()) > shown or app.proc.poll() is not None, 15),
          "%s: no message box" % what)
    check(app.proc.poll() is None, "%s: the program ended (%r): %r" % (what, app.proc.poll(), app.stderr()[-800:]))
    check(app.boxes()[shown:] == [REFUSED], "%s: boxes %r" % (what, app.boxes()[shown:]))
    box = wait_until(lambda: d.find_windows("Help"), 10)
    check(box, "%s: the box is not on the screen" % what)
    d.key(box[0], "Return")
    check(wait_until(lambda: not d.find_windows("Help"), 10), "%s: Enter did not close the box" % what)
    ticks = len(app.ticks())
    check(wait_until(lambda: len(app.ticks()) > ticks, 5), "%s: no tick after the box" % what)


def viewer_of(app):
    viewers = wait_until(lambda: app.children("wekkary-help"), 10)
    check(viewers, "no help viewer is running: %r" % app.stderr()[-800:])
    return viewers[0]


def one_dispatcher(d, why, env):
    app = d.start(env=dict(env, WEKKARY_TEST_PRINT_TICKS="1", WEKKARY_TEST_PRINT_BOXES="1"))
    clock = d.wait_window("Dovrenix", 60)
    check(wait_until(lambda: len(app.ticks()) >= 2, 10), "%s: the clock does not tick" % why)

    # The program itself with one descriptor fewer than starting a viewer needs.
    held = free_descriptors(app.pid, TO_START_A_VIEWER - 1)
    # Help > Contents last: after keyboard use of the menu bar F1 asks for nothing.
    for request, keys in (("F1", ("F1",)), ("F1 again", ("F1",)), ("Help > Contents", ("alt+h", "c"))):
        refused(d, app, clock, "%s, program holding %d with %d free, %s" %
                (why, held, TO_START_A_VIEWER - 1, request), keys)
        check(app.children("wekkary-help") == [], "%s, %s: a viewer was started" % (why, request))
    usual_limit(app.pid)
    d.key(clock, "F1")
    check(d.wait_window(CLOCK_HELP, 20), "%s: no help window with the usual limit" % why)
    check(app.boxes().count(REFUSED) == 3, "%s: boxes with the usual limit: %r" % (why, app.boxes()))

    # The viewer, its help window open, with too few for its cores, then enough.
    viewer = viewer_of(app)
    cores = len(os.sched_getaffinity(viewer))
    held = free_descriptors(viewer, cores + BEYOND_THE_CORES - 4)
    refused(d, app, clock, "%s, viewer on %d cores holding %d with %d free, F1" %
            (why, cores, held, cores + BEYOND_THE_CORES - 4), ("F1",))
    check(app.children("wekkary-help") == [viewer], "%s: the viewer did not stay" % why)
    check(d.find_windows(CLOCK_HELP), "%s: the help window went with the refusal" % why)
    boxes = len(app.boxes())
    free_descriptors(viewer, cores + BEYOND_THE_CORES + 4)
    d.key(clock, "F1")
    check(wait_until(lambda: d.active_window() in d.find_windows(CLOCK_HELP), 20),
          "%s: with %d free on %d cores F1 did not bring the help window up" %
          (why, cores + BEYOND_THE_CORES + 4, cores))
    check(app.boxes()[boxes:] == [], "%s: boxes with enough free: %r" % (why, app.boxes()[boxes:]))

    # The help window closed ends its viewer; then the program.
    d.key(d.find_windows(CLOCK_HELP)[0], "alt+F4")
    check(wait_until(lambda: not app.children("wekkary-help"), 15), "%s: the viewer did not end" % why)
    d.key(clock, "alt+F4")
    code = app.wait(15)
    check(code == 0, "%s: exit code %r, stderr %r" % (why, code, app.stderr()[-800:]))
    print("%s: refused by the program with %d free and by the viewer with %d free on %d cores" %
          (why, TO_START_A_VIEWER - 1, cores + BEYOND_THE_CORES - 4, cores))


def main():
    with Desktop() as d:
        for why, env in DISPATCHERS:
            one_dispatcher(d, why, env)
    print("ok")


if __name__ == "__main__":
    main()
