#!/usr/bin/env python3
"""What help costs the clock, measured on a headless desktop (Xvfb + openbox).

For each run: the time from starting the program to its clock window being
mapped, the resident memory 2 s after start, whether any help file or the Qt
SQL driver is open then (the engine loads nothing before its first request),
then F1 in the clock window: the time until the help window is mapped and the
resident memory of the program 2 s after it (the help viewer, a process of
its own, is shown beside it; what it has open counts with the program's).
Use a Release build; the help files and the viewer must lie beside the
binary.

Usage: help_lazy.py BINARY [runs]   (default 5)
"""
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))

from desktop import Desktop, resident_kib, wait_until  # noqa: E402


def help_resources(app):
    """Open files and mapped libraries that only help needs, in the program
    and its help viewer."""
    found = set()
    for pid in app.family():
        found |= set(help_resources_of(pid))
    return sorted(found)


def help_resources_of(pid):
    found = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if os.path.basename(target) in ("WEKKARY.HLP", "WEKKARY.GID"):
            found.add(os.path.basename(target))
    with open("/proc/%d/maps" % pid) as f:
        for line in f:
            if "libqsqlite" in line:
                found.add("libqsqlite.so")
    return sorted(found)


def one_run(binary):
    with Desktop() as d:
        started = time.monotonic()
        app = d.start(program=binary)
        found = wait_until(lambda: d.find_windows("Dovrenix"), 15, interval=0.002)
        if not found:
            raise RuntimeError("the clock window did not appear")
        start_ms = (time.monotonic() - started) * 1000
        time.sleep(2)
        rss_start = resident_kib(app.pid)
        before = help_resources(app)

        pressed = time.monotonic()
        d.key(found[0], "F1")
        if not wait_until(lambda: d.find_windows("The clock window - Help"), 15, interval=0.002):
            raise RuntimeError("F1 mapped no help window")
        help_ms = (time.monotonic() - pressed) * 1000
        time.sleep(2)
        rss_help = resident_kib(app.pid)
        rss_viewer = sum(resident_kib(pid) for pid in app.children())
        after = help_resources(app)
        d.key(found[0], "alt+F4")
        app.wait(10)
        return start_ms, rss_start, before, help_ms, rss_help, after, rss_viewer


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    results = [one_run(binary) for _ in range(runs)]
    for start_ms, rss_start, before, help_ms, rss_help, after, rss_viewer in results:
        print("start %6.0f ms  rss %6d kB  open at start: %-10s  F1 %5.0f ms  rss %6d kB (+%d), viewer %d kB  open: %s"
              % (start_ms, rss_start, ",".join(before) or "nothing", help_ms, rss_help, rss_help - rss_start,
                 rss_viewer, ",".join(after)))
    med = lambda i: statistics.median(r[i] for r in results)  # noqa: E731
    print("median: start-to-mapped %.0f ms, resident %d kB; F1-to-help-mapped %.0f ms; extra resident %d kB; "
          "viewer %d kB" % (med(0), med(1), med(3), statistics.median(r[4] - r[1] for r in results), med(6)))
    print("help files or SQL driver open before the first request in %d of %d runs"
          % (sum(1 for r in results if r[2]), runs))


if __name__ == "__main__":
    main()
