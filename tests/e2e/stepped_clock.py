"""The program on a faked wall clock that a test sets and steps to exact
instants, with the beeps and the label's ticks mapped back to real time.

The timestamp file holds an offset from the real clock ("+12.5 x1"), not a
date: a date is read in the program's time zone, which is ambiguous in the
repeated autumn hour, while an offset gives the faked clock exactly and at
once, so that a step lands at a chosen fraction of a second. The rest (the
dialog by real keys, the recorder, the beeps' onsets) is the faked day's
(tools/faked_day.py).

A tick armed for the next faked second fires at the real instant it was armed
for, whatever the clock does meanwhile. Steps are therefore made half way
between two ticks, and a forward step is a whole number of seconds and a
fifth: the tick after it lands a fifth of a second into its second, so the
seconds stepped over are never shown, and the program has to catch them up.

The bell is the tests' short one (short_bell.py): a ring is over sooner.
"""

import datetime
import math
import os
import sys
import time
from zoneinfo import ZoneInfo

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

import faked_day  # noqa: E402
from desktop import check, fail, wait_until  # noqa: E402
from short_bell import Bell  # noqa: E402

# Beyond one second of real time, how late a tick may come on a loaded machine.
TICK_SLACK = 0.15
# The recorder's clock is known to within its latency.
RECORDER_SLACK = 0.25
# A ring's first beep: the sound is started by the tick, in the sound player.
FIRST_BEEP_WITHIN = 1.0
# The pause between two beeps is a tenth of a second; this much silence ends a ring.
RING_OVER = 2.0


def epoch(zone, *fields):
    """Seconds since the epoch of a local time; fold=1 picks the second of two
    equal autumn times."""
    fold = 0
    if len(fields) == 7:
        fields, fold = fields[:6], fields[6]
    return datetime.datetime(*fields, tzinfo=ZoneInfo(zone), fold=fold).timestamp()


