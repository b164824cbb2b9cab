"""The bells rung on a test display (the alert sound's fallback), counted by
the bell_watch helper through the X keyboard extension."""

import os
import time

from desktop import check, wait_until


class BellWatch:
    def __init__(self, d):
        self.path = os.path.join(d.tmp, "bells.txt")
        with open(self.path, "wb") as out:
            self.proc = d._spawn([os.environ["WEKKARY_BELL_WATCH"]], stdout=out)
        check(wait_until(lambda: "ready" in self._text(), 10), "the bell watcher did not start")

    def _text(self):
        with open(self.path) as f:
            return f.read()

    def times(self):
        """Wall-clock ms of every bell so far."""
        return [int(line.split()[1]) for line in self._text().splitlines() if line.startswith("bell ")]

    def wait_quiet(self, seconds, timeout):
        """Waits until no bell has rung for `seconds`: whether it came to that."""
        def quiet():
            times = self.times()
            return not times or time.time() * 1000 - times[-1] >= seconds * 1000
        return wait_until(quiet, timeout)
