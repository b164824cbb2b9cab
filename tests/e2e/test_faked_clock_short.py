"""A few minutes of the faked day (tools/faked_day.py) at sixty times real
speed: alarms typed into the dialog by real keys, two of them at the same
second, one that the clock's step to the fast run passes over by more than
five minutes (too late to catch up) and one after the run.

  - the label follows the faked clock within a second of real time;
  - no beep before 06:30:00, and the two equal alarms ring: two hundred beeps
    (heard, or on the X bell where a play did not return);
  - the past and the later alarm do not ring (the beeps are counted up to
    the end of the run, before 06:40:00).
"""

import calendar
import datetime
import os
import sys

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

import faked_day  # noqa: E402
from bell_watch import BellWatch  # noqa: E402
from desktop import Desktop, check, fail, wait_until  # noqa: E402

SPEED = 60
DAY = datetime.date(2026, 12, 22)


def at(hour, minute, second):
    return datetime.datetime.combine(DAY, datetime.time(hour, minute, second))


def longest_real_gap(ticks, first, last):
    """The longest real-time wait between two ticks whose faked times lie in
    [first, last], in seconds (the ticks carry the faked wall clock)."""
    lo, hi = calendar.timegm(first.timetuple()) * 1000, calendar.timegm(last.timetuple()) * 1000
    times = [t["ms"] for t in ticks if lo <= t["ms"] <= hi]
    if len(times) < 2:
        return None
    return max(b - a for a, b in zip(times, times[1:])) / 1000.0 / SPEED


def main():
    with Desktop(sound=True) as d:
        bells = BellWatch(d)
        run = faked_day.Run(d, at(6, 20, 0))
        run.set_alarms(["6:30:00", "6:30:00", "6:24:40", "6:40:00"])
        run.record()
        fast_from, fast_to = at(6, 29, 50), at(6, 32, 0)
        run.set_clock(fast_from, SPEED)
        run.wait_faked(fast_to, 60)
        run.set_clock(fast_to)  # normal speed again: 06:40:00 is ten real minutes away
        run.wait_tick("06:32:02", 10)
        check(faked_day.wait_for_silence(d, 4, 150), "the beeps never stopped")
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        # A second of recording after the end, so that a beep as it ends
        # would be counted too.
        ended_at = faked_day.recorded_seconds(d.recording_path)
        check(wait_until(lambda: faked_day.recorded_seconds(d.recording_path) >= ended_at + 1, 10),
              "the recording stopped growing")
        d.stop_recording()

        # At each step the file is read a little before or after the moment
        # noted here: leave a quarter second of real time on either side.
        margin = datetime.timedelta(seconds=SPEED / 4)
        gap = longest_real_gap(run.app.ticks(), fast_from + margin, fast_to - margin)
        check(gap is not None, "no ticks during the fast run")
        # The label follows the clock within a second of real time; at x60 a
        # late tick skips up to sixty faked seconds, which the alarm check
        # catches up on.
        check(gap <= 1.0, "at x%d the label once waited %.2f s of real time" % (SPEED, gap))
        onsets = run.onsets()
        alarm = run.monotonic_of(at(6, 30, 0))
        # The recorder's clock is known to within its latency; allow it.
        early = [t for t in onsets if t < alarm - faked_day.RECORDING_MARGIN]
        check(not early, "%d beeps before 06:30:00" % len(early))
        beeps = len(onsets) - len(early)
        check(beeps > 0, "no beep after 06:30:00")
        rung = len(bells.times())
        if not faked_day.whole_rings(2, beeps, rung):
            fail("%d beeps and %d X bells after 06:30:00, expected two rings of %d" %
                 (beeps, rung, faked_day.BEEPS_PER_RING))
        if rung:
            # Seen only on a faked clock: a play that did not return; the rest
            # of the ring went to the X bell, as it must.
            print("note: %d beeps heard, %d on the X bell" % (beeps, rung))
    print("ok at x%d" % SPEED)


if __name__ == "__main__":
    main()
