#!/usr/bin/python3
"""Start-up and idle benchmark of the clock against a minimal Qt 6 Widgets
clock (bench/minimal_clock.cpp), both under the same Xvfb without a window
manager:

- exec-to-mapped: from just before exec to the MapNotify of the window (xev on
  the root window), median of several launches;
- resident memory 5 s after start (VmRSS);
- idle CPU time and wakeups per second over 60 s (utime+stime, and voluntary
  plus involuntary context switches of all threads, from /proc);
- repaint delay: X damage events on the clock window (bench/damage_probe),
  their distance after the change of the wall-clock second, over runs started
  at several phases of the second; and whether every second was repainted
  exactly once.

    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEKKARY_BENCH=ON -DWEKKARY_TESTS=OFF
    cmake --build build-rel --target wekkary minimal_clock damage_probe
    /usr/bin/python3 bench/startup.py build-rel
"""

import json
import os
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desktop import Desktop, wait_until  # noqa: E402

LAUNCHES = 20
IDLE_SECONDS = 60
PHASE_RUN_SECONDS = 20
PHASES = [0.3, 0.7]  # start phases of the extra runs, in seconds past the second
TICK = os.sysconf("SC_CLK_TCK")
if os.environ.get("BENCH_QUICK"):  # a short trial of the script itself
    LAUNCHES, IDLE_SECONDS, PHASE_RUN_SECONDS = 3, 6, 4


class MapWatcher:
    """Times of MapNotify events of top-level windows (xev on the root window)."""

    def __init__(self, d):
        self.times = []
        self.proc = d._spawn(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.3)

    def _read(self):
        for line in self.proc.stdout:
            if line.startswith("MapNotify"):
                self.times.append(time.monotonic())


def thread_switches(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS"):
                return int(line.split()[1])
    return 0


def stop(app):
    app.signal(15)
    if app.wait(10) is None:
        app.signal(9)
        app.wait(5)


def launch_times(d, programs, env):
    """Exec-to-mapped times in ms of each (program, title), launched in turn so
    that neither gains from caches the other warmed."""
    watcher = MapWatcher(d)
    result = {program: [] for program, _ in programs}
    for _ in range(LAUNCHES):
        for program, title in programs:
            count = len(watcher.times)
            start = time.monotonic()
            app = d.start(program=program, env=env)
            if not wait_until(lambda: len(watcher.times) > count, 10, 0.001):
                raise RuntimeError("%s did not map a window" % title)
            result[program].append((watcher.times[count] - start) * 1000)
            d.wait_window(title)
            stop(app)
            time.sleep(0.2)
    return result


def damage_run(d, program, title, env, seconds, phase=None, idle=None):
    if phase is not None:
        now = time.time()
        time.sleep((phase - (now % 1.0)) % 1.0)
    app = d.start(program=program, env=env)
    started = time.monotonic()
    wid = d.wait_window(title)
    probe = d._spawn([os.path.join(BUILD, "bench", "damage_probe"), str(wid)], stdout=subprocess.PIPE, text=True)
    stamps = []

    def read():
        for line in probe.stdout:
            if line.strip().isdigit():
                stamps.append(int(line))
    threading.Thread(target=read, daemon=True).start()
    if idle is not None:
        time.sleep(max(0, 5 - (time.monotonic() - started)))
        idle["rss_kib"] = rss_kib(app.pid)
        cpu0, sw0, t0 = cpu_seconds(app.pid), thread_switches(app.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, sw1, t1 = cpu_seconds(app.pid), thread_switches(app.pid), time.monotonic()
        idle["cpu_ms_per_s"] = (cpu1 - cpu0) * 1000 / (t1 - t0)
        idle["wakeups_per_s"] = (sw1 - sw0) / (t1 - t0)
    else:
        time.sleep(seconds)
    stop(app)
    probe.terminate()
    probe.wait(5)
    # Leave out the first paints of the new window.
    return [s for s in stamps if s >= stamps[0] + 2_000_000] if stamps else []


def repaint_figures(stamps_per_run):
    delays, skipped, repeated = [], 0, 0
    for stamps in stamps_per_run:
        seconds = [s // 1_000_000 for s in stamps]
        delays += [(s % 1_000_000) / 1000 for s in stamps]
        for a, b in zip(seconds, seconds[1:]):
            skipped += max(0, b - a - 1)
            repeated += 1 if b == a else 0
    return {
        "repaints": len(delays),
        "delay_median_ms": round(statistics.median(delays), 2) if delays else None,
        "delay_max_ms": round(max(delays), 2) if delays else None,
        "seconds_skipped": skipped,
        "seconds_repeated": repeated,
    }


def measure(d, name, program, title, env, launches):
    figures = {"program": name, "exec_to_mapped_ms_median": round(statistics.median(launches), 1),
               "exec_to_mapped_ms_min": round(min(launches), 1)}
    idle = {}
    runs = [damage_run(d, program, title, env, IDLE_SECONDS, idle=idle)]
    for phase in PHASES:
        runs.append(damage_run(d, program, title, env, PHASE_RUN_SECONDS, phase=phase))
    figures.update({k: round(v, 2) for k, v in idle.items()})
    figures.update(repaint_figures(runs))
    return figures


def main():
    global BUILD
    BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-rel"))
    env = {"LC_ALL": "C.UTF-8"}
    ours = os.path.join(BUILD, "wekkary")
    theirs = os.path.join(BUILD, "bench", "minimal_clock")
    with Desktop(wm=False) as d:
        launches = launch_times(d, [(ours, "Dovrenix"), (theirs, "MinimalClock")], env)
        clock = measure(d, "wekkary", ours, "Dovrenix", env, launches[ours])
        minimal = measure(d, "minimal_clock", theirs, "MinimalClock", env, launches[theirs])
    ratios = {
        "start_up": round(clock["exec_to_mapped_ms_median"] / minimal["exec_to_mapped_ms_median"], 2),
        "rss": round(clock["rss_kib"] / minimal["rss_kib"], 2),
        "wakeups": round(clock["wakeups_per_s"] / minimal["wakeups_per_s"], 2) if minimal["wakeups_per_s"] else None,
    }
    print(json.dumps({"wekkary": clock, "minimal_clock": minimal, "ratios": ratios}, indent=2))


if __name__ == "__main__":
    main()
