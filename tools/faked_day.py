#!/usr/bin/env python3
"""A day of the alarm clock on a faked wall clock, counted by ear.

The real program runs under Xvfb with openbox, a PulseAudio null sink and
libfaketime. Five alarms are typed into the alarm dialog by real keys (00:00:00,
12:00:00, 23:59:59 and two at 06:30:00); then the faked clock runs a whole day
faster than real time. The sink's monitor is recorded and every beep's onset
found: each ring is one hundred beeps, so the beeps that start after an alarm's
second, up to the next alarm, count its rings. At the end the resident memory
and the open file descriptors are compared with their values after the first
simulated hour.

    WEKKARY_BIN=build/test/wekkary WEKKARY_BELL_WATCH=build/test/tests/e2e/bell_watch \
        tools/faked_day.py [--speed 60] [--hours 24]

A play that does not return, or whose sound does not end, within its time
leaves the rest of its ring to the X bell; the bells are counted too
(bell_watch) and added to the ring's beeps.

Run from the source tree (it uses tests/e2e/desktop.py). Exit code 0 when every
alarm rang exactly as often as expected and memory and descriptors held.
tests/e2e/test_faked_clock_short.py runs a few simulated minutes of the same.
"""

import argparse
import array
import datetime
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import alarm_entry  # noqa: E402
from bell_watch import BellWatch  # noqa: E402
from desktop import Desktop, check, fail, open_descriptors, wait_until  # noqa: E402

LOUD = 328            # -40 dBFS in 16-bit samples
FRAME = 4             # bytes of one stereo s16le frame
RATE = 44100
BEEPS_PER_RING = 100
STAMP = "%Y-%m-%d %H:%M:%S"


def stamp(when, speed=None):
    """A libfaketime timestamp; a rewrite keeps the last speed unless it
    names one, so every step names its speed, x1 included."""
    text = "@" + when.strftime(STAMP)
    return text + (" x%g" % speed if speed is not None else "")


# The recording is read in steps of 2 ms; a beep begins after 10 ms of
# silence. The bell's own quiet tail leaves about 30 ms between two beeps
# whose pause is cut short (a player that inherited a fast faked clock),
# which steps of 10 ms do not always see whole.
STEP = RATE // 500
QUIET_STEPS = 5


def read_onsets(path):
    """The seconds from the start of the recording at which a sound begins
    after at least 10 ms of silence, and the seconds of recording they were
    found in: the recorder writes on while a long recording is read."""
    with open(path, "rb") as f:
        data = f.read()
    data = data[:len(data) - len(data) % FRAME]  # a frame may be half written
    samples = array.array("h")
    samples.frombytes(data)
    window = STEP * 2  # stereo samples
    onsets, quiet = [], QUIET_STEPS
    for i in range(0, len(samples), window):
        chunk = samples[i:i + window]
        loud = bool(chunk) and max(max(chunk), -min(chunk)) >= LOUD
        if loud and quiet >= QUIET_STEPS:
            onsets.append(i / (2.0 * RATE))
        quiet = 0 if loud else quiet + 1
    return onsets, len(data) / float(FRAME * RATE)


def beep_onsets(path):
    return read_onsets(path)[0]


def recorded_seconds(path):
    try:
        return os.path.getsize(path) / float(FRAME * RATE)
    except OSError:
        return 0.0


def wait_for_silence(d, quiet_for, timeout):
    """Waits until the recording has had no beep for quiet_for seconds, counted
    from the call at the earliest: a ring that has begun but is not yet in the
    recording must not pass for silence after an earlier ring."""
    deadline = time.monotonic() + timeout
    waited_from = recorded_seconds(d.recording_path)
    while time.monotonic() < deadline:
        time.sleep(1.0)
        # The length of the part read, not of the file: reading a day's
        # recording takes seconds, in which the file grows.
        onsets, length = read_onsets(d.recording_path)
        if length - max(onsets[-1] if onsets else 0.0, waited_from) >= quiet_for:
            return True
    return False


def process_figures(pid):
    """(resident kB, open descriptors) of a process."""
    rss = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    return rss, len(open_descriptors(pid))


