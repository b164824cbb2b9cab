"""The default error display on a real desktop (Xvfb + openbox): while the
"'abc' is not a valid time." box is open, only the box takes input.

  - the window manager's requests to the program's other windows change
    nothing: closing the clock window (its close button, wmctrl -c) or the
    dialog, minimising either; the program runs, the box stays and keeps the
    activation;
  - a click on the greyed clock window's title bar leaves the box on top;
  - after Enter the dialog is active with the focus in the field that had it;
  - the text of a 300-character entry wraps inside the box, which stays
    within the screen;
  - Alt+F4 with the dialog chosen reaches the box (the dialog cannot take the
    keyboard): it dismisses the box as OK does and the dialog stays.
"""

import os
import time

from alarm_entry import DIALOG, open_dialog, type_into_field
from desktop import Desktop, check, read_xwd, wait_until

SCREEN = (1280, 1024)
TITLE_BAR = 20  # openbox's title bar height, from its frame extents


def the_box(d, dialog):
    found = wait_until(lambda: [w for w in d.find_windows("Wekkary") if w != dialog], 10)
    check(found, "no message box captioned 'Wekkary' appeared")
    return found[0]


def stacking(d):
    """Managed windows bottom to top."""
    out = d.run_tool(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check_rc=False)
    return [int(w, 16) for w in out.split("#", 1)[1].replace(",", " ").split()] if "#" in out else []


def click(d, x, y):
    d.run_tool(["xdotool", "mousemove", str(x), str(y), "click", "1"])


