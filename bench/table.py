#!/usr/bin/python3
"""The whole performance table of the clock, against a minimal Qt 6 clock
(bench/minimal_clock.cpp) and xclock (when installed), from one run.

    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEKKARY_BENCH=ON -DWEKKARY_TESTS=OFF
    cmake --build build-rel
    /usr/bin/python3 bench/table.py build-rel            # no session bus
    /usr/bin/python3 bench/table.py build-rel --bus      # session bus + accessibility bus

Options: --bus runs every program with a private session bus and the
accessibility bus launched on it (no screen reader); --quick is a short trial
of the script; --env NAME=VALUE (repeatable) sets a variable for the clock
only, to see what a toolkit setting changes; --compare BINARY adds another
build of the clock (say, of an earlier commit) to the rotation; --no-sound leaves out the rows
that need the alarm dialog and the sound server; --json prints the figures
as JSON after the table.

Rows, each measured on all programs in the same run, interleaved:
- exec-to-mapped: from just before exec to the window's MapNotify (xev on
  the root window), median of LAUNCHES launches taken in turn;
- idle rounds (ROUNDS per program, taken in turn, each started at another
  phase of the second): resident memory 5 s after exec, then over IDLE
  seconds the wake-ups per second of all threads (voluntary context switches
  from /proc/PID/task/*/status: preemption on a busy machine is left out;
  split by thread name), CPU
  time of the process and of the X server (/proc/.../schedstat, in ms per
  minute), and the X damage events on the clock window (bench/damage_probe):
  their delay after the change of the wall-clock second, the area each one
  damaged, and seconds skipped or repainted twice. Medians over the rounds; delays are over all repaints;
- after use (the clock, and the compared clock, on a desktop with openbox and
  a PulseAudio null sink): an alarm set in the dialog rings, Help > Contents is opened
  and closed, the dialog is used again; resident memory then, against 5 s;
- first sound: RINGS starts of the clock, each with an alarm a few seconds
  ahead typed into the dialog; the delay from the start of the alarm second
  to the arrival of the first loud recorded fragment, less the recorder's own
  latency (the same delay for a beep written at a known moment into a
  low-latency pacat stream on the same sink).

Without --bus every program gets a session bus address naming a socket that
does not exist, so none of them launches a bus of its own.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time
import warnings

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desktop import Desktop, resident_kib, wait_until  # noqa: E402
import alarm_entry  # noqa: E402

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop  # fast peak of a fragment

LAUNCHES = 20
ROUNDS = 3
IDLE = 30
RINGS = 20
RATE = 44100
THRESHOLD = 328  # -40 dBFS
CLOCK_TITLE = "Dovrenix"
HELP_TITLE = "Wekkary Help - Help"


def options():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-rel"))
    parser.add_argument("--bus", action="store_true")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--no-sound", action="store_true")
    parser.add_argument("--json", action="store_true")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--compare", metavar="BINARY", help="another build of the clock (e.g. an earlier commit), "
                        "measured in the same rotation; the first-sound row is for BUILD's clock only")
    return parser.parse_args()


# -- /proc ------------------------------------------------------------------
def threads(pid):
    """{tid: (name, voluntary context switches, run time in ns)} of a process."""
    result = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            with open(base + "comm") as f:
                name = "main" if tid == str(pid) else f.read().strip()
            switches = 0
            with open(base + "status") as f:
                for line in f:
                    # A thread that blocks and is woken again switches out
                    # voluntarily; being preempted on a busy machine is no wake-up.
                    if line.startswith("voluntary_ctxt_switches"):
                        switches += int(line.split()[1])
            with open(base + "schedstat") as f:
                runtime = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            continue
        result[tid] = (name, switches, runtime)
    return result


def runtime_ns(pid):
    return sum(t[2] for t in threads(pid).values())


def stop(app):
    app.signal(15)
    if app.wait(10) is None:
        app.signal(9)
        app.wait(5)


# -- programs ---------------------------------------------------------------
class Program:
    def __init__(self, name, argv, title, env):
        self.name, self.argv, self.title, self.env = name, argv, title, env

    def start(self, d):
        return d.start(program=self.argv[0], args=self.argv[1:], env=self.env)


def programs(build, extra_env, base_env, compare=None):
    clock_env = dict(base_env)
    clock_env.update(extra_env)
    result = [Program("wekkary", [os.path.join(build, "wekkary")], CLOCK_TITLE, clock_env)]
    if compare:
        result.append(Program("compared clock", [os.path.abspath(compare)], CLOCK_TITLE, clock_env))
    result.append(Program("minimal Qt clock", [os.path.join(build, "bench", "minimal_clock")], "MinimalClock",
                          base_env))
    if os.path.exists("/usr/bin/xclock"):
        result.append(Program("xclock", ["/usr/bin/xclock", "-digital", "-update", "1", "-title", "XClock"],
                              "XClock", base_env))
    return result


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


def launch_times(d, progs, launches):
    watcher = MapWatcher(d)
    result = {p.name: [] for p in progs}
    for _ in range(launches):
        for p in progs:
            count = len(watcher.times)
            start = time.monotonic()
            app = p.start(d)
            if not wait_until(lambda: len(watcher.times) > count, 10, 0.001):
                raise RuntimeError("%s did not map a window" % p.name)
            result[p.name].append((watcher.times[count] - start) * 1000)
            d.wait_window(p.title)
            stop(app)
            time.sleep(0.2)
    return result


def x_server_pid(d):
    return next(proc.pid for proc in d.procs if proc.args[0] == "Xvfb")


def idle_round(d, build, p, seconds, phase):
    time.sleep((phase - time.time() % 1.0) % 1.0)
    started = time.monotonic()
    app = p.start(d)
    wid = d.wait_window(p.title)
    probe = d._spawn([os.path.join(build, "bench", "damage_probe"), str(wid)], stdout=subprocess.PIPE, text=True)
    stamps, areas = [], []

    def read():
        for line in probe.stdout:
            fields = line.split()
            if len(fields) == 2 and fields[0].isdigit():
                stamps.append(int(fields[0]))
                areas.append(int(fields[1]))
    threading.Thread(target=read, daemon=True).start()
    time.sleep(max(0.0, 5 - (time.monotonic() - started)))
    result = {"rss_kib": resident_kib(app.pid)}
    xpid = x_server_pid(d)
    before, x0, t0 = threads(app.pid), runtime_ns(xpid), time.monotonic()
    first_stamp = len(stamps)
    time.sleep(seconds)
    after, x1, t1 = threads(app.pid), runtime_ns(xpid), time.monotonic()
    window, window_areas = stamps[first_stamp:], areas[first_stamp:]
    stop(app)
    probe.terminate()
    probe.wait(5)
    elapsed = t1 - t0
    per_thread = {}
    for tid, (name, switches, _) in after.items():
        earlier = before.get(tid, (name, 0, 0))[1]
        per_thread[name] = per_thread.get(name, 0) + (switches - earlier) / elapsed
    cpu = sum(t[2] for t in after.values()) - sum(t[2] for tid, t in before.items() if tid in after)
    result.update({
        "wakeups_per_s": sum(per_thread.values()),
        "threads": per_thread,
        "cpu_ms_per_min": cpu / 1e6 * 60 / elapsed,
        "x_cpu_ms_per_min": (x1 - x0) / 1e6 * 60 / elapsed,
        "stamps": window,
        "areas": window_areas,
    })
    return result


def repaint_figures(stamp_runs, area_runs):
    delays, skipped, repeated = [], 0, 0
    areas = [a for run in area_runs for a in run]
    for stamps in stamp_runs:
        seconds = [s // 1_000_000 for s in stamps]
        delays += [(s % 1_000_000) / 1000 for s in stamps]
        for a, b in zip(seconds, seconds[1:]):
            skipped += max(0, b - a - 1)
            repeated += 1 if b == a else 0
    return {"repaints": len(delays),
            "delay_median_ms": statistics.median(delays) if delays else None,
            "delay_max_ms": max(delays) if delays else None,
            "seconds_skipped": skipped, "seconds_repeated": repeated,
            "area_median_px": statistics.median(areas) if areas else None}


def idle_figures(d, build, progs, rounds, seconds):
    runs = {p.name: [] for p in progs}
    for i in range(rounds):
        for p in progs:
            runs[p.name].append(idle_round(d, build, p, seconds, (0.13 + 0.37 * i) % 1.0))
    result = {}
    for name, rs in runs.items():
        med = lambda key: statistics.median(r[key] for r in rs)  # noqa: E731
        names = sorted({n for r in rs for n in r["threads"]})
        result[name] = {
            "rss_kib": med("rss_kib"), "wakeups_per_s": med("wakeups_per_s"),
            "threads": {n: statistics.median(r["threads"].get(n, 0.0) for r in rs) for n in names},
            "cpu_ms_per_min": med("cpu_ms_per_min"), "x_cpu_ms_per_min": med("x_cpu_ms_per_min"),
        }
        result[name].update(repaint_figures([r["stamps"] for r in rs], [r["areas"] for r in rs]))
    return result


# -- sound ------------------------------------------------------------------
class Recorder:
    """parec on the null sink's monitor, 10 ms fragments; keeps the wall-clock
    arrival (ns) of each fragment holding a loud sample after quiet."""

    def __init__(self, d):
        self.proc = d._spawn(["parec", "--device=nullsink.monitor", "--raw", "--format=s16le",
                              "--rate=%d" % RATE, "--channels=2", "--latency-msec=10"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.onsets = []
        self.frames = 0
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        if not wait_until(lambda: self.frames > RATE // 10, 10):
            raise RuntimeError("parec records nothing")

    def _read(self):
        quiet = RATE
        pending = b""
        while True:
            chunk = self.proc.stdout.read(1764)
            if not chunk:
                return
            arrived = time.time_ns()
            data = pending + chunk
            usable = len(data) // 4 * 4
            pending = data[usable:]
            count = usable // 4
            with self.lock:
                self.frames += count
            if audioop.max(data[:usable], 2) < THRESHOLD:
                quiet += count
                continue
            if quiet >= RATE // 20:
                with self.lock:
                    self.onsets.append(arrived)
            quiet = 0

    def onset_after(self, ns, timeout=3):
        def find():
            with self.lock:
                return next((t for t in self.onsets if t >= ns), None)
        return wait_until(find, timeout, 0.005)

    def silent_since(self, seconds):
        with self.lock:
            last = self.onsets[-1] if self.onsets else 0
        return time.time_ns() - last > seconds * 1e9


def recorder_latency(d, recorder, count):
    """Delay from writing a beep into an open low-latency pacat stream to the
    recorder seeing it: the recording chain's own share of every figure."""
    player = subprocess.Popen(["pacat", "--playback", "--raw", "--format=s16le", "--rate=%d" % RATE,
                               "--channels=2", "--latency-msec=1", "--device=nullsink"],
                              stdin=subprocess.PIPE, env=d.env, bufsize=0)
    beep = (int(12000).to_bytes(2, "little", signed=True) * 2 + int(-12000).to_bytes(2, "little", signed=True) * 2)
    beep = beep * (RATE // 20 // 2)  # 50 ms square wave
    delays = []
    try:
        time.sleep(0.5)
        for _ in range(count):
            wait_until(lambda: recorder.silent_since(0.3), 5, 0.01)
            sent = time.time_ns()
            player.stdin.write(beep)
            heard = recorder.onset_after(sent)
            if heard:
                delays.append((heard - sent) / 1e6)
            time.sleep(0.2)
    finally:
        player.stdin.close()
        player.wait(5)
    return delays


def set_alarm(d, clock, text):
    dialog = alarm_entry.open_dialog(d, clock)
    alarm_entry.type_into_field(d, dialog, 0, text)
    if not alarm_entry.press_ok(d, dialog):
        raise RuntimeError("the alarm dialog did not take %r" % text)


def alarm_ahead(seconds):
    """An alarm text some seconds ahead and the epoch second it rings at."""
    at = int(time.time()) + seconds
    when = time.localtime(at)
    return "%d:%02d:%02d" % (when.tm_hour, when.tm_min, when.tm_sec), at


def first_sounds(d, recorder, p, rings):
    """Delays in ms from the start of the alarm second to the first loud
    fragment, one fresh start of the clock per ring."""
    delays = []
    for _ in range(rings):
        app = p.start(d)
        clock = d.wait_managed(p.title)
        text, at = alarm_ahead(6)
        set_alarm(d, clock, text)
        if time.time() > at - 0.5:
            stop(app)
            continue
        heard = recorder.onset_after(at * 1_000_000_000 - 50_000_000, timeout=at - time.time() + 3)
        if heard:
            delays.append((heard - at * 1_000_000_000) / 1e6)
        stop(app)
        wait_until(lambda: recorder.silent_since(0.5), 5, 0.05)
    return delays


def after_use(d, recorder, p):
    """Resident memory 5 s after start and after a ring, a help session and
    the dialog, with what the help session added on its own."""
    started = time.monotonic()
    app = p.start(d)
    clock = d.wait_managed(p.title)
    time.sleep(max(0.0, 5 - (time.monotonic() - started)))
    at_five = resident_kib(app.pid)
    text, at = alarm_ahead(6)
    set_alarm(d, clock, text)
    recorder.onset_after(at * 1_000_000_000 - 50_000_000, timeout=at - time.time() + 3)
    # The ring lasts 100 beeps; wait for its end.
    wait_until(lambda: recorder.silent_since(3), 90, 0.5)
    time.sleep(1)
    after_ring = resident_kib(app.pid)
    d.key(clock, "alt+h", "c")
    help_window = d.wait_window(HELP_TITLE, 15)
    time.sleep(1)
    d.key(help_window, "alt+F4")
    wait_until(lambda: not d.find_windows(HELP_TITLE), 10)
    time.sleep(1)
    after_help = resident_kib(app.pid)
    dialog = alarm_entry.open_dialog(d, clock)
    alarm_entry.type_into_field(d, dialog, 1, "23:59:59")
    alarm_entry.press_ok(d, dialog)
    time.sleep(2)
    after_all = resident_kib(app.pid)
    stop(app)
    return {"rss_5s_kib": at_five, "after_ring_kib": after_ring, "after_help_kib": after_help,
            "after_use_kib": after_all}


# -- output -----------------------------------------------------------------
def fmt(value, spec):
    return "-" if value is None else spec % value


def print_table(progs, launches, idle, use, sound, bus):
    names = [p.name for p in progs]
    base = "minimal Qt clock"
    rows = []

    def row(label, key, spec, source=None):
        source = source or idle
        rows.append([label] + [fmt(source.get(n, {}).get(key), spec) for n in names])

    rows.append(["exec to mapped window, ms (median)"] +
                [fmt(statistics.median(launches[n]), "%.1f") for n in names])
    row("screen update after the second, ms (median)", "delay_median_ms", "%.2f")
    row("screen update after the second, ms (max)", "delay_max_ms", "%.2f")
    rows.append(["seconds skipped / repeated"] +
                ["%d / %d" % (idle[n]["seconds_skipped"], idle[n]["seconds_repeated"]) for n in names])
    row("area repainted a second, pixels (median)", "area_median_px", "%d")
    row("wake-ups per second, all threads", "wakeups_per_s", "%.2f")
    rows.append(["  per thread"] + [", ".join("%s %.2f" % (t, v) for t, v in idle[n]["threads"].items() if v >= 0.01)
                                    for n in names])
    row("CPU, ms per minute", "cpu_ms_per_min", "%.1f")
    row("X server CPU, ms per minute", "x_cpu_ms_per_min", "%.1f")
    row("resident at 5 s, MB", "rss_kib", "%.1f")
    for r in rows[-1:]:
        r[1:] = [fmt(idle[n]["rss_kib"] / 1024, "%.1f") for n in names]
    if use:
        rows.append(["resident after ring / help / dialog, MB"] +
                    ["%.1f / %.1f / %.1f (5 s: %.1f)" % (use[n]["after_ring_kib"] / 1024, use[n]["after_help_kib"] / 1024,
                                                      use[n]["after_use_kib"] / 1024, use[n]["rss_5s_kib"] / 1024)
                     if n in use else "-" for n in names])
    if sound:
        heard, chain = sound["delays"], sound["recorder"]
        if heard and chain:
            corr = statistics.median(chain)
            rows.append(["first sound after the alarm second, ms",
                         "median %.1f, max %.1f (raw %.1f less recorder %.1f; %d of %d rings)"
                         % (statistics.median(heard) - corr, max(heard) - corr, statistics.median(heard), corr,
                            len(heard), sound["rings"])] + ["-"] * (len(names) - 1))
    widths = [max(len(r[i]) for r in rows + [[""] + names]) for i in range(len(names) + 1)]
    print("session bus + accessibility bus: %s" % ("yes" if bus else "no"))
    print("  ".join(h.ljust(w) for h, w in zip([""] + names, widths)))
    for r in rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)))
    if base in idle:
        ours, theirs = idle["wekkary"], idle[base]
        print("ratios to the minimal Qt clock: start %.2f, CPU %.2f, X server CPU %.2f, resident %.2f"
              % (statistics.median(launches["wekkary"]) / statistics.median(launches[base]),
                 ours["cpu_ms_per_min"] / theirs["cpu_ms_per_min"],
                 ours["x_cpu_ms_per_min"] / theirs["x_cpu_ms_per_min"], ours["rss_kib"] / theirs["rss_kib"]))


