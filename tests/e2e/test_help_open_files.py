"""Help with 20 open files allowed (ulimit -n 20): the help engine's threads
would find no descriptor for their event loops, and GLib (or Qt's own
dispatcher, QT_NO_GLIB=1) would abort the program. So F1 in the clock window
and Help > Contents show the help's message box instead, Enter closes it, the
clock goes on ticking, and Alt+F4 ends the program with exit code 0. The same
requests with the usual limit show the help window, so the limit is what
refuses them."""

import desktop
from desktop import Desktop, check, wait_until

REFUSED = (0x10, "Help", "The help cannot be shown: too many files are open.")
DISPATCHERS = [("GLib's event dispatcher", {}), ("Qt's own event dispatcher", {"QT_NO_GLIB": "1"})]


def start_limited(d, limit, env):
    return d.start(program="sh", args=["-c", 'ulimit -n %d && exec "$0"' % limit, desktop.binary()],
                   env=dict(env, WEKKARY_TEST_PRINT_TICKS="1", WEKKARY_TEST_PRINT_BOXES="1"))


def refused(d, why, env):
    app = start_limited(d, 20, env)
    clock = d.wait_window("Dovrenix", 60)
    check(wait_until(lambda: len(app.ticks()) >= 2, 10), "%s: the clock does not tick" % why)
    # Help > Contents last: after keyboard use of the menu bar F1 asks for nothing.
    for request, keys in (("F1", ("F1",)), ("F1 again", ("F1",)), ("Help > Contents", ("alt+h", "c"))):
        shown = len(app.boxes())
        d.key(clock, *keys)
        check(wait_until(lambda: len(app.boxes()) > shown or app.proc.poll() is not None, 15),
              "%s, %s: no message box" % (why, request))
        check(app.proc.poll() is None, "%s, %s: the program ended (%r): %r" %
              (why, request, app.proc.poll(), app.stderr()[-800:]))
        check(app.boxes()[shown:] == [REFUSED], "%s, %s: boxes %r" % (why, request, app.boxes()[shown:]))
        box = wait_until(lambda: d.find_windows("Help"), 10)
        check(box, "%s, %s: the box is not on the screen" % (why, request))
        d.key(box[0], "Return")
        check(wait_until(lambda: not d.find_windows("Help"), 10), "%s, %s: Enter did not close the box" %
              (why, request))
        ticks = len(app.ticks())
        check(wait_until(lambda: len(app.ticks()) > ticks, 5), "%s, %s: no tick after the box" % (why, request))
    d.key(clock, "alt+F4")
    code = app.wait(15)
    check(code == 0, "%s: exit code %r, stderr %r" % (why, code, app.stderr()[-800:]))


def shown(d, why, env):
    app = start_limited(d, 1024, env)
    clock = d.wait_window("Dovrenix", 60)
    d.key(clock, "F1")
    d.wait_window("The clock window - Help", 20)
    check(app.boxes() == [], "%s: boxes with the usual limit: %r" % (why, app.boxes()))
    app.signal(15)
    check(app.wait(15) == 0, "%s: no clean end after SIGTERM" % why)


def main():
    with Desktop() as d:
        for why, env in DISPATCHERS:
            refused(d, why, env)
            shown(d, why, env)
            print("%s: refused with 20 files, shown with 1024" % why)
    print("ok")


if __name__ == "__main__":
    main()
