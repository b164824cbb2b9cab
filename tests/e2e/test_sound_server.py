"""The sound server dies in the middle of a ring, and a new one comes up
before the next ring (Xvfb + openbox + PulseAudio null sink, the faked clock
stepped to just before each alarm):

  - the program goes on ticking every second and ends normally;
  - the rest of the ring is rung on the X bell, paced as beeps;
  - the next ring is heard through the new server, without an X bell;
  - the program ended (SIGTERM) in the middle of a third ring ends with 0,
    and its sound player (one process while the ring sounds) ends with it.
The bell is the tests' short one (tests/e2e/short_bell.py).
"""

import datetime
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

import faked_day  # noqa: E402
from bell_watch import BellWatch  # noqa: E402
from desktop import Desktop, check, wait_until  # noqa: E402
from short_bell import Bell  # noqa: E402

DAY = datetime.date(2026, 12, 22)


def at(hour, minute, second):
    return datetime.datetime.combine(DAY, datetime.time(hour, minute, second))


def ticks_during(app, seconds):
    """The number of ticks printed during the next `seconds` of real time."""
    before = len(app.ticks())
    time.sleep(seconds)
    return len(app.ticks()) - before


def main():
    with Desktop(sound=True) as d:
        Bell(d)
        bells = BellWatch(d)
        run = faked_day.Run(d, at(7, 0, 0))
        run.set_alarms(["7:10:00", "7:20:00", "7:30:00"])
        run.record()

        run.set_clock(at(7, 9, 58))
        check(wait_until(lambda: len(run.onsets()) >= 5, 20), "the first ring was not heard")
        heard_first = len(run.onsets())
        d.kill_pulseaudio()
        check(not bells.times(), "an X bell rang while the sound server answered")
        # Still ticking while the rest of the ring falls back.
        ticked = ticks_during(run.app, 10)
        check(ticked >= 9, "only %d ticks in the 10 s after the sound server died" % ticked)
        check(wait_until(lambda: len(bells.times()) + heard_first >= 97, 40),
              "%d X bells after %d beeps were heard" % (len(bells.times()), heard_first))
        check(bells.wait_quiet(2, 20), "the X bells never stopped")
        fallback = bells.times()
        check(len(fallback) + heard_first <= 100, "%d X bells after %d beeps" % (len(fallback), heard_first))
        gaps = [b - a for a, b in zip(fallback, fallback[1:])]
        check(min(gaps) >= 150, "the X bells were not paced (%d ms between two)" % min(gaps))

        d.restart_pulseaudio()
        run.record()
        run.check_ring_heard_whole(at(7, 19, 58), "the ring after the server came back", bells, len(fallback),
                                   "the X bell rang again after the server came back")

        run.set_clock(at(7, 29, 58))
        heard = len(run.onsets())
        check(wait_until(lambda: len(run.onsets()) >= heard + 5, 20), "the third ring was not heard")
        players = run.app.children("wekkary-bell")
        check(len(players) == 1, "%d sound players during the ring" % len(players))
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        check(wait_until(lambda: not os.path.exists("/proc/%d" % players[0]), 5),
              "the sound player outlived the program")
    print("ok: %d beeps heard, then %d X bells; the next ring heard whole" % (heard_first, len(fallback)))


if __name__ == "__main__":
    main()
