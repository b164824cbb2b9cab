"""A text of 1,000,000 characters pasted into an alarm field from the real X
clipboard (Ctrl+V) and from the primary selection (the middle button): the
field keeps it whole, and the paste leaves no undo record (Ctrl+Z changes
nothing: the toolkit's undo would hold about 20 bytes per character), so OK
reports it as not a valid time, in a box whose text is cut to 255 bytes;
Ctrl+A and BackSpace then empty the field, and OK is taken. The clock ticks on throughout. (The memory a long paste holds is
measured by bench/paste_memory.py.)"""

import os
import subprocess
import time

import alarm_entry
from desktop import Desktop, check, wait_until

CHARACTERS = 1000000
MB_ICONSTOP = 0x10


def expected_box_text():
    message = ("'" + "7" * CHARACTERS + "' is not a valid time").encode()[:255].decode()
    return message + "."


def paste_and_report(d, app, clock, how):
    dialog = alarm_entry.open_dialog(d, clock)
    alarm_entry.type_into_field(d, dialog, 0, "")
    if how == "ctrl+v":
        d.key(None, "ctrl+v")
    else:
        x, y, _, _ = d.geometry(dialog)["client"]
        fx, fy = alarm_entry.FIRST_FIELD
        d.run_tool(["xdotool", "mousemove", str(x + fx), str(y + fy), "click", "2"])
    d.key(None, "ctrl+z")
    shown = len(app.boxes())
    d.key(None, "Return")
    check(wait_until(lambda: len(app.boxes()) > shown, 60), "%s: OK gave no box: %r" % (how, app.stderr()[-500:]))
    flags, caption, text = app.boxes()[-1]
    check(text == expected_box_text(), "%s: the box says %r (%d bytes), not the whole paste cut to 255 bytes" %
          (how, text[:80], len(text.encode())))
    check(flags & MB_ICONSTOP, "%s: box flags %r" % (how, flags))
    box = wait_until(lambda: [w for w in d.find_windows("Wekkary") if w != dialog], 10)
    check(box, "%s: the box is not on the screen" % how)
    ticks = len(app.ticks())
    check(wait_until(lambda: len(app.ticks()) > ticks, 5), "%s: the clock stopped behind the box" % how)
    d.key(box[0], "Return")
    check(wait_until(lambda: d.active_window() == dialog, 10), "%s: the dialog is not active after the box" % how)
    d.key(None, "ctrl+a", "BackSpace", "Return")
    check(wait_until(lambda: not d.find_windows(alarm_entry.DIALOG), 10),
          "%s: OK on the emptied field was not taken" % how)


def main():
    with Desktop() as d:
        text = os.path.join(d.tmp, "paste.txt")
        with open(text, "w") as f:
            f.write("7" * CHARACTERS)
        for selection in ("clipboard", "primary"):
            d._spawn(["xclip", "-quiet", "-selection", selection, text], stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
        app = d.start(env={"WEKKARY_TEST_PRINT_TICKS": "1", "WEKKARY_TEST_PRINT_BOXES": "1"})
        clock = d.wait_window("Dovrenix")
        check(wait_until(lambda: len(app.ticks()) >= 2, 10), "the clock does not tick")
        started = time.monotonic()
        for how in ("ctrl+v", "middle button"):
            paste_and_report(d, app, clock, how)
        d.key(clock, "alt+F4")
        code = app.wait(15)
        check(code == 0, "exit code %r" % code)
        print("ok (%.1f s)" % (time.monotonic() - started))


if __name__ == "__main__":
    main()