def main():
    args = options()
    global LAUNCHES, ROUNDS, IDLE, RINGS
    if args.quick:
        LAUNCHES, ROUNDS, IDLE, RINGS = 3, 1, 6, 2
    build = os.path.abspath(args.build)
    extra = dict(kv.split("=", 1) for kv in args.env)
    base_env = {"LC_ALL": "C.UTF-8"}
    with Desktop(wm=False, bus=args.bus) as d:
        if not args.bus:
            base_env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(d.tmp, "no-bus")
        progs = programs(build, extra, base_env, args.compare)
        launches = launch_times(d, progs, LAUNCHES)
        idle = idle_figures(d, build, progs, ROUNDS, IDLE)
    use, sound = None, None
    if not args.no_sound:
        with Desktop(wm=True, sound=True, bus=args.bus) as d:
            clocks = [p for p in programs(build, extra, base_env, args.compare) if p.title == CLOCK_TITLE]
            recorder = Recorder(d)
            chain = recorder_latency(d, recorder, RINGS)
            delays = first_sounds(d, recorder, clocks[0], RINGS)
            sound = {"delays": delays, "recorder": chain, "rings": RINGS}
            use = {p.name: after_use(d, recorder, p) for p in clocks}
    print_table(progs, launches, idle, use, sound, args.bus)
    if args.json:
        print(json.dumps({"launches": launches, "idle": idle, "use": use, "sound": sound}, indent=1))


if __name__ == "__main__":
    main()
