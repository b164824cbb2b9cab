"""The clock window's menu bar gives the keyboard back (Xvfb + openbox, real
keys): after each way of using the menus, from the keyboard or with the mouse,
F1 in the clock window asks for the clock window's help, and plain letters
typed into the clock window are no menu mnemonics ("f" "x" does not end the
program, "h" "a" opens no About box). The cases share one desktop, left empty
between them (the help window outlives the program and is closed)."""

from desktop import Desktop, check, fail, wait_until

CLOCK_HELP = "The clock window - Help"
ABOUT = "About"
DIALOG = "Please Set Alarm Times...."


def keys_and_close(d, clock, keys, window, close_keys):
    """Keys that open a window of the program, then the keys that close it."""
    d.key(clock, *keys)
    shown = d.wait_window(window, timeout=10)
    check(wait_until(lambda: d.active_window() == shown, 5), "%s is not active after %s" % (window, keys))
    d.key(shown, *close_keys)
    check(wait_until(lambda: not d.find_windows(window), 5), "%s did not close" % window)


def file_menu_by_mouse(d, clock):
    """A click on File pulls the menu down, a second click puts it away."""
    x, y, _, _ = d.geometry(clock)["client"]
    d.activate(clock)
    app = d.last_app
    for shown in (True, False):
        d.run_tool(["xdotool", "mousemove", str(x + 12), str(y + 8), "click", "1"])
        check(wait_until(lambda: bool(d.menus(app)) == shown, 10),
              "a click on File %s the menu" % ("did not pull down" if shown else "did not put away"))
    d.run_tool(["xdotool", "mousemove", str(x + 100), str(y + 40)])


def alt_then_click(d, clock):
    """Alt alone, then a click into the clock window's client area."""
    d.key(clock, "alt")
    x, y, _, _ = d.geometry(clock)["client"]
    d.run_tool(["xdotool", "mousemove", str(x + 100), str(y + 40), "click", "1"])


# Each way in ends with the menus closed and keyboard mode over.
WAYS_IN = [
    ("Alt+F Esc Esc", lambda d, clock: d.key(clock, "alt+f", "Escape", "Escape")),
    ("Alt+Shift+F Esc Esc", lambda d, clock: d.key(clock, "alt+shift+f", "Escape", "Escape")),
    ("Alt+F S, dialog cancelled", lambda d, clock: keys_and_close(d, clock, ["alt+f", "s"], DIALOG, ["Escape"])),
    ("Alt+H A, About box closed", lambda d, clock: keys_and_close(d, clock, ["alt+h", "a"], ABOUT, ["Return"])),
    ("Alt alone, twice", lambda d, clock: d.key(clock, "alt", "alt")),
    ("Alt alone, then Esc", lambda d, clock: d.key(clock, "alt", "Escape")),
    ("Alt alone, then a click in the window", alt_then_click),
    ("File menu by mouse (the control)", file_menu_by_mouse),
]


def caught_up(d, app, clock, name):
    """Waits until the program has handled the keys sent before: it handles
    keys in order, so once Alt+F sent after them pulls the File menu down,
    whatever they did is done. Esc Esc puts the menu away again."""
    if app.wait(0) is not None:
        return
    d.key(clock, "alt+f")
    check(wait_until(lambda: d.menus(app) or app.wait(0) is not None, 10),
          "%s: Alt+F pulled down no menu; windows: %r" % (name, d.mapped_windows()))
    d.key(None, "Escape", "Escape")
    check(wait_until(lambda: not d.menus(app), 5), "%s: Esc Esc left a menu open" % name)


def run_case(d, name, way_in):
    d.wait_empty("before %s" % name, 0)
    app = d.start()
    clock = d.wait_window("Dovrenix")
    check(wait_until(lambda: d.active_window() == clock, 10), "%s: the clock window is not active at start" % name)
    way_in(d, clock)
    check(wait_until(lambda: d.active_window() == clock or app.wait(0) is not None, 5),
          "%s: the clock window is not active" % name)
    check(app.wait(0) is None, "%s: the program ended" % name)

    # The program handles keys in order: once F1 has shown the help, the
    # keys of the way in have been handled.
    d.key(clock, "F1")
    if not wait_until(lambda: d.find_windows(CLOCK_HELP) or app.wait(0) is not None, 15):
        fail("%s: F1 in the clock window asked for no help; windows: %s" % (name, d.mapped_windows()))
    check(app.wait(0) is None, "%s: the program ended" % name)
    # Back to the clock window: the help window belongs to the engine.
    d.key(clock, "f", "x", "h", "a")
    caught_up(d, app, clock, name)
    check(app.wait(0) is None, "%s: \"f\" \"x\" in the clock window ended the program" % name)
    check(not d.find_windows(ABOUT), "%s: \"h\" \"a\" in the clock window opened the About box" % name)

    # The menu still answers its real keys.
    d.key(clock, "Escape", "alt+f", "x")
    code = app.wait(10)
    check(code == 0, "%s: exit code %r after Alt+F X" % (name, code))
    print("%s: F1 asked for the clock window's help; plain letters did nothing" % name)
    # The help window outlives the program: closed, it takes its viewer with it.
    d.run_tool(["wmctrl", "-c", CLOCK_HELP])
    d.wait_empty(name)


def main():
    with Desktop() as d:
        for name, way_in in WAYS_IN:
            run_case(d, name, way_in)
    print("ok")


if __name__ == "__main__":
    main()
