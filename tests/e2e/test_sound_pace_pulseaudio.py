"""The ring's pace on PulseAudio does not depend on who listens (Xvfb +
openbox + a PulseAudio null sink, the faked clock stepped to just before each
alarm), counted from the server's events:

  - nobody records the sink: the server reports each play's end about two
    seconds after the sound; the ring of the installed bell still lasts about
    25 s, its pace the bell's length (as the player reads it from the
    installed file) and the pause;
  - a client records the sink: the same pace (of the tests' short bell from
    here on), and one hundred separate beeps are heard;
  - the sink suspends when idle (module-suspend-on-idle) and is suspended
    when the ring begins: the same pace (the first plays of the ring; the
    program is ended while it rings, with exit code 0);
  - after a ring the program's own process maps neither libcanberra nor the
    sound server's client library (the sound player, a process of its own,
    has them), and the player has ended and been reaped once the connection
    is closed (2 s after the ring).
"""

import sound_pace
from desktop import Desktop, check, wait_until
from short_bell import Bell
from sound_pace import at

# The ring is over once the server has reported its last play's end (about
# 2 s late on a sink nobody records), the connection closes 2 s later.
PLAYER_GONE = 15


def check_sound_libraries_gone(app, name):
    check(wait_until(lambda: not app.children("wekkary-bell"), PLAYER_GONE),
          "%s: the sound player was left %d s after the ring: %r" % (name, PLAYER_GONE, app.children()))
    mapped = [path for path in app.mapped_files() if "libpulse" in path or "libcanberra" in path]
    check(not mapped, "%s: the program maps %s" % (name, mapped))


def main():
    with Desktop(sound=True) as d:
        bell = Bell(d, short=False)
        run = sound_pace.faked_day.Run(d, at(7, 0, 0))
        run.set_alarms(["7:10:00", "7:20:00", "7:30:00"])
        watch = d.watch_plays()
        rings = [sound_pace.ring(d, run, watch, at(7, 10, 0), "PulseAudio, nobody recording, installed bell", bell)]
        check_sound_libraries_gone(run.app, rings[0].name)
        bell.use_short()
        rings.append(sound_pace.ring(d, run, watch, at(7, 20, 0), "PulseAudio, a client recording", bell,
                                     recorded=True))
        d.pactl("load-module", "module-suspend-on-idle", "timeout=1")
        rings.append(sound_pace.ring(d, run, watch, at(7, 30, 0), "PulseAudio, nobody recording, suspended", bell,
                                     state="SUSPENDED", whole=False))
        run.app.signal(15)
        check(run.app.wait(15) == 0, "the program did not end with 0")
        for r in rings:
            r.check()
    print("ok")


if __name__ == "__main__":
    main()
