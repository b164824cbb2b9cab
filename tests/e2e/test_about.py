"""The About box on a real desktop (Xvfb + openbox): Help > About by keyboard
shows it centred on the screen; the clock goes on ticking behind it; Enter
hides it and hands the activation back to the clock window; moved and shown
again it comes back where it was left; Alt+F4 hides it and the program goes
on. Minimised, the program is one window titled "Wekkary" that carries the
32 x 32 icon."""

import re
import sys
import time

from desktop import Desktop, check, wait_until

SCREEN = (1280, 1024)


def ticks(app):
    """(wall-clock ms, label text) of every tick printed so far."""
    result = []
    for line in app.lines("tick "):
        ms, rest = line.split(" ", 1)
        result.append((int(ms), rest.split("|", 1)[0]))
    return result


def icon_sizes(xprop_output):
    return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", xprop_output)]


def check_about_box(d, app, clock):
    d.key(clock, "alt+h", "a")
    box = d.wait_window("About", timeout=10)
    geometry = d.geometry(box)
    x, y, w, h = geometry["outer"]
    check(geometry["client"][2:] == (298, 213), "client area %s, expected 298 x 213" % (geometry["client"][2:],))
    expected = (max(0, (SCREEN[0] - w) // 2), max(0, (SCREEN[1] - h) // 2))
    check((x, y) == expected, "About box outer top-left %s, expected %s (outer size %d x %d)" % ((x, y), expected, w, h))
    check(wait_until(lambda: d.active_window() == box, 5), "the About box is not the active window")
    print("About box outer %d x %d at %d,%d" % (w, h, x, y))

    # The clock keeps ticking while the box is shown: a new text every second.
    before = len(ticks(app))
    time.sleep(4.2)
    shown = ticks(app)[before:]
    texts = [text for _, text in shown]
    check(len(texts) >= 3, "only %d ticks in 4.2 s while the About box was shown" % len(texts))
    check(len(set(texts)) == len(texts), "a second was shown twice: %s" % texts)

    # Moved by the user, the box comes back where it was left, not centred again.
    d.run_tool(["xdotool", "windowmove", "--sync", str(box), "100", "80"], check_rc=False)
    moved = wait_until(lambda: d.geometry(box)["outer"] if d.geometry(box)["outer"][:2] != (x, y) else None, 5)
    check(moved, "the About box could not be moved")

    d.key(None, "Return")
    check(wait_until(lambda: not d.find_windows("About"), 5), "Enter did not hide the About box")
    check(wait_until(lambda: d.active_window() == clock, 5), "the clock window did not become active again")

    d.key(clock, "alt+h", "a")
    box = d.wait_window("About", timeout=10)
    again = d.geometry(box)["outer"]
    check(again[:2] == moved[:2], "shown again at %s, not where it was moved to (%s)" % (again[:2], moved[:2]))
    check(wait_until(lambda: d.active_window() == box, 5), "the About box is not active at its second showing")

    d.key(None, "alt+F4")
    check(wait_until(lambda: not d.find_windows("About"), 5), "Alt+F4 did not hide the About box")
    check(app.wait(0.5) is None, "Alt+F4 on the About box ended the program")
    check(d.find_windows("Dovrenix"), "the clock window went away with the About box")


def check_minimised_icon(d, clock):
    d.minimise(clock)
    check(wait_until(lambda: not d.is_viewable(clock), 5), "the clock window did not go away when minimised")

    def stand_in():
        for wid in d.find_windows("Wekkary", only_visible=False):
            _, state = d.window_state(wid)
            if state == "Iconic":
                return wid
        return None

    icon = wait_until(stand_in, 5)
    check(icon, "no minimised window titled 'Wekkary'")
    sizes = icon_sizes(d.xprop(icon, "_NET_WM_ICON"))
    print("minimised window icons: %s" % sizes)
    check((32, 32) in sizes, "the minimised window's _NET_WM_ICON holds %s, no 32 x 32 image" % sizes)


def main():
    with Desktop() as d:
        app = d.start(env={"WEKKARY_TEST_PRINT_TICKS": "1"})
        clock = d.wait_window("Dovrenix")
        check(wait_until(lambda: ticks(app), 5), "the clock never ticked")
        check_about_box(d, app, clock)
        check_minimised_icon(d, clock)
        d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
        check(wait_until(lambda: d.is_viewable(clock), 5), "restoring the program did not bring the clock back")
        d.key(clock, "alt+F4")
        code = app.wait(10)
        check(code == 0, "exit code %s after Alt+F4" % code)
    print("about ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