def close_button(d, wid):
    """openbox's close button: the right end of the title bar."""
    x, y, w, _ = d.geometry(wid)["outer"]
    click(d, x + w - 10, y + TITLE_BAR // 2)


def title_bar(d, wid):
    x, y, w, _ = d.geometry(wid)["outer"]
    click(d, x + w // 3, y + TITLE_BAR // 2)


REQUESTS = [
    ("wmctrl -c on the clock window", lambda d, clock, dialog: d.run_tool(["wmctrl", "-i", "-c", hex(clock)])),
    ("the clock window's close button", lambda d, clock, dialog: close_button(d, clock)),
    ("wmctrl -c on the dialog", lambda d, clock, dialog: d.run_tool(["wmctrl", "-i", "-c", hex(dialog)])),
    ("the dialog's close button", lambda d, clock, dialog: close_button(d, dialog)),
    ("minimising the clock window", lambda d, clock, dialog: d.minimise(clock)),
    ("minimising the dialog", lambda d, clock, dialog: d.minimise(dialog)),
    ("a click on the clock window's title bar", lambda d, clock, dialog: title_bar(d, clock)),
    ("a click on the dialog's title bar", lambda d, clock, dialog: title_bar(d, dialog)),
]


def check_nothing_changed(d, app, clock, dialog, box, what):
    def settled():
        return (d.is_viewable(clock) and d.is_viewable(dialog) and d.is_viewable(box) and
                d.active_window() == box)
    wait_until(settled, 5)
    check(app.wait(0) is None, "%s ended the program behind the box" % what)
    check(d.is_viewable(box), "%s: the box is gone" % what)
    check(d.is_viewable(clock), "%s: the clock window is not on screen" % what)
    check(d.is_viewable(dialog), "%s: the dialog is not on screen" % what)
    order = stacking(d)
    check(order and order[-1] == box, "%s: the box is not above the program's windows: %s (box %#x)" %
          (what, [hex(w) for w in order], box))
    check(d.active_window() == box, "%s: the box lost the activation to %r" % (what, d.active_window()))
    _, state = d.window_state(clock)
    check(state == "Normal", "%s: the clock window is %s" % (what, state))


def dismiss_and_check_focus(d, app, dialog, box, what):
    """Enter dismisses the box; the dialog is active with the focus in the
    field: a time typed there is taken by OK (with the focus on a button the
    bad text would be read again)."""
    d.key(box, "Return")
    check(wait_until(lambda: not d.is_viewable(box), 5), "%s: Enter did not dismiss the box" % what)
    check(wait_until(lambda: d.active_window() == dialog, 5),
          "%s: the dialog is not active after the box (%r)" % (what, d.active_window()))
    d.key(None, "ctrl+a", "BackSpace")
    d.run_tool(["xdotool", "type", "--delay", "30", "8:00"])
    d.key(None, "Return")
    check(wait_until(lambda: not d.find_windows(DIALOG), 5),
          "%s: the focus was not back in the field after the box (boxes: %d)" % (what, len(app.boxes())))


def text_lines(d, box):
    """(line bands, rightmost dark pixel, client width) of the box's text,
    from a screenshot of the box above its button row."""
    dump = os.path.join(d.tmp, "box.xwd")
    d.run_tool(["xwd", "-silent", "-root", "-out", dump])
    x, y, w, h = d.geometry(box)["client"]
    width, height, rows = read_xwd(dump, (x, y, w, h))
    bands, in_band, rightmost = 0, False, -1
    for row in rows[:height - 45]:
        dark = [i for i in range(60, width) if sum(row[3 * i:3 * i + 3]) < 200]
        if dark:
            rightmost = max(rightmost, dark[-1])
        if dark and not in_band:
            bands += 1
        in_band = bool(dark)
    return bands, rightmost, width


def main():
    with Desktop() as d:
        app = d.start(env={"WEKKARY_TEST_PRINT_BOXES": "1"})
        clock = d.wait_window("Dovrenix")
        dialog = open_dialog(d, clock)
        type_into_field(d, dialog, 0, "abc")
        d.key(None, "Return")
        box = the_box(d, dialog)
        check(app.boxes()[-1][2] == "'abc' is not a valid time.", "box text %r" % (app.boxes()[-1],))
        for what, request in REQUESTS:
            request(d, clock, dialog)
            d.wm_caught_up()
            # What the window manager sent on (a close request, an iconify)
            # the program handles as soon as it reads it: a second is enough.
            time.sleep(1.0)
            check_nothing_changed(d, app, clock, dialog, box, what)
            print("%s: nothing changed" % what)
        dismiss_and_check_focus(d, app, dialog, box, "after the requests")

        # A 300-character entry: the text is cut to 255, and the box wraps it.
        dialog = open_dialog(d, clock)
        type_into_field(d, dialog, 0, "x" * 300)
        d.key(None, "Return")
        box = the_box(d, dialog)
        outer = d.geometry(box)["outer"]
        check(outer[2] <= SCREEN[0] and outer[0] >= 0, "the box runs off the screen: %s" % (outer,))
        bands, rightmost, width = text_lines(d, box)
        print("300-character entry: box %d x %d, text in %d lines, rightmost text pixel %d of %d" %
              (outer[2], outer[3], bands, rightmost, width))
        check(bands >= 3, "the long text is not wrapped: %d line(s)" % bands)
        check(0 < rightmost < width - 8, "the text runs to the box's edge (pixel %d of %d)" % (rightmost, width))

        # Choosing the dialog gives the activation to the box; Alt+F4 there
        # dismisses the box, as OK does, and leaves the dialog.
        d.activate(dialog)
        check(wait_until(lambda: d.active_window() == box, 5),
              "the dialog took the activation from the box (%r)" % d.active_window())
        d.key(None, "alt+F4")
        check(wait_until(lambda: not d.is_viewable(box), 5), "Alt+F4 did not reach the box")
        check(d.is_viewable(dialog), "Alt+F4 hid the dialog")
        check(app.wait(0) is None, "Alt+F4 ended the program")
        check(wait_until(lambda: d.active_window() == dialog, 5), "the dialog is not active after Alt+F4")
        d.key(None, "Escape")
        check(wait_until(lambda: not d.find_windows(DIALOG), 5), "Esc did not put the dialog away")

        d.key(clock, "alt+F4")
        code = app.wait(10)
        check(code == 0, "exit code %r after Alt+F4 on the clock window" % code)
    print("ok")


if __name__ == "__main__":
    main()
