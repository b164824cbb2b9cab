"""Summer and winter time in Berlin (TZ=Europe/Berlin, 24-hour label), in one
start of the program, with one alarm typed into the dialog: 02:30:00.

  - the spring night (29 March 2026): the label goes from 01:59:59 to
    03:00:00; the alarm in the skipped hour does not ring;
  - the autumn night (25 October 2026): the alarm rings at 02:30:00 summer
    time, once; the label goes from 02:59:59 to 02:00:00 (winter time); the
    alarm rings again at the repeated 02:30:00, once;
  - the label shows the local time of every tick, and no tick is more than a
    second of real time after the one before.
"""

import time

import stepped_clock
from desktop import Desktop, check
from stepped_clock import epoch, ring_report

ZONE = "Europe/Berlin"


def spring(hour, minute, second):
    return epoch(ZONE, 2026, 3, 29, hour, minute, second)


def autumn(hour, minute, second, fold):
    """fold 0: summer time (the first of two equal times), 1: winter time."""
    return epoch(ZONE, 2026, 10, 25, hour, minute, second, fold)


def main():
    began = time.monotonic()
    with Desktop(sound=True) as d:
        run = stepped_clock.SteppedRun(d, spring(1, 58, 30), ZONE)
        run.set_alarms(["2:30:00"])
        run.record()
        checked_from = time.time()

        run.set_to(spring(1, 59, 57))
        run.wait_label("03:00:01")
        check(run.shown("01:59:59") and run.shown("03:00:00"), "the label did not pass 01:59:59 and 03:00:00")

        run.set_to(autumn(2, 29, 57, 0))
        first = run.wait_label("02:30:00")
        run.wait_faked(autumn(2, 30, 2, 0))
        run.set_to(autumn(2, 59, 57, 0))
        run.wait_label("02:00:01")
        check(run.shown("02:59:59") and run.shown("02:00:00"), "the label did not pass 02:59:59 and 02:00:00")
        run.wait_ring_over()

        again = run.set_to(autumn(2, 29, 57, 1))
        second = run.wait_label("02:30:00")
        run.wait_ring_over()
        end = time.time()
        ticks, worst_gap = run.check_labels(checked_from)
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        d.stop_recording()

        ring_report(run, "spring night, to autumn 02:30:00 summer time", checked_from, first, 0)
        ring_report(run, "02:30:00 summer time, then the change to winter time", first, again, 1)
        ring_report(run, "the repeated hour up to 02:30:00", again, second, 0)
        ring_report(run, "02:30:00 winter time", second, end, 1)
    print("ok: %d ticks, longest real gap %.2f s, %.0f s in all" % (ticks, worst_gap, time.monotonic() - began))


if __name__ == "__main__":
    main()
