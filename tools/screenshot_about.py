#!/usr/bin/python3
"""Writes docs/about.png: the About box with its window frame, as the program
shows it under Xvfb and openbox after Help > About (Alt+H, A).

    WEKKARY_BIN=build/release/wekkary /usr/bin/python3 tools/screenshot_about.py

The picture is taken by the test harness (xwd, cut to the window's frame), so
no image program beyond the X tools is needed."""

import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desktop import Desktop, check, wait_until  # noqa: E402


def main():
    os.environ.setdefault("WEKKARY_BIN", os.path.join(ROOT, "build", "release", "wekkary"))
    target = os.path.join(ROOT, "docs", "about.png")
    with Desktop() as d:
        app = d.start()
        clock = d.wait_window("Dovrenix")
        d.key(clock, "alt+h", "a")
        box = d.wait_window("About")
        check(wait_until(lambda: d.active_window() == box, 5), "the About box did not become active")
        time.sleep(2.0)  # let the frame and the focus rectangle settle
        d.screenshot(box, target)  # frame included
        d.key(clock, "alt+F4")
        app.wait(10)
    print(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
