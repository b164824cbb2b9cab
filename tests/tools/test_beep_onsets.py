#!/usr/bin/python3
"""The beep counter of the sound tests (tools/faked_day.py's read_onsets) on
made-up recordings: every beep counts once, wherever its silence falls
against the counter's steps, down to the shortest silence seen between two
bells (about 30 ms, when the pause between them is cut short); a ring of 99
never counts as 100; a dip inside a beep is no new beep.
  test_beep_onsets.py TOOLS_DIR
"""

import array
import os
import sys
import tempfile

sys.path.insert(0, sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "..", "tools"))

import faked_day  # noqa: E402

RATE = faked_day.RATE
LOUD = 8000


def frames(ms):
    return int(RATE * ms / 1000)


def tone(ms, level=LOUD):
    """A square wave of about 2 kHz, stereo."""
    out = []
    for n in range(frames(ms)):
        value = level if (n // 11) % 2 == 0 else -level
        out += [value, value]
    return out


def silence(ms):
    return [0] * (2 * frames(ms))


def recording(lead_ms, beeps, beep, gap_ms):
    """lead_ms of silence, then beeps of `beep` samples, gap_ms apart."""
    samples = silence(lead_ms)
    for _ in range(beeps):
        samples += beep + silence(gap_ms)
    return samples


def onsets(samples, half_frame=False):
    with tempfile.NamedTemporaryFile(suffix=".raw", delete=False) as f:
        f.write(array.array("h", samples).tobytes())
        if half_frame:
            f.write(b"\x10\x27")
        path = f.name
    try:
        return faked_day.read_onsets(path)[0]
    finally:
        os.unlink(path)


BELL = tone(110)
# The bell's tail below the counter's level, then next to no pause.
BELL_WITH_TAIL = tone(100) + tone(30, faked_day.LOUD - 30)
DIPPED = tone(50) + silence(6) + tone(50)

# (what, lead in ms, beeps, beep, silence between beeps in ms, beeps expected)
CASES = [("a ring, 32 ms of silence, lead %.1f ms" % (lead / 2.0), lead / 2.0, 100, BELL, 32, 100)
         for lead in range(0, 20)]
CASES += [
    ("a ring of 99, 32 ms of silence", 3.5, 99, BELL, 32, 99),
    ("a ring, a quiet tail and a 2 ms pause", 1, 100, BELL_WITH_TAIL, 2, 100),
    ("a ring at the real pace", 7, 100, BELL, 130, 100),
    ("beeps with a 6 ms dip", 5, 10, DIPPED, 40, 10),
]


def main():
    failures = []
    for what, lead, beeps, beep, gap, expected in CASES:
        found = onsets(recording(lead, beeps, beep, gap))
        if len(found) != expected:
            failures.append("%s: %d beeps counted, expected %d" % (what, len(found), expected))
            continue
        period = (len(beep) / 2.0 / RATE) + gap / 1000.0
        late = max(abs(t - (lead / 1000.0 + k * period)) for k, t in enumerate(found))
        if late > 0.0025:
            failures.append("%s: an onset %.1f ms from its beep's start" % (what, 1000 * late))
    # A frame the recorder has half written is left for the next read.
    found = onsets(recording(0, 3, BELL, 50), half_frame=True)
    if len(found) != 3:
        failures.append("a half-written frame at the end: %d beeps counted, expected 3" % len(found))
    for line in failures:
        print("FAIL " + line)
    print("%d cases, %d failed" % (len(CASES) + 1, len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
