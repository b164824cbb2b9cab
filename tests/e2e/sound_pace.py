"""The pace of a ring on a sound server in a given state, counted from the
server's own events: every play is a new sink input (`pactl subscribe`), so
the plays are counted whether or not anything records the sink.

A ring is one hundred plays of the bell, each the bell's length and a pause
of 0.1 s apart (about 0.24 s with the installed bell, 0.16 s with the tests'
short one), whoever listens. A short ring is the first plays of one, for the
pace alone; the program is ended after them.
"""

import datetime
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ.get("WEKKARY_SOURCE_DIR", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..")), "tools"))

import faked_day  # noqa: E402
from desktop import check, wait_until  # noqa: E402

DAY = datetime.date(2026, 12, 22)
PLAYS = faked_day.BEEPS_PER_RING
# A ring is over after this long without a new play.
QUIET = 3.0
# How long a ring of n plays may last: about n - 1 times the pace. At least
# this share of it (a player that did not wait for the sound's end would take
# the pause's share alone) and at most this much longer a play (the play's own
# call on a loaded machine), never the seconds a play it took when the pace
# followed the server's late reports of a play's end.
SHORTEST_SHARE, LONGEST_EXTRA = 0.84, 0.11
# Two plays start at least the pace apart, less this much (the server's and
# pactl's own delays in reporting them).
JITTER = 0.06
# The plays of a short ring.
SHORT_RING = 30
# How long to listen before giving up on a ring.
LISTEN = float(os.environ.get("WEKKARY_PACE_LISTEN", "120"))


def at(hour, minute, second):
    return datetime.datetime.combine(DAY, datetime.time(hour, minute, second))


class Ring:
    """One ring's figures: the times of its plays, and of its beeps' onsets
    when the sink was recorded."""

    def __init__(self, name, plays, pace, onsets=None, state=None, open_for=None, whole=True):
        self.name = name
        self.plays = plays
        self.pace = pace
        self.whole = whole
        self.open_for = sorted(open_for or [])
        self.onsets = onsets
        self.state = state

    def length(self):
        return self.plays[-1] - self.plays[0] if len(self.plays) > 1 else 0.0

    def in_40_s(self):
        return len([t for t in self.plays if t - self.plays[0] <= 40.0]) if self.plays else 0

    def closest(self, times):
        gaps = [b - a for a, b in zip(times, times[1:])]
        return min(gaps) if gaps else None

    def report(self):
        line = "%-46s sink %-9s %3d plays, %3d in 40 s, ring %5.1f s" % (
            self.name, self.state or "?", len(self.plays), self.in_40_s(), self.length())
        if len(self.plays) > 1:
            line += ", plays at least %.0f ms apart" % (1000 * self.closest(self.plays))
        if self.open_for:
            line += ", each open for %.2f s (median)" % self.open_for[len(self.open_for) // 2]
        if self.onsets is not None:
            line += ", %d beeps heard" % len(self.onsets)
            if len(self.onsets) > 1:
                line += " at least %.0f ms apart" % (1000 * self.closest(self.onsets))
        print(line, flush=True)

    def check(self):
        if self.whole:
            check(len(self.plays) == PLAYS, "%s: %d plays, expected %d" % (self.name, len(self.plays), PLAYS))
        else:
            check(SHORT_RING <= len(self.plays) <= PLAYS, "%s: %d plays, expected %d to %d" % (
                self.name, len(self.plays), SHORT_RING, PLAYS))
        gaps = len(self.plays) - 1
        shortest, longest = gaps * self.pace * SHORTEST_SHARE, gaps * (self.pace + LONGEST_EXTRA)
        check(shortest <= self.length() <= longest, "%s: the ring lasted %.1f s, expected %.1f to %.1f s" % (
            self.name, self.length(), shortest, longest))
        closest = self.pace - JITTER
        check(self.closest(self.plays) >= closest, "%s: two plays %.0f ms apart, expected at least %.0f ms" % (
            self.name, 1000 * self.closest(self.plays), 1000 * closest))
        if self.onsets is not None:
            check(len(self.onsets) == len(self.plays), "%s: %d beeps heard, expected %d" % (
                self.name, len(self.onsets), len(self.plays)))
            check(self.closest(self.onsets) >= closest, "%s: two beeps heard %.0f ms apart, expected at least %.0f ms"
                  % (self.name, 1000 * self.closest(self.onsets), 1000 * closest))


def ring(d, run, watch, alarm, name, bell, recorded=False, state=None, whole=True):
    """Steps the faked clock to two seconds before alarm and collects the
    ring's plays until none came for QUIET seconds, or, for a short ring (not
    whole; never recorded), the first SHORT_RING plays; state, if given, is
    the sink's state the ring must begin from."""
    before = len(watch.times())
    if recorded:
        run.record()
    sink = d.sink_state()
    if state:
        check(wait_until(lambda: d.sink_state() == state, 15), "%s: the sink is %s, not %s" % (
            name, d.sink_state(), state))
        sink = state
    run.set_clock(alarm - datetime.timedelta(seconds=2))
    began = time.monotonic()

    def over():
        plays = watch.times()[before:]
        if not whole:
            return len(plays) >= SHORT_RING
        last = plays[-1] if plays else began
        return time.monotonic() - last >= QUIET and (plays or time.monotonic() - began > 10)

    wait_until(over, LISTEN, 0.2)
    plays = watch.times()[before:]
    onsets = None
    if recorded:
        # The recorder writes in blocks: the recording catches up with now.
        now = time.monotonic()
        check(wait_until(lambda: run.recording_began + faked_day.recorded_seconds(d.recording_path) >= now, 10),
              "%s: the recording did not catch up" % name)
        onsets = [t for t in run.onsets() if t >= began]
        d.stop_recording()
    result = Ring(name, plays, bell.pace(), onsets, sink, watch.open_for(began), whole)
    result.report()
    return result