class SteppedRun(faked_day.Run):
    def __init__(self, d, start, zone):
        """start: seconds since the epoch at which the faked clock begins."""
        self.d = d
        self.bell = Bell(d)
        self.zone = ZoneInfo(zone)
        self.segments = []  # (real time the offset was written, offset)
        offset = start - time.time()
        run_env = {"WEKKARY_TEST_PRINT_TICKS": "1", "LC_ALL": "C.UTF-8", "TZ": zone,
                   # libfaketime is preloaded ahead of a sanitizer build's runtime.
                   "ASAN_OPTIONS": (os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")}
        self.segments.append((time.time(), offset))  # in force before the program's first tick
        self.app = d.start(faketime=self._text(offset), env=run_env)
        self.clock = d.wait_window("Dovrenix", 60)
        self.anchors = []
        # Real (wall) time of a monotonic instant: the recorder's onsets are monotonic.
        self.wall_minus_monotonic = time.time() - time.monotonic()

    @staticmethod
    def _text(offset):
        # The speed is named every time: a rewrite keeps the last one.
        return "%+.6f x1" % offset

    def _write(self, offset):
        self.d.set_faketime(self._text(offset))
        now = time.time()
        self.segments.append((now, offset))
        return now

    # -- the faked clock --------------------------------------------------
    def faked(self, real=None):
        real = time.time() if real is None else real
        offset = self.segments[0][1]
        for began, value in self.segments:
            if began <= real:
                offset = value
        return real + offset

    def _wait_half_way(self):
        """Waits for the middle of a second of the faked clock: the program
        ticks at whole seconds, so a write there is never near a tick."""
        now = self.faked()
        self.wait_faked(math.floor(now) + (0.5 if now % 1 < 0.5 else 1.5))

    def set_to(self, faked):
        """Sets the faked clock to faked, half way between two ticks; returns
        the real time of the write."""
        self._wait_half_way()
        return self._write(faked - time.time())

    def wait_faked(self, faked, timeout=120):
        deadline = time.time() + timeout
        while self.faked() < faked:
            if time.time() > deadline:
                fail("the faked clock did not reach %s" % self.local_text(faked))
            time.sleep(min(max(faked - self.faked(), 0.001), 0.5))

    def step(self, seconds):
        """Moves the faked clock by seconds, half way between two ticks;
        returns the real time of the write."""
        self._wait_half_way()
        return self._write(self.segments[-1][1] + seconds)

    def local_text(self, faked):
        """The label's text for a faked instant (24-hour, C locale)."""
        return datetime.datetime.fromtimestamp(math.floor(faked), self.zone).strftime("%H:%M:%S")

    # -- ticks ------------------------------------------------------------
    def real_of_faked(self, faked):
        """The real time at which the faked clock read faked, from the offset
        in force then (ticks are never near a write, so this is unique)."""
        for i, (began, offset) in enumerate(self.segments):
            real = faked - offset
            end = self.segments[i + 1][0] if i + 1 < len(self.segments) else math.inf
            if began <= real < end:
                return real
        fail("the faked instant %.3f belongs to no stretch of the faked clock" % faked)

    def tick_instants(self):
        """(real time, faked time, label) of every tick so far."""
        return [(self.real_of_faked(t["ms"] / 1000.0), t["ms"] / 1000.0, t["text"]) for t in self.app.ticks()]

    def wait_label(self, text, timeout=5):
        """Waits for a new tick showing text; returns its real time."""
        since = len(self.app.ticks())
        found = wait_until(lambda: [t for t in self.tick_instants()[since:] if t[2] == text], timeout, 0.02)
        if not found:
            fail("the label never showed %s; last ticks %r" % (text, [t["text"] for t in self.app.ticks()[-4:]]))
        return found[0][0]

    def check_labels(self, since):
        """Every tick from real time since on: the label shows the local time
        of the moment it was written, and no tick is more than a second of
        real time after the one before."""
        ticks = [t for t in self.tick_instants() if t[0] >= since]
        check(len(ticks) >= 2, "too few ticks to check the label")
        for real, faked, text in ticks:
            # The text is made a moment before the time of writing is read.
            check(text in (self.local_text(faked), self.local_text(faked - 0.02)),
                  "at %s the label showed %s" % (self.local_text(faked), text))
        gaps = [(b[0] - a[0], a[2], b[2]) for a, b in zip(ticks, ticks[1:])]
        worst = max(gaps)
        check(worst[0] <= 1.0 + TICK_SLACK,
              "the label waited %.2f s of real time between %s and %s" % worst)
        return len(ticks), worst[0]

    def shown(self, text):
        return any(t["text"] == text for t in self.app.ticks())

    # -- beeps ------------------------------------------------------------
    def beep_times(self):
        """Real times of the beeps' onsets."""
        return [t + self.wall_minus_monotonic for t in self.onsets()]

    def wait_ring_over(self, timeout=60):
        check(faked_day.wait_for_silence(self.d, RING_OVER, timeout), "the beeps never stopped")

    def beeps_between(self, begin, end):
        """Onsets from a little before begin up to a little before end (real times)."""
        return [t for t in self.beep_times() if begin - RECORDER_SLACK <= t < end - RECORDER_SLACK]


def silent(run, name, begin, end):
    """Fails on a ring that made no sound, saying whether the clock went on."""
    ticking = [t[2] for t in run.tick_instants() if begin <= t[0] < end]
    fail("%s: no beep at all; the label went on ticking (%d ticks after the ring was due, last %s)" %
         (name, len(ticking), ticking[-1:] or "none"))


def ring_report(run, name, begin, end, rings):
    """Checks that rings full rings of beeps start at begin (the real time of
    the tick that rings) and end before end; 0 rings: no beep in between."""
    beeps = run.beeps_between(begin, end)
    expected = rings * faked_day.BEEPS_PER_RING
    if rings and not beeps:
        silent(run, name, begin, end)
    check(len(beeps) == expected, "%s: %d beeps, expected %d (%d rings)" % (name, len(beeps), expected, rings))
    note = ""
    if rings:
        late = beeps[0] - begin
        check(late <= FIRST_BEEP_WITHIN, "%s: the first beep came %.2f s after the tick" % (name, late))
        note = ", the first %.2f s after the tick" % late
    print("%-58s %3d beeps%s" % (name, len(beeps), note))


def ring_started(run, name, begin, listen=3.0):
    """Checks, after listening for listen seconds, that a ring started at begin
    and its beeps go on (not whether it is one ring or two: that takes the
    whole ring)."""
    wait_until(lambda: time.time() >= begin + listen, listen + 1)
    beeps = run.beeps_between(begin, begin + listen)
    least = int(listen / run.bell.pace() * 0.6)  # one beep a pace
    if not beeps:
        silent(run, name, begin, begin + listen)
    check(beeps[0] - begin <= FIRST_BEEP_WITHIN, "%s: the first beep came %.2f s after the tick" %
          (name, beeps[0] - begin))
    check(len(beeps) >= least, "%s: only %d beeps in %.0f s" % (name, len(beeps), listen))
    print("%-58s %3d beeps in the first %.0f s" % (name, len(beeps), listen))
