#!/usr/bin/python3
"""Where the clock's resident memory is, mapping by mapping, at each stage of
the use that bench/table.py measures: 5 s after exec, after a ring, after
Help > Contents is opened and closed, after the dialog is used again.

    /usr/bin/python3 bench/memory_map.py build-rel/wekkary [OTHER_BINARY ...] [--top 25]

For each binary (taken in turn, on one desktop with openbox and a PulseAudio
null sink) it prints the resident total (VmRSS) at each stage, then the
mappings whose resident size changed most from 5 s to the end, grouped by
file (anonymous memory split into heap, thread stacks and other anonymous
mappings), in KiB: Rss and Private_Dirty at each stage.
"""

import argparse
import os
import re
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import Desktop, wait_until  # noqa: E402
import table  # noqa: E402

STAGES = ["5 s", "ring", "help", "dialog"]
HEADER = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def mappings(pid):
    """{name: {"Rss": kib, "Private_Dirty": kib, "count": n}} from smaps."""
    if os.environ.get("SMAPS_DIR"):
        mappings.count = getattr(mappings, "count", 0) + 1
        with open("/proc/%d/smaps" % pid) as f, \
                open(os.path.join(os.environ["SMAPS_DIR"], "smaps-%d.txt" % mappings.count), "w") as out:
            out.write(f.read())
    result = {}
    current = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            m = HEADER.match(line)
            if m:
                name = m.group(1).strip() or "[anon]"
                current = result.setdefault(name, {"Rss": 0, "Private_Dirty": 0, "count": 0})
                current["count"] += 1
                continue
            key, _, value = line.partition(":")
            if current is not None and key in ("Rss", "Private_Dirty"):
                current[key] += int(value.split()[0])
    return result


def status(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile", "Threads"):
                fields[key] = int(value.split()[0])
    names = []
    for tid in sorted(os.listdir("/proc/%d/task" % pid)):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                names.append(f.read().strip())
        except FileNotFoundError:
            continue
    fields["names"] = ", ".join(sorted(names))
    return fields


def run(d, recorder, program):
    snaps = []
    started = time.monotonic()
    app = program.start(d)
    clock = d.wait_managed(program.title)
    time.sleep(max(0.0, 5 - (time.monotonic() - started)))
    snaps.append((status(app.pid), mappings(app.pid)))
    text, at = table.alarm_ahead(6)
    table.set_alarm(d, clock, text)
    recorder.onset_after(at * 1_000_000_000 - 50_000_000, timeout=at - time.time() + 3)
    wait_until(lambda: recorder.silent_since(3), 90, 0.5)
    time.sleep(1)
    snaps.append((status(app.pid), mappings(app.pid)))
    d.key(clock, "alt+h", "c")
    help_window = d.wait_window(table.HELP_TITLE, 15)
    time.sleep(1)
    d.key(help_window, "alt+F4")
    wait_until(lambda: not d.find_windows(table.HELP_TITLE), 10)
    time.sleep(1)
    snaps.append((status(app.pid), mappings(app.pid)))
    dialog = table.alarm_entry.open_dialog(d, clock)
    table.alarm_entry.type_into_field(d, dialog, 1, "23:59:59")
    table.alarm_entry.press_ok(d, dialog)
    time.sleep(2)
    snaps.append((status(app.pid), mappings(app.pid)))
    table.stop(app)
    return snaps


def report(name, snaps, top):
    print("== %s" % name)
    for stage, (st, _) in zip(STAGES, snaps):
        print("  %-7s VmRSS %6d  anon %6d  file %6d  threads %d (%s)"
              % (stage, st["VmRSS"], st["RssAnon"], st["RssFile"], st["Threads"], st["names"]))
    names = set()
    for _, maps in snaps:
        names |= set(maps)

    def rss(maps, n, key="Rss"):
        return maps.get(n, {}).get(key, 0)
    ranked = sorted(names, key=lambda n: -abs(rss(snaps[-1][1], n) - rss(snaps[0][1], n)) - 1e-6 * rss(snaps[0][1], n))
    print("  %-52s %s" % ("mapping (Rss / Private_Dirty KiB)", "  ".join("%13s" % s for s in STAGES)))
    for n in ranked[:top]:
        cells = ["%6d/%6d" % (rss(m, n), rss(m, n, "Private_Dirty")) for _, m in snaps]
        print("  %-52s %s" % (os.path.basename(n)[:52], "  ".join(cells)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--env", action="append", default=[], help="NAME=VALUE for the last binary only")
    args = parser.parse_args()
    env = {"LC_ALL": "C.UTF-8"}
    with Desktop(wm=True, sound=True) as d:
        recorder = table.Recorder(d)
        for i, binary in enumerate(args.binaries):
            run_env = dict(env)
            if i == len(args.binaries) - 1:
                run_env.update(kv.split("=", 1) for kv in args.env)
            program = table.Program(binary, [os.path.abspath(binary)], table.CLOCK_TITLE, run_env)
            report(binary, run(d, recorder, program), args.top)


if __name__ == "__main__":
    main()
