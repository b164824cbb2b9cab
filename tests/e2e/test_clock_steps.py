"""The wall clock set forward and back across alarms, in one start of the
program (UTC, 24-hour label). Alarms typed into the dialog: 06:50:00,
07:00:00, 07:04:00 and 07:17:00.

Each forward step is a fifth of a second longer than its name and each step
back a fifth shorter, so that the next tick lands inside its second (see
stepped_clock.py).

  - forward ten minutes to ten seconds past 06:50:00: it rings once, at the
    tick after the step (caught up, however long the step), and 06:50:00 is
    never shown;
  - forward a second across 07:00:00: it rings once, at the tick after the
    step (caught up), and 07:00:00 is never shown;
  - forward ten minutes across 07:04:00, while that ring plays: no ring (the
    first ring's beeps stop at one hundred);
  - forward two minutes across 07:17:00: it rings once, at the tick after;
  - back an hour while that ring plays: no ring at the step (one hundred
    beeps again); then forward to just before 07:17:00 (an hour less a
    minute, across 07:00:00 and 07:04:00, which do not ring): 07:17:00 rings
    again when its second comes (its first beeps are heard; the program is
    ended while it rings, with exit code 0);
  - the label shows the local time of every tick, and no tick is more than a
    second of real time after the one before, steps included.
"""

import time

import stepped_clock
from desktop import Desktop, check
from stepped_clock import epoch, ring_report, ring_started


def utc(hour, minute, second):
    return epoch("UTC", 2026, 12, 22, hour, minute, second)


def step_across(run, set_to, step_at, seconds, shows, skipped):
    """Sets the clock, steps it by seconds when it reaches step_at, and waits
    for the label to show shows; skipped must never have been shown. Returns
    the real time of that tick."""
    run.set_to(set_to)
    run.wait_faked(step_at)
    run.step(seconds)
    shown = run.wait_label(shows)
    check(not run.shown(skipped), "the label showed %s: the step did not skip it" % skipped)
    return shown


def main():
    began = time.monotonic()
    with Desktop(sound=True) as d:
        run = stepped_clock.SteppedRun(d, utc(6, 39, 0), "UTC")
        run.set_alarms(["6:50:00", "7:00:00", "7:04:00", "7:17:00"])
        run.record()
        checked_from = time.time()

        late = step_across(run, utc(6, 40, 7), utc(6, 40, 9), 600.2, "06:50:10", "06:50:00")
        run.wait_ring_over()
        quiet0 = time.time()

        ring1 = step_across(run, utc(6, 59, 57), utc(6, 59, 59), 1.2, "07:00:01", "07:00:00")

        step_across(run, utc(7, 3, 58), utc(7, 3, 59), 600.2, "07:14:00", "07:04:00")
        run.wait_ring_over()
        quiet1 = time.time()

        ring2 = step_across(run, utc(7, 15, 57), utc(7, 15, 59), 120.2, "07:18:00", "07:17:00")
        run.wait_faked(utc(7, 18, 3))
        run.step(-3600.0 + 0.2)
        run.wait_label("06:18:04")
        run.wait_ring_over()

        again = run.set_to(utc(7, 16, 57))
        ring3 = run.wait_label("07:17:00")
        ring_started(run, "07:17:00 again", ring3)
        ticks, worst_gap = run.check_labels(checked_from)
        # Ended while it rings.
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        d.stop_recording()

        ring_report(run, "before the first step", checked_from, late, 0)
        ring_report(run, "10 min forward to 10 s past 06:50:00", late, quiet0, 1)
        ring_report(run, "until the 1 s step", quiet0, ring1, 0)
        ring_report(run, "1 s forward across 07:00:00, then 10 min across 07:04:00", ring1, quiet1, 1)
        ring_report(run, "until the 2 min step", quiet1, ring2, 0)
        ring_report(run, "2 min forward across 07:17:00, then back an hour", ring2, again, 1)
        ring_report(run, "forward an hour less a minute across 07:00:00 and 07:04:00", again, ring3, 0)
    print("ok: %d ticks, longest real gap %.2f s, %.0f s in all" % (ticks, worst_gap, time.monotonic() - began))


if __name__ == "__main__":
    main()
