"""Typing alarm times into the real alarm dialog, as a user does."""

import time

from desktop import check, wait_until

DIALOG = "Please Set Alarm Times...."
# Centre of the first entry field in the dialog's client area (design pixels).
FIRST_FIELD = (190, 34)
FIELD_STEP = 24


def open_dialog(d, clock):
    """File > Set Alarms; returns the dialog's window id."""
    d.key(clock, "alt+f", "s")
    found = wait_until(lambda: d.find_windows(DIALOG), 10)
    check(found, "File > Set Alarms showed no dialog")
    dialog = found[0]
    check(wait_until(lambda: d.active_window() == dialog, 10), "the alarm dialog did not become active")
    # The dialog is centred once its frame is known: wait until it stays put.
    last = [None]

    def settled():
        now = d.geometry(dialog)["client"]
        same, last[0] = now == last[0], now
        return same
    check(wait_until(settled, 5, 0.2), "the alarm dialog did not settle")
    return dialog


def type_into_field(d, dialog, index, text):
    """Replaces the text of field index (0 to 4) by text, from the keyboard."""
    d.activate(dialog)
    x, y, _, _ = d.geometry(dialog)["client"]
    # No --sync: it waits for a motion that never comes when the pointer is
    # already there.
    d.run_tool(["xdotool", "mousemove", str(x + FIRST_FIELD[0]),
                str(y + FIRST_FIELD[1] + index * FIELD_STEP), "click", "1"])
    d.key(None, "ctrl+a", "BackSpace")
    if text:
        d.run_tool(["xdotool", "type", "--delay", "30", text])


def press_ok(d, dialog):
    """Enter; returns whether the dialog took the entries (it hides on OK)."""
    d.key(dialog, "Return")
    return bool(wait_until(lambda: not d.find_windows(DIALOG), 5))


def clock_text_in(seconds):
    """A 24-hour time of day some seconds ahead, which parses under any
    regional setting."""
    when = time.localtime(time.time() + seconds)
    return "%d:%02d:%02d" % (when.tm_hour, when.tm_min, when.tm_sec)
