"""The clock window on a real desktop: place, size, caption, and a label that
shows the wall-clock second, each second exactly once, right when it starts."""

import os
import time

from desktop import Desktop, check, fail, wait_until

# (locale variables, strftime format of the label in that locale). An empty
# variable counts as unset. The last: a messages locale that is not installed
# leaves LANG's time format alone.
LOCALES = [
    ({"LC_ALL": "C.UTF-8"}, "%H:%M:%S"),
    ({"LC_ALL": "en_US.UTF-8"}, "%I:%M:%S %p"),
    ({"LC_ALL": "", "LC_TIME": "", "LANG": "en_US.UTF-8", "LC_MESSAGES": "xx_XX.UTF-8"}, "%I:%M:%S %p"),
]
WATCH_SECONDS = 30
MAX_LATE_MS = 250
ZONE = "Europe/Amsterdam"


def expected_text(ms, fmt):
    return time.strftime(fmt, time.localtime(ms // 1000))


def check_window(d, app):
    wid = d.wait_window("Dovrenix")
    check(wait_until(lambda: len(app.ticks()) >= 1, 5), "no tick within 5 s")
    # The window manager frames the window after it maps; compare with a tick
    # that comes after the frame is in place.
    wait_until(lambda: d.frame_extents(wid) != (0, 0, 0, 0), 5)
    seen = len(app.ticks())
    check(wait_until(lambda: len(app.ticks()) > seen, 3), "the clock stopped ticking")
    geometry = d.geometry(wid)
    outer_x, outer_y = geometry["outer"][:2]
    check((outer_x, outer_y) == (200, 99), "outer top-left is %r, not (200, 99)" % ((outer_x, outer_y),))
    x, y, w, h = geometry["client"]
    cx, cy, cw, ch = app.ticks()[-1]["client"]
    check((cw, ch) == (215, 49), "client area is %dx%d, not 215x49" % (cw, ch))
    check(cx == x and cw == w, "client area is not the window's full width")
    check(cy > y and cy + ch == y + h, "client area is not directly below the menu bar: %r in %r" %
          ((cx, cy, cw, ch), (x, y, w, h)))
    return wid


def check_no_image_plugins(app):
    """The window icon and the menu bar are made with the PNG reader built into
    Qt: asking the image-format plugins would load every one of them."""
    with open("/proc/%d/maps" % app.pid) as maps:
        plugins = sorted({os.path.basename(line.split()[-1]) for line in maps if "/imageformats/" in line})
    check(not plugins, "image-format plugins loaded at start: %s" % ", ".join(plugins))


def check_only_stand_in_faces(app):
    """Every window, menu and box is lettered in the stand-ins of the faces the
    layouts name (Liberation): a font file of the system's default sans
    mapped at start would mean a control was laid out in it first."""
    with open("/proc/%d/maps" % app.pid) as maps:
        faces = sorted({os.path.basename(line.split()[-1]) for line in maps
                        if line.rstrip().endswith((".ttf", ".otf", ".pfb"))})
    check(faces, "no font file mapped at start")
    others = [f for f in faces if not f.startswith("Liberation")]
    check(not others, "faces other than the stand-ins mapped at start: %s" % ", ".join(others))


def check_seconds(ticks, fmt):
    seconds = [t["ms"] // 1000 for t in ticks]
    for t in ticks:
        late = t["ms"] % 1000
        check(late <= MAX_LATE_MS, "second %s shown %d ms late" % (t["text"], late))
        want = expected_text(t["ms"], fmt)
        check(t["text"] == want, "label %r, the time of day in the locale's format is %r" % (t["text"], want))
    for a, b in zip(seconds, seconds[1:]):
        if b != a + 1:
            fail("seconds not shown exactly once each: %d followed by %d" % (a, b))


def main():
    # The label is read in the same zone the program runs in.
    os.environ["TZ"] = ZONE
    time.tzset()
    # One desktop for every locale, emptied between them: a clock window left
    # over would be taken for the next one's.
    with Desktop() as d:
        for index, (locale, fmt) in enumerate(LOCALES):
            d.wait_empty("before %r" % locale, 0)
            app = d.start(env=dict(locale, WEKKARY_TEST_PRINT_TICKS="1", TZ=ZONE))
            check_window(d, app)
            check_no_image_plugins(app)
            check_only_stand_in_faces(app)
            watch = WATCH_SECONDS if index == 0 else 3
            start = len(app.ticks())
            time.sleep(watch + 0.5)
            ticks = app.ticks()[start:]
            check(len(ticks) >= watch, "%r: %d ticks in %d s" % (locale, len(ticks), watch))
            check_seconds(ticks, fmt)
            app.signal(15)
            code = app.wait(10)
            check(code == 0, "exit code %r after SIGTERM" % code)
            d.wait_empty("%r" % locale)
    print("ok")


if __name__ == "__main__":
    main()
