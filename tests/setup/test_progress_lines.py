#!/usr/bin/python3
"""The set-up's progress lines arrive while the work goes on: setup.sh's
build_with_progress and apt_install_quietly run against stand-ins for cmake
and apt-get that write one line of output, then wait for a go-ahead before the
next. The test gives the go-ahead only once the progress line for the last
output has arrived, so a filter that holds lines back until its input ends
(as mawk does with a pipe) never gets the next line: the wait's limit is only
a guard against that deadlock, never a measure of speed. Also: the 100 % lines
after apt has succeeded (and none after it failed), compiler messages passed on
as they come, and the exit status kept.
  test_progress_lines.py SETUP_SH
"""

import os
import select
import subprocess
import sys
import tempfile

# How long a line may take to come through before the test calls it held back.
GUARD_S = 60

# The stand-in: writes each line given in the file $FAKE_LINES to the file
# descriptor $FAKE_FD, waiting for a line on the FIFO $FAKE_GO after each one,
# then exits with $FAKE_STATUS.
FAKE = r"""#!/bin/bash
exec 4<"$FAKE_GO"
while IFS= read -r line; do
  printf '%s\n' "$line" >&"$FAKE_FD"
  IFS= read -r _ <&4 || exit 99
done <"$FAKE_LINES"
exit "$FAKE_STATUS"
"""


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Reader:
    """Lines of a process's output, read as they arrive."""

    def __init__(self, proc):
        self.proc = proc
        self.buffer = b""
        self.seen = []

    def next_line(self, waiting_for):
        while b"\n" not in self.buffer:
            ready, _, _ = select.select([self.proc.stdout], [], [], GUARD_S)
            if not ready:
                fail("no line within %d s while waiting for %r; the stand-in is still waiting for its "
                     "go-ahead, so the filter is holding lines back. Lines so far: %s"
                     % (GUARD_S, waiting_for, self.seen))
            chunk = os.read(self.proc.stdout.fileno(), 4096)
            if not chunk:
                fail("the output ended while waiting for %r. Lines so far: %s" % (waiting_for, self.seen))
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        text = line.decode()
        self.seen.append(text)
        return text

    def expect(self, expected):
        line = self.next_line(expected)
        if line != expected:
            fail("expected %r, got %r. Lines so far: %s" % (expected, line, self.seen))

    def rest(self):
        out, _ = self.proc.communicate(timeout=GUARD_S)
        self.buffer += out
        return [line.decode() for line in self.buffer.split(b"\n") if line]


def run_steps(setup_sh, tmp, script, steps, status, fd):
    """Runs `script` (bash, after sourcing setup.sh) with the stand-in writing
    the producer lines of `steps` to `fd`; each step is (line, [expected
    output lines]), and the next line is written only after they arrived.
    Returns the remaining output lines."""
    fifo = os.path.join(tmp, "go")
    if os.path.exists(fifo):
        os.unlink(fifo)
    os.mkfifo(fifo)
    lines = os.path.join(tmp, "lines")
    with open(lines, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line, _ in steps))
    env = dict(os.environ, FAKE_GO=fifo, FAKE_LINES=lines, FAKE_STATUS=str(status), FAKE_FD=str(fd),
               PATH=os.path.join(tmp, "bin") + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C")
    proc = subprocess.Popen(["bash", "-c", 'source "$1" && ' + script, "progress-test", setup_sh], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    try:
        # Read and write: opening never waits for the stand-in to start.
        go = os.open(fifo, os.O_RDWR)
        reader = Reader(proc)
        for line, expected in steps:
            for text in expected:
                reader.expect(text)
            os.write(go, b"\n")
        os.close(go)
        return reader.rest()
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def check_build(setup_sh, tmp):
    total = 20
    steps = []
    for n in range(1, total + 1):
        shown = "[setup]   build/fake: %d %% (%d of %d steps)" % (n * 10 // total * 10, n, total)
        # A new tenth every second step; the steps between show nothing.
        steps.append(("[%d/%d] Building CXX object f%d.o" % (n, total, n), [shown] if n % 2 == 0 or n == 1 else []))
        if n == 5:
            steps.append(("f5.cpp:1:1: warning: a compiler message", ["f5.cpp:1:1: warning: a compiler message"]))
    rest = run_steps(setup_sh, tmp, 's=0; build_with_progress build/fake || s=$?; echo "status $s"', steps, 0, 1)
    if rest != ["status 0"]:
        fail("after the build: %s" % rest)
    rest = run_steps(setup_sh, tmp, 's=0; build_with_progress build/fake || s=$?; echo "status $s"',
                     [("[1/4] Building CXX object a.o", ["[setup]   build/fake: 20 % (1 of 4 steps)"]),
                      ("a.cpp:2:3: error: a compiler error", ["a.cpp:2:3: error: a compiler error"])], 1, 1)
    if rest != ["status 1"]:
        fail("a failed build: %s" % rest)
    print("build progress: every tenth shown before the next step was made; a failure's status kept")


def check_apt(setup_sh, tmp):
    script = 's=0; apt_install_quietly "$FAKE_LOG" fake-apt-get install || s=$?; echo "status $s"'
    os.environ["FAKE_LOG"] = os.path.join(tmp, "apt.log")
    steps = [
        ("dlstatus:1:0:Retrieving file 1 of 8", ["[setup]   downloading: 0 %"]),
        ("dlstatus:2:12.5:Retrieving file 2 of 8", []),
        ("dlstatus:3:26.4:Retrieving file 3 of 8", ["[setup]   downloading: 25 %"]),
        ("dlstatus:7:80.1:Retrieving file 7 of 8", ["[setup]   downloading: 75 %"]),
        ("pmstatus:dpkg-exec:0:Running dpkg", ["[setup]   downloading: 100 %", "[setup]   installing: 0 %"]),
        ("pmstatus:libfoo:51.3:Installing libfoo", ["[setup]   installing: 50 %"]),
        ("pmstatus:libfoo:98.9:Running hooks", ["[setup]   installing: 75 %"]),
    ]
    rest = run_steps(setup_sh, tmp, script, steps, 0, 3)
    if rest != ["[setup]   installing: 100 %", "status 0"]:
        fail("after apt succeeded, expected the 100 % line and status 0: %s" % rest)
    rest = run_steps(setup_sh, tmp, script, steps[:2], 100, 3)
    if rest != ["status 100"]:
        fail("after apt failed, expected no 100 % line and its status: %s" % rest)
    print("apt progress: each step shown before apt went on; 100 % only after success")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    setup_sh = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="wekkary-progress-") as tmp:
        os.mkdir(os.path.join(tmp, "bin"))
        for name in ("cmake", "fake-apt-get"):
            path = os.path.join(tmp, "bin", name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(FAKE)
            os.chmod(path, 0o755)
        check_build(setup_sh, tmp)
        check_apt(setup_sh, tmp)
    print("progress lines ok")


main()