class Run:
    """The program on a faked clock, with the recording and the clock's
    real-time anchors, so that a recording offset maps to faked time."""

    def __init__(self, d, start, env=None):
        self.d = d
        run_env = {"WEKKARY_TEST_PRINT_TICKS": "1", "LC_ALL": "C.UTF-8", "TZ": "UTC",
                   # libfaketime is preloaded ahead of a sanitizer build's runtime.
                   "ASAN_OPTIONS": (os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")}
        run_env.update(env or {})
        self.app = d.start(faketime=stamp(start), env=run_env)
        self.clock = d.wait_window("Dovrenix", 60)
        self.anchors = []  # (monotonic when set, faked datetime then, speed)

    def set_alarms(self, texts):
        dialog = alarm_entry.open_dialog(self.d, self.clock)
        for index, text in enumerate(texts):
            alarm_entry.type_into_field(self.d, dialog, index, text)
        check(alarm_entry.press_ok(self.d, dialog), "the dialog did not take the alarms %r" % texts)

    def record(self):
        self.d.start_recording()
        check(wait_until(lambda: recorded_seconds(self.d.recording_path) > 0.2, 10), "the recorder does not record")
        # The recording's first byte is about this far behind the moment it began.
        self.recording_began = time.monotonic() - recorded_seconds(self.d.recording_path)

    def set_clock(self, when, speed=1):
        self.d.set_faketime(stamp(when, speed))
        self.anchors.append((time.monotonic(), when, speed))

    def check_ring_heard_whole(self, when, what, bells, bells_before, bell_message):
        """Sets the clock to `when`, just before an alarm, with nothing heard
        yet on this recording: the ring is heard whole, then silence, and the
        X bell rings no more than its `bells_before` times."""
        self.set_clock(when)
        check(wait_until(lambda: len(self.onsets()) >= BEEPS_PER_RING, 60),
              "%s: %d beeps heard" % (what, len(self.onsets())))
        check(wait_for_silence(self.d, 3, 30), "the beeps never stopped")
        check(len(self.onsets()) == BEEPS_PER_RING, "%d beeps in the second ring" % len(self.onsets()))
        check(len(bells.times()) == bells_before, bell_message)

    def faked_at(self, monotonic):
        """The faked time at a monotonic instant, from the latest anchor before it."""
        base = None
        for anchor in self.anchors:
            if anchor[0] <= monotonic:
                base = anchor
        if base is None:
            return None
        began, when, speed = base
        return when + datetime.timedelta(seconds=(monotonic - began) * speed)

    def monotonic_of(self, faked):
        """The first monotonic instant at which the faked clock showed faked."""
        for i, (began, when, speed) in enumerate(self.anchors):
            if when > faked:
                continue
            instant = began + (faked - when).total_seconds() / speed
            if i + 1 == len(self.anchors) or instant < self.anchors[i + 1][0]:
                return instant
        return None

    def faked_now(self):
        return self.faked_at(time.monotonic())

    def wait_faked(self, when, timeout):
        """Sleeps until the faked clock reaches when."""
        deadline = time.monotonic() + timeout
        while self.faked_now() < when:
            if time.monotonic() > deadline:
                fail("the faked clock did not reach %s" % when)
            left = (when - self.faked_now()).total_seconds() / self.anchors[-1][2]
            time.sleep(min(max(left, 0.001), 1.0))

    def wait_tick(self, text, timeout):
        """Waits for a new tick whose label shows text."""
        since = len(self.app.ticks())
        found = wait_until(lambda: any(t["text"] == text for t in self.app.ticks()[since:]), timeout)
        if not found:
            fail("the label never showed %s; last ticks %r" % (text, [t["text"] for t in self.app.ticks()[-3:]]))

    def onsets(self):
        """Monotonic instants of the beeps' onsets."""
        return [self.recording_began + t for t in beep_onsets(self.d.recording_path)]


# The recording's start is known to within the recorder's latency, and a
# ring's first beep begins at its tick: each instant is widened by this much.
RECORDING_MARGIN = 0.25


def whole_rings(rings, heard, bells):
    """Whether heard beeps and X bells make up exactly that many rings. Once
    the X bell takes over, the beep at the switch may count once too few (a
    play cut off) or once too many (a play whose end never came, heard and
    then rung again on the X bell)."""
    expected = rings * BEEPS_PER_RING
    slack = 1 if bells else 0
    return expected - slack <= heard + bells <= expected + slack


def count_beeps(onsets, instants):
    """Beeps that start at or after each instant, up to the next one (all
    monotonic; None for an instant that never came)."""
    counts = []
    for i, begin in enumerate(instants):
        later = [t - RECORDING_MARGIN for t in instants[i + 1:] if t is not None]
        end = later[0] if later else None
        if begin is None:
            counts.append(0)
            continue
        begin -= RECORDING_MARGIN
        counts.append(sum(1 for t in onsets if t >= begin and (end is None or t < end)))
    return counts


def dump_threads(app):
    """With WEKKARY_DAY_DUMP naming a file: every thread's stack at the end, by
    gdb, and the program's stderr beside it."""
    path = os.environ.get("WEKKARY_DAY_DUMP")
    if not path:
        return
    with open(path, "w") as out:
        subprocess.run(["gdb", "-p", str(app.pid), "-batch", "-ex", "thread apply all bt"], stdout=out,
                       stderr=subprocess.STDOUT, timeout=120)
    with open(path + ".stderr", "w") as out:
        out.write(app.stderr())


def day(speed, hours):
    eve = datetime.datetime(2026, 12, 21, 23, 59, 55)
    first = datetime.datetime(2026, 12, 22, 0, 0, 2)
    end = first + datetime.timedelta(hours=hours)
    check(os.environ.get("WEKKARY_BELL_WATCH"), "WEKKARY_BELL_WATCH must name the bell_watch helper")
    with Desktop(sound=True) as d:
        bells = BellWatch(d)
        run = Run(d, datetime.datetime(2026, 12, 21, 20, 0, 0))
        run.set_alarms(["0:00:00", "12:00:00", "23:59:59", "6:30:00", "6:30:00"])
        run.record()
        # The turn of the day at normal speed, then the day fast.
        run.set_clock(eve)
        run.wait_tick("00:00:01", 30)
        run.set_clock(first, speed)
        run.wait_faked(first + datetime.timedelta(hours=min(1.0, hours)), 3600 / speed + 60)
        hour_one = process_figures(run.app.pid)
        fds_hour_one = open_descriptors(run.app.pid)
        print("after the first hour: %d kB resident, %d descriptors" % hour_one)
        last_eve = datetime.datetime(2026, 12, 22, 23, 59, 50)
        if end > last_eve:
            # The last second of the day at normal speed, then back to noon
            # before the next day's midnight alarm.
            run.wait_faked(last_eve - datetime.timedelta(seconds=30), hours * 3600 / speed + 120)
            run.set_clock(last_eve)
            run.wait_tick("23:59:59", 30)
            time.sleep(0.3)
            run.set_clock(datetime.datetime(2026, 12, 22, 12, 30, 0))
        else:
            run.wait_faked(end, hours * 3600 / speed + 120)
            run.set_clock(end)
        check(wait_for_silence(d, 5, 600), "the beeps never stopped")
        check(wait_until(lambda: not bells.times() or time.time() * 1000 - bells.times()[-1] >= 5000, 600),
              "the X bells never stopped")
        dump_threads(run.app)
        at_end = process_figures(run.app.pid)
        fds_at_end = open_descriptors(run.app.pid)
        for fd in sorted(set(fds_hour_one) | set(fds_at_end)):
            if fds_hour_one.get(fd) != fds_at_end.get(fd):
                print("descriptor %d: %s -> %s" % (fd, fds_hour_one.get(fd, "-"), fds_at_end.get(fd, "-")))
        print("at the end:          %d kB resident, %d descriptors" % at_end)
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        d.stop_recording()

        alarms = [(datetime.datetime(2026, 12, 21, 23, 59, 59), 1, "23:59:59 the evening before"),
                  (datetime.datetime(2026, 12, 22, 0, 0, 0), 1, "00:00:00"),
                  (datetime.datetime(2026, 12, 22, 6, 30, 0), 2, "06:30:00 twice"),
                  (datetime.datetime(2026, 12, 22, 12, 0, 0), 1, "12:00:00"),
                  (datetime.datetime(2026, 12, 22, 23, 59, 59), 1, "23:59:59")]
        alarms = [a for a in alarms if a[0] < end or a[0] == datetime.datetime(2026, 12, 22, 23, 59, 59) and
                  end > last_eve]
        onsets = run.onsets()
        # Two alarms one second apart ring as one run of beeps: count them together.
        merged = [(alarms[0][0], alarms[0][1] + alarms[1][1], "23:59:59 and 00:00:00")] + alarms[2:]
        instants = [run.monotonic_of(a[0]) for a in merged]
        counts = count_beeps(onsets, instants)
        # The bells' wall-clock ms on the recording's monotonic clock.
        wall_minus_monotonic = time.time() - time.monotonic()
        rung = count_beeps([ms / 1000.0 - wall_minus_monotonic for ms in bells.times()], instants)
        ok = True
        for (when, rings, name), beeps, bell in zip(merged, counts, rung):
            good = whole_rings(rings, beeps, bell)
            ok = ok and good
            print("%-24s %4d beeps + %3d X bells, expected %4d %s" % (name, beeps, bell, rings * BEEPS_PER_RING,
                                                                    "" if good else "<-"))
        ticks = run.app.ticks()
        shown = {t["text"] for t in ticks}
        missing = sum(1 for k in range(int(min(hours, 23.9) * 3600))
                      if (first + datetime.timedelta(seconds=speed / 4 + k)).strftime("%H:%M:%S") not in shown)
        print("ticks: %d, beeps: %d, speed x%g, faked seconds never shown: %d" % (len(ticks), len(onsets), speed,
                                                                               missing))
        rss_growth = at_end[0] - hour_one[0]
        print("resident memory grew by %d kB, descriptors by %d" % (rss_growth, at_end[1] - hour_one[1]))
        ok = ok and rss_growth <= 1024 and at_end[1] <= hour_one[1]
        return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--speed", type=float, default=60)
    parser.add_argument("--hours", type=float, default=24)
    args = parser.parse_args()
    ok = day(args.speed, args.hours)
    print("PASS" if ok else "FAIL")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
