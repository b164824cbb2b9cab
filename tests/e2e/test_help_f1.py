"""Help on a real desktop (Xvfb + openbox): nothing of the help file is opened
before the first request; F1 in the open system menu asks for nothing; F1 in
the clock window maps the help window at the clock window's topic while the
clock keeps ticking; Help > Contents and
Help > Search re-use that one window; F1 inside the help window asks for
nothing; the program still ends normally."""

import os
import time

from desktop import Desktop, check, open_descriptors, resident_kib, wait_until

HELP_FILES = ("WEKKARY.HLP", "WEKKARY.GID")
HELP_PARTIALKEY = 261


def requests(app):
    """The commands of the requests the help viewer was given, in order
    (echoed on stderr under WEKKARY_TEST_PRINT_REQUESTS=1)."""
    return [int(line.split(" ", 1)[0]) for line in app.lines("request ")]


def ticks(app):
    """(wall-clock ms, label text) of every tick printed so far."""
    result = []
    for line in app.lines("tick "):
        ms, rest = line.split(" ", 1)
        result.append((int(ms), rest.split("|", 1)[0]))
    return result


def open_help_files(app):
    """Paths of the help files the program and its help viewer hold open."""
    return [t for pid in app.family() for t in open_descriptors(pid).values() if os.path.basename(t) in HELP_FILES]


def help_windows(d):
    return [(wid, name) for wid, name in d.mapped_windows() if name == "Help" or name.endswith(" - Help")]


def check_ticking(app, seconds, what):
    before = len(ticks(app))
    time.sleep(seconds)
    shown = ticks(app)[before:]
    texts = [text for _, text in shown]
    check(len(texts) >= int(seconds), "only %d ticks in %.1f s %s" % (len(texts), seconds, what))
    check(len(set(texts)) == len(texts), "a second was shown twice %s: %s" % (what, texts))
    gaps = [b[0] - a[0] for a, b in zip(shown, shown[1:])]
    check(all(g < 1500 for g in gaps), "the clock stalled %s: gaps %s ms" % (what, gaps))


def caught_up(d, app, clock):
    """Waits until the program has handled the keys sent before: it handles
    keys in order, so once Alt+H sent after them pulls the Help menu down,
    whatever they did is done. Esc Esc puts the menu away again."""
    d.key(clock, "alt+h")
    check(wait_until(lambda: d.menus(app), 10), "Alt+H pulled down no menu")
    d.key(None, "Escape", "Escape")
    check(wait_until(lambda: not d.menus(app), 5), "Esc Esc left a menu open")


def main():
    with Desktop() as d:
        app = d.start(env={"WEKKARY_TEST_PRINT_TICKS": "1", "WEKKARY_TEST_PRINT_REQUESTS": "1"})
        clock = d.wait_window("Dovrenix")
        check(wait_until(lambda: len(ticks(app)) >= 2, 5), "the clock does not tick")
        check(open_help_files(app) == [], "help files open before any request: %s" % open_help_files(app))
        rss_before = resident_kib(app.pid)

        # F1 while the clock window's system menu (the window manager's) is
        # open asks for nothing: a request would start the help viewer at once,
        # before the program takes the keys sent after it.
        shown_before = d.on_root()
        d.key(clock, "alt+space")
        system_menu = wait_until(lambda: d.on_root() - shown_before, 10)
        check(system_menu, "Alt+Space showed no system menu")
        d.key(None, "F1", "Escape")
        check(wait_until(lambda: not (d.on_root() & system_menu), 10), "Esc left the system menu open")
        caught_up(d, app, clock)
        check(app.children() == [], "F1 in the system menu started the help viewer: %s" % app.children())
        check(help_windows(d) == [], "F1 in the system menu showed help: %s" % help_windows(d))
        check(open_help_files(app) == [], "F1 in the system menu opened the help file")

        started = time.monotonic()
        d.key(clock, "F1")
        topic = d.wait_window("The clock window - Help", timeout=10)
        mapped_ms = (time.monotonic() - started) * 1000
        check(d.is_viewable(topic), "the help window is not mapped")
        check(open_help_files(app) != [], "the help file is shown but not open")
        check_ticking(app, 3.2, "with the help window open")
        rss_after = resident_kib(app.pid)
        viewers = app.children()
        check(len(viewers) == 1, "not one help viewer: %s" % viewers)
        print("F1 to help window mapped: %.0f ms; resident %d kB before, %d kB after the first request (+%d kB); "
              "the help viewer %d kB" % (mapped_ms, rss_before, rss_after, rss_after - rss_before,
                                         resident_kib(viewers[0])))

        # Help > Contents and Help > Search use the same window.
        d.key(clock, "alt+h", "c")
        check(wait_until(lambda: d.find_windows("Wekkary Help - Help"), 10), "Help > Contents shows no contents")
        searches = requests(app).count(HELP_PARTIALKEY)
        d.key(clock, "alt+h", "s")
        check(wait_until(lambda: requests(app).count(HELP_PARTIALKEY) > searches, 10),
              "Help > Search asked for nothing")
        windows = help_windows(d)
        check(len(windows) == 1 and windows[0][0] == topic, "not one re-used help window: %s" % windows)

        # F1 inside the help window is the engine's own key: no request, so
        # the topic stays the contents page. The viewer takes its keys and its
        # requests in order: once a second Help > Search (which leaves the
        # title as it is) has been echoed, F1 has been handled.
        asked = len(requests(app))
        d.key(topic, "F1")
        d.key(clock, "alt+h", "s")
        check(wait_until(lambda: len(requests(app)) > asked, 10), "the second Help > Search asked for nothing")
        check(requests(app)[asked:] == [HELP_PARTIALKEY], "F1 in the help window asked for %s" %
              requests(app)[asked:])
        check(d.find_windows("Wekkary Help - Help") == [topic], "F1 in the help window changed it: %s" %
              help_windows(d))
        windows = help_windows(d)
        check(len(windows) == 1 and windows[0][0] == topic, "not one re-used help window: %s" % windows)

        # The help window belongs to the engine: the program ends as usual.
        d.key(clock, "alt+F4")
        code = app.wait(10)
        check(code == 0, "exit code %r after Alt+F4" % code)
    print("ok")


if __name__ == "__main__":
    main()
