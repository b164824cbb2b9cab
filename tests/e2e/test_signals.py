"""SIGTERM at awkward moments ends the program normally: exit code 0, no core,
no sanitizer report, and soon (not after the message box is answered or the
hundred beeps are over).

  - while the error message box of a bad alarm entry is open;
  - while the program is minimised to its icon;
  - while a ring is playing on the sound server (the tests' short bell).
"""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

import alarm_entry  # noqa: E402
import faked_day  # noqa: E402
from desktop import Desktop, check, fail, wait_until  # noqa: E402
from short_bell import Bell  # noqa: E402

PROMPT_END = 10  # seconds the program may take to end after the signal
SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer")


def with_message_box(d, app, clock):
    dialog = alarm_entry.open_dialog(d, clock)
    alarm_entry.type_into_field(d, dialog, 0, "abc")
    d.key(dialog, "Return")
    check(wait_until(lambda: app.boxes(), 10), "no message box for a bad entry")
    check(wait_until(lambda: d.find_windows("Wekkary"), 10), "the message box is not on the screen")


def minimised(d, app, clock):
    d.minimise(clock)
    check(wait_until(lambda: [w for w, name in d.mapped_windows() if name == "Wekkary"], 10),
          "the program did not become an icon")


def while_ringing(d, app, clock):
    d.start_recording()
    dialog = alarm_entry.open_dialog(d, clock)
    alarm_at = time.time() + 4
    alarm_entry.type_into_field(d, dialog, 0, alarm_entry.clock_text_in(4))
    check(alarm_entry.press_ok(d, dialog), "the dialog did not take the alarm")
    check(time.time() < alarm_at - 0.3, "entering the alarm took until its second had passed")
    # The signal comes once the first beep is recorded: one hundred paced
    # beeps last far longer, so the ring is still playing.
    check(wait_until(lambda: faked_day.beep_onsets(d.recording_path), alarm_at + 10 - time.time()),
          "ring playing: no beep was heard within 10 s of the alarm")


def ring_was_heard(d):
    stats = d.stop_recording()
    match = re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", stats)
    return match is not None and match.group(1) != "-inf" and float(match.group(1)) > -40


CASES = [
    ("error message box open", with_message_box),
    ("minimised", minimised),
    ("ring playing", while_ringing),
]


def main():
    with Desktop(sound=True) as d:
        Bell(d)
        for name, situation in CASES:
            cwd = os.path.join(d.tmp, "cwd-" + name.replace(" ", "-"))
            os.makedirs(cwd)
            os.chdir(cwd)
            app = d.start(env={"WEKKARY_TEST_PRINT_BOXES": "1"})
            clock = d.wait_window("Dovrenix", 30)
            check(wait_until(lambda: d.active_window() == clock, 10), "%s: the clock window did not become active" %
                  name)
            situation(d, app, clock)
            app.signal(signal.SIGTERM)
            sent = time.monotonic()
            code = app.wait(PROMPT_END)
            took = time.monotonic() - sent
            if code is None:
                fail("%s: still running %d s after SIGTERM" % (name, PROMPT_END))
            check(code == 0, "%s: exit code %r, stderr: %r" % (name, code, app.stderr()[-600:]))
            check(not SANITIZER.search(app.stderr()), "%s: sanitizer report: %r" % (name, app.stderr()[-1500:]))
            cores = [f for f in os.listdir(cwd) if f.startswith("core")]
            check(not cores, "%s: core files %r" % (name, cores))
            check(wait_until(lambda: not d.mapped_windows(), 5), "%s: windows left: %r" % (name, d.mapped_windows()))
            if situation is while_ringing:
                check(ring_was_heard(d), "%s: no beep was heard before the signal" % name)
            print("%s: exit 0 after %.2f s" % (name, took))
    print("ok")


if __name__ == "__main__":
    main()
