"""The clock window's minimise box turns the program into one icon titled
"Wekkary", whose icon name (WM_ICON_NAME and _NET_WM_ICON_NAME) is "Wekkary"
too; restoring the icon brings back what was shown, where it was."""

from desktop import Desktop, check, wait_until

SCREEN = (1280, 1024)


def main():
    with Desktop() as d:
        app = d.start(env={"WEKKARY_TEST_PRINT_TICKS": "1"})
        clock = d.wait_window("Dovrenix")
        check(wait_until(lambda: d.active_window() == clock, 5), "the clock window is not active at start")
        d.key(clock, "alt+h", "a")  # Help > About
        about = d.wait_window("About")
        check(wait_until(lambda: d.active_window() == about, 5), "the About box is not active")
        before = {"clock": d.geometry(clock), "about": d.geometry(about)}
        ox, oy, ow, oh = before["about"]["outer"]
        centred = (max(0, (SCREEN[0] - ow) // 2), max(0, (SCREEN[1] - oh) // 2))
        check(abs(ox - centred[0]) <= 1 and abs(oy - centred[1]) <= 1,
              "About box at %r, centred would be %r" % ((ox, oy), centred))
        check(d.find_windows("Please Set Alarm Times....") == [], "the alarm dialog is shown but was never opened")

        d.minimise(clock)
        icon = d.wait_managed("Wekkary")
        check(wait_until(lambda: d.window_state(icon)[1] == "Iconic", 5), "the icon is not minimised")
        check(wait_until(lambda: [name for _, name in d.mapped_windows()] == ["Wekkary"], 5),
              "the program is not one window: %r" % d.mapped_windows())
        check(not d.is_viewable(clock) and not d.is_viewable(about), "a window is still on screen")
        for prop, kind in (("WM_ICON_NAME", "STRING"), ("_NET_WM_ICON_NAME", "UTF8_STRING")):
            value = d.xprop(icon, prop).strip()
            check(value == '%s(%s) = "Wekkary"' % (prop, kind), "the icon's %s: %r" % (prop, value))

        ticks = len(app.ticks())
        check(wait_until(lambda: len(app.ticks()) > ticks, 1.5), "the clock stopped while minimised")

        d.run_tool(["wmctrl", "-a", "Wekkary"])  # Restore on the icon
        check(wait_until(lambda: d.is_viewable(clock) and d.is_viewable(about), 5), "the windows did not come back")
        check(wait_until(lambda: "Wekkary" not in [n for _, n in d.mapped_windows()], 5),
              "the icon stays after restoring: %r" % d.mapped_windows())
        windows = {"clock": clock, "about": about}
        wait_until(lambda: all(d.geometry(windows[n])["outer"] == before[n]["outer"] for n in windows), 5)
        after = {"clock": d.geometry(clock), "about": d.geometry(about)}
        for name in ("clock", "about"):
            check(after[name]["outer"] == before[name]["outer"],
                  "%s moved: %r -> %r" % (name, before[name]["outer"], after[name]["outer"]))
        check(d.find_windows("Please Set Alarm Times....") == [], "a window hidden before came back")

        d.key(clock, "alt+F4")
        code = app.wait(10)
        check(code == 0, "exit code %r" % code)
    print("ok")


if __name__ == "__main__":
    main()
