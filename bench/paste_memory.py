#!/usr/bin/python3
"""Memory of a very long paste into an alarm field: the clock under Xvfb and
openbox, File > Set Alarms, a text of 1,000,000 characters put on the
clipboard (xclip) and pasted into the first field with Ctrl+V, then the field
cleared (Ctrl+A, BackSpace) and the dialog closed (Esc). Prints the resident
memory (VmRSS) at each step and, after clearing, the bytes the allocator
holds in use (malloc_stats through gdb).

    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEKKARY_TESTS=OFF
    cmake --build build-rel --target wekkary
    /usr/bin/python3 bench/paste_memory.py build-rel
"""

import os
import re
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import alarm_entry  # noqa: E402
from desktop import Desktop  # noqa: E402

CHARACTERS = 1000000
SETTLE = 4  # seconds after each step


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        kb = next(int(line.split()[1]) for line in status if line.startswith("VmRSS"))
    return kb / 1024


def in_use_mb(app):
    subprocess.run(["gdb", "-p", str(app.pid), "-batch", "-ex", "call (void)malloc_stats()"],
                   capture_output=True, text=True)
    time.sleep(0.5)
    found = re.findall(r"in use bytes\s+=\s+(\d+)", app.stderr())
    return int(found[-1]) / 1e6 if found else float("nan")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-rel"
    os.environ["WEKKARY_BIN"] = os.path.abspath(os.path.join(build, "wekkary"))
    with Desktop() as d:
        text = os.path.join(d.tmp, "paste.txt")
        with open(text, "w") as f:
            f.write("7" * CHARACTERS)
        app = d.start()
        clock = d.wait_window("Dovrenix")
        time.sleep(SETTLE)
        steps = [("started", rss_mb(app.pid))]
        dialog = alarm_entry.open_dialog(d, clock)
        time.sleep(SETTLE)
        steps.append(("dialog open", rss_mb(app.pid)))
        d._spawn(["xclip", "-quiet", "-selection", "clipboard", text], stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL)
        time.sleep(1)
        alarm_entry.type_into_field(d, dialog, 0, "")
        d.key(None, "ctrl+v")
        time.sleep(SETTLE + 2)
        steps.append(("pasted", rss_mb(app.pid)))
        d.key(None, "ctrl+a", "BackSpace")
        time.sleep(SETTLE)
        steps.append(("cleared", rss_mb(app.pid)))
        in_use = in_use_mb(app)
        d.key(dialog, "Escape")
        time.sleep(SETTLE)
        steps.append(("dialog closed", rss_mb(app.pid)))
        app.signal(15)
        app.wait(10)
    for name, mb in steps:
        print("%-14s %6.1f MB resident" % (name, mb))
    print("%-14s %6.1f MB in use (malloc_stats, after clearing)" % ("allocator", in_use))


if __name__ == "__main__":
    main()
