#!/usr/bin/env python3
"""Delay from an alert sound request to its first audible sample.

Starts a private PulseAudio server with a null sink, records the sink's monitor
with parec (10 ms fragments, each stamped on arrival with CLOCK_MONOTONIC), and
runs a probe that makes the sound service and requests a beep at once (the
first request of the process, so the lazy connection is included) and another
one a second later (connection kept). The delay runs from the request to the
arrival of the recorded fragment holding the first sample above -40 dBFS; it
includes the recording's own latency, so it is an upper bound. The sound is played by the
sound player of a built tree (build-rel/wekkary-bell unless named).
Usage: sound_latency.py [runs] [player]   (default 10 runs)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop  # fast peak of a fragment

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
RATE = 44100
THRESHOLD = 328  # -40 dBFS


def build_probe(workdir):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Core", "Qt6Widgets"],
                           check=True, capture_output=True, text=True).stdout.split()
    probe = os.path.join(workdir, "sound_latency_probe")
    subprocess.run(["g++", "-std=c++20", "-O2", "-fPIC", "-pthread",
                    "-I", SOURCE, "-I", os.path.join(SOURCE, "platform", "services"),
                    os.path.join(HERE, "sound_latency_probe.cpp"),
                    ] + [os.path.join(SOURCE, "platform", "services", name) for name in (
                        "CanberraSound.cpp", "CompanionFolders.cpp", "PacedBell.cpp")] + [
                    "-o", probe] + flags, check=True)
    return probe


class Recorder:
    """parec on the monitor; remembers when each sample arrived."""

    def __init__(self, env):
        self.proc = subprocess.Popen(
            ["parec", "--device=nullsink.monitor", "--raw", "--format=s16le", "--rate=%d" % RATE,
             "--channels=2", "--latency-msec=10"], stdout=subprocess.PIPE, env=env, bufsize=0)
        self.onsets = []  # monotonic ns of each first loud sample after quiet
        self.frames = 0
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        quiet = RATE
        pending = b""
        while True:
            chunk = self.proc.stdout.read(1764)
            if not chunk:
                return
            arrived = time.monotonic_ns()
            data = pending + chunk
            usable = len(data) // 4 * 4
            pending = data[usable:]
            count = usable // 4
            if audioop.max(data[:usable], 2) < THRESHOLD:
                quiet += count
                with self.lock:
                    self.frames += count
                continue
            for i in range(count):
                left = int.from_bytes(data[4 * i:4 * i + 2], "little", signed=True)
                right = int.from_bytes(data[4 * i + 2:4 * i + 4], "little", signed=True)
                if max(abs(left), abs(right)) < THRESHOLD:
                    quiet += 1
                    continue
                if quiet >= RATE // 20:
                    # The null sink renders ahead of the clock, so a sample's own
                    # place in the chunk says little: count the chunk's arrival.
                    with self.lock:
                        self.onsets.append(arrived)
                quiet = 0
            with self.lock:
                self.frames += count

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def wait_until(test, seconds):
    end = time.monotonic() + seconds
    while not test():
        if time.monotonic() > end:
            return False
        time.sleep(0.01)
    return True


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    player = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(SOURCE, "build-rel", "wekkary-bell"))
    if not os.access(player, os.X_OK):
        sys.exit("no sound player " + player)
    for tool in ("pulseaudio", "parec", "g++", "pkg-config"):
        if not shutil.which(tool):
            sys.exit("missing " + tool)
    workdir = tempfile.mkdtemp(prefix="wekkary-latency-")
    server = None
    recorder = None
    try:
        probe = build_probe(workdir)
        runtime = os.path.join(workdir, "runtime")
        home = os.path.join(workdir, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home,
                   PULSE_SERVER="unix:" + os.path.join(runtime, "pulse", "native"))
        server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
             "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=nullsink"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(os.path.join(runtime, "pulse", "native")), 10):
            sys.exit("pulseaudio did not start")
        recorder = Recorder(env)
        if not wait_until(lambda: recorder.frames > RATE // 10, 10):
            sys.exit("parec did not start")

        first, second, calls = [], [], []
        for _ in range(runs):
            out = subprocess.run([probe, os.path.dirname(player)], env=env, capture_output=True, text=True, timeout=20).stdout
            times = {}
            for line in out.splitlines():
                parts = line.split()
                if parts[0] == "fallback":
                    sys.exit("the fallback bell was used: libcanberra could not play")
                times[parts[0]] = int(parts[1])
                calls.append(int(parts[2]) / 1000.0)
            time.sleep(0.3)
            with recorder.lock:
                onsets = list(recorder.onsets)
            for name, into in (("first", first), ("second", second)):
                later = [t for t in onsets if t >= times[name]]
                if later:
                    into.append((later[0] - times[name]) / 1e6)

        def line(name, values, unit):
            if not values:
                return "%s: nothing heard" % name
            return "%s: min %.1f, median %.1f, max %.1f %s (%d runs)" % (
                name, min(values), statistics.median(values), max(values), unit, len(values))

        print(line("first ring after start, request to first audible sample", first, "ms"))
        print(line("later ring (connection kept), request to first audible sample", second, "ms"))
        print(line("one MessageBeep call", calls, "us"))
    finally:
        if recorder:
            recorder.stop()
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
