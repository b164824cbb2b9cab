"""Start-up failures: with no timer to be had the "Application Error" box is
the only window and dismissing it ends the program with exit code 1; with no
display the program says so in one line and exits with code 1."""

import os
import re
import subprocess

from desktop import Desktop, binary, check, wait_until

FATAL_TEXT = re.compile(
    r"Exception EReadError in\nmodule wekkary at [0-9A-F]{4}:[0-9A-F]{4}\.\n"
    r"Error reading Timer1\.OnTimer: Not enough timers available\.\n\Z")


def refused_timer():
    shim = os.environ.get("WEKKARY_REFUSE_TIMERFD")
    check(shim and os.path.exists(shim), "WEKKARY_REFUSE_TIMERFD does not name the shim: %r" % shim)
    with Desktop() as d:
        app = d.start(preload=[shim], env={"WEKKARY_TEST_PRINT_BOXES": "1"})
        box = d.wait_window("Application Error")
        boxes = app.boxes()
        check(len(boxes) == 1, "boxes: %r" % boxes)
        flags, caption, text = boxes[0]
        check((flags, caption) == (4112, "Application Error"), "box %r" % ((flags, caption),))
        check(FATAL_TEXT.match(text), "box text %r" % text)
        names = [name for _, name in d.mapped_windows()]
        check(names == ["Application Error"], "other windows mapped: %r" % names)
        check(app.wait(0.5) is None, "the program ended before the box was dismissed")
        d.key(box, "Return")
        code = app.wait(10)
        check(code == 1, "exit code %r after dismissing, not 1" % code)


def no_display():
    for name, display in [("DISPLAY unset", None), ("unreachable display", ":987")]:
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        if display:
            env["DISPLAY"] = display
        result = subprocess.run([binary()], env=env, capture_output=True, text=True, timeout=30)
        check(result.returncode == 1, "%s: exit code %r, not 1" % (name, result.returncode))
        lines = [l for l in result.stderr.splitlines() if l.strip()]
        check(len(lines) == 1 and "display" in lines[0], "%s: stderr %r" % (name, result.stderr))


def main():
    refused_timer()
    no_display()
    print("ok")


if __name__ == "__main__":
    main()
