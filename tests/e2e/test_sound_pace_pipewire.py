"""The ring's pace on PipeWire (pipewire, wireplumber and pipewire-pulse, as
Debian 12's GNOME runs them) does not depend on who listens (Xvfb + openbox +
a null sink made through pipewire-pulse, the faked clock stepped to just before
each alarm), counted from the server's events:

  - a client records the sink: the ring's pace is the bell's length and the
    pause (the tests' short bell), and one hundred separate beeps are heard;
  - nobody records the sink, which WirePlumber has suspended for being idle:
    the same pace (the first plays of the ring; the program is ended while it
    rings, with exit code 0).
"""

import sound_pace
from desktop import Desktop, check
from short_bell import Bell
from sound_pace import at


def main():
    with Desktop(sound="pipewire") as d:
        bell = Bell(d)
        run = sound_pace.faked_day.Run(d, at(7, 0, 0))
        run.set_alarms(["7:10:00", "7:20:00"])
        watch = d.watch_plays()
        rings = [sound_pace.ring(d, run, watch, at(7, 10, 0), "PipeWire, a client recording", bell, recorded=True)]
        rings.append(sound_pace.ring(d, run, watch, at(7, 20, 0), "PipeWire, nobody recording, suspended", bell,
                                     state="SUSPENDED", whole=False))
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        for r in rings:
            r.check()
    print("ok")


if __name__ == "__main__":
    main()
