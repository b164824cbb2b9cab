"""The road of an alarm on a real desktop (Xvfb + openbox + a PulseAudio null
sink + a faked wall clock), driven by real key presses:

  - Alt+F, S opens the alarm dialog centred on the screen, OK focused;
  - Tab to the first field, type 7:30, Enter: the dialog hides and the clock
    window is active again;
  - no beep before 07:30:00, one hundred separate beeps from 07:30:00 on;
  - the next day at the same second it rings again;
  - a bad entry shows the error box captioned "Wekkary" while
    the clock goes on ticking; Enter dismisses it and the focus is back in the
    field;
  - minimising the program with the dialog open and restoring it brings the
    dialog back where it was, active;
  - Alt+F in the dialog drops the clock window's File menu: X ends the program.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

from desktop import Desktop, check, fail, wait_until  # noqa: E402
from faked_day import beep_onsets  # noqa: E402

SCREEN = (1280, 1024)
DIALOG = "Please Set Alarm Times...."


def tick_texts(app):
    return [t["text"] for t in app.ticks()]


def wait_tick(app, pattern, timeout, since=0):
    """Waits for a tick, from the since-th on, whose label text matches
    pattern; returns it."""
    regex = re.compile(pattern)
    found = wait_until(lambda: next((t for t in app.ticks()[since:] if regex.search(t["text"])), None), timeout)
    if not found:
        fail("no tick matching %r within %s s; last: %s" % (pattern, timeout, tick_texts(app)[-3:]))
    return found


BYTES_PER_SECOND = 44100 * 4


def recorded_bytes(d):
    try:
        with open(d.recording_path, "rb") as f:
            return len(f.read())
    except OSError:
        return 0


def start_recording(d):
    """Starts recording and waits until samples arrive (the recorder takes a
    moment to start), so that a file position stands for a moment in time."""
    d.start_recording()
    check(wait_until(lambda: recorded_bytes(d) > 0, 10), "the recorder did not start")


def open_dialog(d, clock):
    d.key(clock, "alt+f", "s")
    return d.wait_window(DIALOG, timeout=10)


def set_first_alarm(d, app, clock):
    dialog = open_dialog(d, clock)
    check(wait_until(lambda: d.active_window() == dialog, 5), "the dialog is not the active window")
    x, y, w, h = d.geometry(dialog)["outer"]
    check(d.geometry(dialog)["client"][2:] == (388, 163), "client area %s" % (d.geometry(dialog)["client"][2:],))
    centred = (max(0, (SCREEN[0] - w) // 2), max(0, (SCREEN[1] - h) // 2))
    check(abs(x - centred[0]) <= 1 and abs(y - centred[1]) <= 1, "dialog at %s, centred is %s" % ((x, y), centred))
    # OK has the focus: Cancel, Help, Clear All, then the first field.
    d.key(None, "Tab", "Tab", "Tab", "Tab")
    d.run_tool(["xdotool", "type", "--delay", "50", "7:30"])
    d.key(None, "Return")
    check(wait_until(lambda: not d.find_windows(DIALOG), 5), "Enter did not hide the dialog")
    check(wait_until(lambda: d.active_window() == clock, 5), "the clock window is not active after OK")
    return (x, y)


def check_ring(d, app):
    """The recording runs from before the alarm was set: nothing until the
    07:29:59 tick, beeps from 07:30:00 on."""
    step = len(app.ticks())
    # Rewind to a few seconds before the alarm so the set-up time does not matter.
    d.set_faketime("@2026-12-22 07:29:56")
    wait_tick(app, r"^0?7:29:59", 6, step)
    mark = recorded_bytes(d) / float(BYTES_PER_SECOND)
    wait_tick(app, r"^0?7:30:00", 5, step)
    # One ring is one hundred bells, each followed by a short pause: about
    # 30 s. Wait for the hundredth, or long enough to see it is missing.
    wait_until(lambda: len(beep_onsets(d.recording_path)) >= 100, 45, 0.5)
    # A 101st bell would follow the hundredth within one pause (a few tenths
    # of a second): a second more of recording would hold it.
    time.sleep(1)
    d.stop_recording()
    onsets = beep_onsets(d.recording_path)
    early = [o for o in onsets if o < mark]
    check(early == [], "sounds at %s s, before 07:30:00 (%.2f s)" % (early, mark))
    print("first ring: %d separate beeps" % len(onsets))
    check(len(onsets) == 100, "the ring was heard as %d beeps, not 100" % len(onsets))

    start_recording(d)
    step = len(app.ticks())
    d.set_faketime("@2026-12-23 07:29:58")
    wait_tick(app, r"^0?7:30:00", 6, step)
    wait_until(lambda: len(beep_onsets(d.recording_path)) >= 2, 3, 0.2)
    d.stop_recording()
    again = beep_onsets(d.recording_path)
    print("next day: %d separate beeps heard within 3 s" % len(again))
    check(len(again) >= 2, "the alarm did not ring again the next day")


def check_bad_entry(d, app, clock, place):
    dialog = open_dialog(d, clock)
    check(d.geometry(dialog)["outer"][:2] == place, "the dialog did not come back where it was")
    # The focus is back in the first field; the second field is empty.
    d.key(None, "Tab")
    d.run_tool(["xdotool", "type", "--delay", "50", "abc"])
    d.key(None, "Return")
    box = wait_until(lambda: [w for w in d.find_windows("Wekkary") if w != dialog], 5)
    check(box, "no message box captioned 'Wekkary' appeared")
    box = box[0]
    # Its text, exactly "'abc' is not a valid time.", is checked offscreen
    # against the recording message box; here it is the real box on screen.
    before = len(app.ticks())
    wait_until(lambda: len(set(tick_texts(app)[before:])) >= 2, 2.2)
    shown = tick_texts(app)[before:]
    check(len(set(shown)) >= 2, "the clock did not go on behind the box: %s" % shown)
    d.key(box, "Return")
    check(wait_until(lambda: not d.find_windows("Wekkary"), 5), "Enter did not dismiss the box")
    check(wait_until(lambda: d.active_window() == dialog, 5), "the dialog is not active after the box")
    # The focus is in the field holding abc: replace it and accept.
    d.key(None, "BackSpace", "BackSpace", "BackSpace")
    d.run_tool(["xdotool", "type", "--delay", "50", "8:00"])
    d.key(None, "Return")
    check(wait_until(lambda: not d.find_windows(DIALOG), 5), "the focus was not back in the field after the box")


def check_minimise_with_dialog(d, clock):
    dialog = open_dialog(d, clock)
    d.key(None, "Tab")  # focus on a field
    place = d.geometry(dialog)["outer"]
    d.minimise(clock)
    check(wait_until(lambda: not d.is_viewable(dialog) and not d.is_viewable(clock), 5),
          "minimising the program left a window on screen")
    d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
    check(wait_until(lambda: d.is_viewable(dialog) and d.is_viewable(clock), 5), "the windows did not come back")
    check(wait_until(lambda: d.geometry(dialog)["outer"] == place, 3),
          "the dialog came back at %s, was at %s" % (d.geometry(dialog)["outer"], place))
    check(wait_until(lambda: d.active_window() == dialog, 5), "the dialog, which had the focus, is not active")


def main():
    with Desktop(sound=True) as d:
        app = d.start(env={"WEKKARY_TEST_PRINT_TICKS": "1"}, faketime="@2026-12-22 07:29:50")
        clock = d.wait_window("Dovrenix")
        wait_tick(app, r"^0?7:29:5", 5)
        start_recording(d)
        place = set_first_alarm(d, app, clock)
        check_ring(d, app)
        check_bad_entry(d, app, clock, place)
        check_minimise_with_dialog(d, clock)
        # Alt+F in the dialog drops the clock window's File menu; X is Exit.
        dialog = d.wait_window(DIALOG)
        check(d.active_window() == dialog, "the dialog is not active before Alt+F")
        d.key(None, "alt+f")
        check(wait_until(lambda: d.menus(app), 10), "Alt+F in the dialog pulled down no menu")
        d.key(None, "x")
        code = app.wait(10)
        check(code == 0, "exit code %s after Alt+F, X in the dialog" % code)
    print("alarm dialog ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
