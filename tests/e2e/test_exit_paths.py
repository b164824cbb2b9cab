"""Every way of closing the clock window ends the program with exit code 0."""

import signal

from desktop import Desktop, check, wait_until


def by_keys(*keys):
    def close(d, app, wid):
        d.key(wid, *keys)
    return close


def by_signal(signum):
    def close(d, app, wid):
        app.signal(signum)
    return close


def by_icon_close(d, app, wid):
    # Close in the system menu of the program's icon.
    d.minimise(wid)
    icon = d.wait_managed("Wekkary")
    check(wait_until(lambda: d.window_state(icon)[1] == "Iconic", 5), "the program did not become an icon")
    d.run_tool(["wmctrl", "-c", "Wekkary"])


CASES = [
    ("File > Exit from the keyboard", by_keys("alt+f", "x")),
    ("Alt+F4", by_keys("alt+F4")),
    ("SIGTERM", by_signal(signal.SIGTERM)),
    ("SIGINT", by_signal(signal.SIGINT)),
    ("SIGHUP", by_signal(signal.SIGHUP)),
    ("Close on the icon", by_icon_close),
]


def main():
    with Desktop() as d:
        for name, close in CASES:
            app = d.start()
            wid = d.wait_window("Dovrenix")
            check(wait_until(lambda: d.active_window() == wid, 5), "%s: the clock window is not active" % name)
            close(d, app, wid)
            code = app.wait(10)
            check(code == 0, "%s: exit code %r, not 0" % (name, code))
            check(wait_until(lambda: not d.mapped_windows(), 5), "%s: windows left: %r" % (name, d.mapped_windows()))
    print("ok")


if __name__ == "__main__":
    main()
