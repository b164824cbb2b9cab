"""The menu bar's mnemonics are matched without regard to case (Xvfb +
openbox, real keys): Alt+Shift+F and Alt+Shift+H in the clock window pull
down File and Help as Alt+F and Alt+H do, Shift+letter chooses an item there,
and the alarm dialog hands Alt+Shift+F on to the clock window's File menu."""

from desktop import Desktop, check, wait_until

CLOCK = "Dovrenix"
DIALOG = "Please Set Alarm Times...."
ABOUT = "About"


def opens_and_closes(d, clock, keys, window, close_keys):
    d.key(clock, *keys)
    shown = wait_until(lambda: d.find_windows(window), 10)
    check(shown, "%s in the clock window opened no %r window; windows: %s" % (" ".join(keys), window,
                                                                            d.mapped_windows()))
    check(wait_until(lambda: d.active_window() == shown[0], 5), "%s is not active after %s" % (window, keys))
    d.key(shown[0], *close_keys)
    check(wait_until(lambda: not d.find_windows(window), 5), "%s did not close" % window)
    check(wait_until(lambda: d.active_window() == clock, 5), "the clock window is not active again")
    print("%s: %s opened and closed" % (" ".join(keys), window))


def main():
    with Desktop() as d:
        app = d.start()
        clock = d.wait_window(CLOCK)
        check(wait_until(lambda: d.active_window() == clock, 10), "the clock window is not active at start")
        for keys, window, close_keys in [
            (["alt+shift+f", "s"], DIALOG, ["Escape"]),
            (["alt+shift+h", "a"], ABOUT, ["Return"]),
            (["alt+shift+f", "shift+s"], DIALOG, ["Escape"]),
            (["alt+shift+h", "shift+a"], ABOUT, ["Return"]),
        ]:
            opens_and_closes(d, clock, keys, window, close_keys)

        # From the dialog, Alt+Shift+F pulls down the clock window's File menu.
        d.key(clock, "alt+f", "s")
        dialog = d.wait_window(DIALOG, timeout=10)
        check(wait_until(lambda: d.active_window() == dialog, 5), "the dialog is not active")
        d.key(dialog, "alt+shift+f", "x")
        code = app.wait(10)
        check(code == 0, "Alt+Shift+F X in the dialog: exit code %r" % code)
        print("Alt+Shift+F X in the dialog ended the program")

        app = d.start()
        clock = d.wait_window(CLOCK)
        check(wait_until(lambda: d.active_window() == clock, 10), "the clock window is not active at start")
        d.key(clock, "alt+shift+f", "x")
        code = app.wait(10)
        check(code == 0, "Alt+Shift+F X in the clock window: exit code %r" % code)
        print("Alt+Shift+F X in the clock window ended the program")
    print("ok")


if __name__ == "__main__":
    main()
