#!/usr/bin/python3
"""Writes docs/clock.png: the clock window with its frame, as the program shows
it under Xvfb and openbox (fixed start time, C locale).

    WEKKARY_BIN=build/release/wekkary /usr/bin/python3 tools/screenshot.py [OUT.png]
"""

import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desktop import Desktop, check, wait_until  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "clock.png")
    os.environ.setdefault("WEKKARY_BIN", os.path.join(ROOT, "build", "release", "wekkary"))
    with Desktop() as d:
        app = d.start(faketime="@2026-12-22 10:09:30",
                      env={"LC_ALL": "C.UTF-8", "TZ": "UTC", "WEKKARY_TEST_PRINT_TICKS": "1"})
        wid = d.wait_window("Dovrenix")
        check(wait_until(lambda: app.ticks(), 5), "the clock does not tick")
        time.sleep(0.3)  # just after a tick, well before the next
        d.screenshot(wid, out)
        app.signal(15)
        app.wait(10)
    print(out)


if __name__ == "__main__":
    main()
