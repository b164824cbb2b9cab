"""The program reads no command line: the toolkit's own options (caption,
place, mirrored layout, style, platform, display, instance name) change
nothing. The clock window started with them has the caption "Dovrenix", its
frame at 200,99, the same class hint, and a menu bar that looks pixel for
pixel as it does when started without them."""

import desktop
from desktop import Desktop, check, wait_until

# Each would show if the toolkit read it: another caption or place, a mirrored
# or restyled menu bar, no window at all (offscreen), no start (a display
# nobody serves), or another class hint.
OPTIONS = ["-title", "Foo", "-geometry", "+10+10", "-reverse", "-style", "windows", "-qwindowtitle", "Bar",
           "-qwindowgeometry", "300x300+5+5", "-name", "foo", "-platform", "offscreen", "-display", ":987"]


def look(d, args):
    """(outer top-left, class hint, menu bar pixels) of the clock window."""
    app = d.start(args=args, env={"WEKKARY_TEST_PRINT_TICKS": "1"})
    wid = d.wait_window("Dovrenix")
    wait_until(lambda: d.frame_extents(wid) != (0, 0, 0, 0), 5)
    seen = len(app.ticks())
    check(wait_until(lambda: len(app.ticks()) > seen + 1, 5), "%r: the clock does not tick" % args)
    geometry = d.geometry(wid)
    x, y, w, _ = geometry["client"]
    menu_height = app.ticks()[-1]["client"][1] - y
    check(menu_height > 0, "%r: no menu bar above the client area" % args)
    dump = d.tmp + "/screen.xwd"
    d.run_tool(["xwd", "-silent", "-root", "-out", dump])
    _, _, rows = desktop.read_xwd(dump, (x, y, w, menu_height))
    wm_class = d.xprop(wid, "WM_CLASS").strip()
    names = sorted(name for _, name in d.mapped_windows())
    d.key(wid, "alt+F4")
    code = app.wait(15)
    check(code == 0, "%r: exit code %r, stderr %r" % (args, code, app.stderr()[-800:]))
    return geometry["outer"][:2], wm_class, rows, names


def main():
    with Desktop() as d:
        plain_place, plain_class, plain_menu, plain_names = look(d, [])
        check(plain_place == (200, 99), "without options the window is at %r" % (plain_place,))
        place, wm_class, menu, names = look(d, OPTIONS)
        check(names == plain_names == ["Dovrenix"], "windows %r, without options %r" % (names, plain_names))
        check(place == (200, 99), "with the toolkit's options the window is at %r, not (200, 99)" % (place,))
        check(wm_class == plain_class, "class hint %r, without options %r" % (wm_class, plain_class))
        differing = sum(1 for a, b in zip(menu, plain_menu) if a != b)
        check(len(menu) == len(plain_menu) and differing == 0,
              "the menu bar differs from the one without options in %d of %d rows" % (differing, len(menu)))
    print("ok")


if __name__ == "__main__":
    main()
