"""The system refuses new memory at the alarm second (Xvfb + openbox +
PulseAudio null sink, the faked clock stepped to just before each alarm).
The running program's address-space limit is lowered (prlimit --as) to a
little above its size, so that no new thread's stack fits; the sound player
it starts inherits the limit, and there the sound server's client cannot map
the memory it needs (its shared-memory pool), so the player fails to open:

  - the ring is rung on the X bell instead, one hundred paced bells, and
    nothing is heard from the sound server;
  - the program goes on ticking every second;
  - once the limit is lifted, the next ring is heard through the sound server,
    without an X bell;
  - the program ends normally, with exit code 0.
The bell is the tests' short one (tests/e2e/short_bell.py).
"""

import datetime
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

import faked_day  # noqa: E402
from bell_watch import BellWatch  # noqa: E402
from desktop import Desktop, check, wait_until  # noqa: E402
from short_bell import Bell  # noqa: E402

DAY = datetime.date(2026, 12, 22)
# Above the program's size when the limit is set: room for small mappings, not
# for a thread's stack (8 MB).
ROOM = 2 * 1024 * 1024


def at(hour, minute, second):
    return datetime.datetime.combine(DAY, datetime.time(hour, minute, second))


def address_space(pid):
    """The process's virtual size in bytes."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("no VmSize for %d" % pid)


def set_limit(pid, soft):
    """Sets the soft address-space limit of a running process (root lifts it again)."""
    subprocess.run(["prlimit", "--pid", str(pid), "--as=%s:" % soft], check=True)


def threads(pid):
    return sorted(os.listdir("/proc/%d/task" % pid))


def main():
    with Desktop(sound=True) as d:
        Bell(d)
        bells = BellWatch(d)
        run = faked_day.Run(d, at(7, 0, 0))
        run.set_alarms(["7:10:00", "7:20:00"])
        run.record()
        pid = run.app.pid

        run.set_clock(at(7, 9, 57))
        run.wait_tick("07:09:58", 10)
        before = threads(pid)
        set_limit(pid, address_space(pid) + ROOM)
        run.wait_tick("07:10:00", 10)
        check(wait_until(lambda: len(bells.times()) >= faked_day.BEEPS_PER_RING or run.app.proc.poll() is not None,
                         60), "%d X bells in 60 s" % len(bells.times()))
        check(run.app.proc.poll() is None, "the program ended (exit code %r) when it was refused a thread:\n%s" %
              (run.app.proc.poll(), run.app.stderr()[-3000:]))
        check(bells.wait_quiet(2, 20), "the X bells never stopped")
        fallback = bells.times()
        check(len(fallback) == faked_day.BEEPS_PER_RING, "%d X bells, expected one ring" % len(fallback))
        gaps = [b - a for a, b in zip(fallback, fallback[1:])]
        check(min(gaps) >= 150, "the X bells were not paced (%d ms between two)" % min(gaps))
        check(not run.onsets(), "%d beeps heard while no thread could be started" % len(run.onsets()))
        ticked = len(run.app.ticks())
        time.sleep(3)
        check(len(run.app.ticks()) - ticked >= 2, "the clock stopped ticking after the refused ring")
        refused = threads(pid)

        set_limit(pid, "unlimited")
        run.check_ring_heard_whole(at(7, 19, 58), "the ring after the limit was lifted", bells, len(fallback),
                                   "the X bell rang again once threads could be started")

        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
    print("ok: threads %d before the refused ring, %d after it; %d X bells, then %d beeps heard" %
          (len(before), len(refused), len(fallback), faked_day.BEEPS_PER_RING))


if __name__ == "__main__":
    main()
