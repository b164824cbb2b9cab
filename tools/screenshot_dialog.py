#!/usr/bin/python3
"""Writes docs/dialog.png: the alarm settings dialog as the program shows it
under Xvfb and openbox after File > Set Alarms (Alt+F, S), with 7:30 typed
into the first field and the focus in the second.

    WEKKARY_BIN=build/release/wekkary /usr/bin/python3 tools/screenshot_dialog.py [OUT.png]
"""

import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desktop import Desktop  # noqa: E402

DIALOG = "Please Set Alarm Times...."


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "dialog.png")
    os.environ.setdefault("WEKKARY_BIN", os.path.join(ROOT, "build", "release", "wekkary"))
    with Desktop() as d:
        app = d.start(faketime="@2026-12-22 07:15:00", env={"LC_ALL": "C.UTF-8", "TZ": "UTC"})
        clock = d.wait_window("Dovrenix")
        d.key(clock, "alt+f", "s")
        dialog = d.wait_window(DIALOG)
        # OK has the focus at first: Cancel, Help, Clear All, then the first field.
        d.key(None, "Tab", "Tab", "Tab", "Tab")
        d.run_tool(["xdotool", "type", "--delay", "50", "7:30"])
        d.key(None, "Tab")
        time.sleep(0.5)
        d.screenshot(dialog, out)
        app.signal(15)
        app.wait(10)
    print(out)


if __name__ == "__main__":
    main()
