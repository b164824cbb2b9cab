"""Startup notification: started by a launcher that set DESKTOP_STARTUP_ID
(as for StartupNotify=true in the desktop entry), the program ends the
launcher's startup sequence when its clock window appears: one "remove"
message with that id is broadcast on the display, once the clock window is on
the screen. Without the
variable no startup message is sent."""

import os
import time

from desktop import Desktop, check, wait_until


class StartupWatch:
    def __init__(self, d):
        self.path = os.path.join(d.tmp, "startup.txt")
        with open(self.path, "wb") as out:
            d._spawn([os.environ["WEKKARY_STARTUP_WATCH"]], stdout=out)
        check(wait_until(lambda: "ready" in self._text(), 10), "the startup watcher did not start")

    def _text(self):
        with open(self.path) as f:
            return f.read()

    def messages(self):
        return [line[len("startup "):] for line in self._text().splitlines() if line.startswith("startup ")]


def main():
    startup_id = "wekkary-e2e-%d_TIME0" % os.getpid()
    # One desktop for both: a message the first program sent late would be
    # counted against the second, which expects none.
    with Desktop() as d:
        watch = StartupWatch(d)
        d.start(env={"DESKTOP_STARTUP_ID": startup_id})
        clock = d.wait_window("Dovrenix")
        check(wait_until(lambda: watch.messages(), 15), "no startup message after the clock window appeared")
        check(d.is_viewable(clock), "the startup sequence ended before the clock window is viewable")
        # The message goes out once, as the clock window is shown; a second
        # one would follow within the second watched here.
        time.sleep(1.0)
        check(watch.messages() == ["remove: ID=%s" % startup_id], "startup messages: %r" % watch.messages())
        d.stop_program()
        d.wait_empty("with a startup id")

        seen = len(watch.messages())
        env = {"DESKTOP_STARTUP_ID": ""}
        d.start(env=env)
        d.wait_window("Dovrenix")
        # Without an id nothing is sent; a message would go out as the window
        # is shown, within the second watched here.
        time.sleep(1.0)
        check(watch.messages()[seen:] == [], "startup messages without an id: %r" % watch.messages()[seen:])
    print("startup notification ok")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
