"""Broken help files on a real desktop (Xvfb + openbox): the program finds its
help files through XDG_DATA_DIRS in a folder of the test, filled per case with
a missing, empty, truncated or foreign help file or collection. For each case
F1 in the clock window, Help > Contents and Help > Search each give the help
engine's own message box, which Enter closes; F1 in that box asks for no
second one; the clock ticks every second throughout; no help window appears
and no help file is left open; the program ends with exit code 0 (Alt+F4, or
SIGTERM, also while the box is open, which then stays until Enter); and nothing is written: the folder's
files keep their bytes and times, no file appears there, nor in HOME, the
XDG folders, TMPDIR or the working folder, though no session bus and no
runtime folder are named. A first case with the real pair
in the same folder shows the help window, so the folder is the one searched.
"""

import hashlib
import os
import re
import shutil
import signal
import time

import desktop
from desktop import Desktop, check, fail, open_descriptors, wait_until

HELP_FILE, COLLECTION = "WEKKARY.HLP", "WEKKARY.GID"
HELP_VIEWER = "wekkary-help"
MB_OK_ICONSTOP = 0x10
MISSING = "Cannot find the help file WEKKARY.HLP."
DAMAGED = "{folder}/WEKKARY.HLP is not a help file, or it is damaged."
SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer")

# What to put in the searched folder: the real file, nothing, or a broken one.
# TAIL: all but the second half of the last page, where SQLite keeps the
# first rows of that page: the file opens and its first tables read well.
REAL, ABSENT, EMPTY, HALF, TAIL, PNG, TEXT = "real", "absent", "empty", "first half", "tail cut", "PNG", "text"

# (why, help file, collection, expected message, how the program is ended)
CASES = [
    ("no help files", ABSENT, ABSENT, MISSING, "alt+F4"),
    ("a collection but no help file", ABSENT, REAL, MISSING, "term"),
    ("both empty", EMPTY, EMPTY, DAMAGED, "term in box"),
    ("empty help file", EMPTY, REAL, DAMAGED, "alt+F4"),
    ("truncated help file", HALF, REAL, DAMAGED, "term"),
    ("help file without its end", TAIL, REAL, DAMAGED, "alt+F4"),
    ("a picture as help file", PNG, REAL, DAMAGED, "alt+F4"),
    ("text as both", TEXT, TEXT, DAMAGED, "term"),
    ("no collection", REAL, ABSENT, DAMAGED, "alt+F4"),
    ("empty collection", REAL, EMPTY, DAMAGED, "term in box"),
    ("truncated collection", REAL, HALF, DAMAGED, "alt+F4"),
    ("a picture as collection", REAL, PNG, DAMAGED, "term"),
]

# The requests, each made from the clock window by real keys.
REQUESTS = [("F1", ("F1",)), ("Help > Contents", ("alt+h", "c")), ("Help > Search", ("alt+h", "s"))]


def contents(kind, real_path):
    if kind in (REAL, HALF, TAIL):
        with open(real_path, "rb") as f:
            data = f.read()
        if kind == HALF:
            return data[:len(data) // 2]
        if kind == TAIL:
            page = int.from_bytes(data[16:18], "big")
            check(any(data[-page // 2:]), "the end of %s is free space: cutting it loses nothing" % real_path)
            return data[:-page // 2]
        return data
    if kind == EMPTY:
        return b""
    if kind == TEXT:
        return b"[OPTIONS]\nTitle=Wekkary Help\nThis is a plain text file, not a help file.\n" * 40
    raise ValueError(kind)


def fill_folder(folder, built, hlp, gid):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, kind in ((HELP_FILE, hlp), (COLLECTION, gid)):
        if kind == ABSENT:
            continue
        path = os.path.join(folder, name)
        if kind == PNG:
            desktop.write_png(path, 16, 16, [bytes(range(48))] * 16)
            continue
        with open(path, "wb") as f:
            f.write(contents(kind, os.path.join(built, name)))


def snapshot(directory):
    """{relative path: (size, mtime_ns, sha256)} of everything under directory."""
    result = {}
    for root, dirs, files in os.walk(directory):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            digest = ""
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
            result[os.path.relpath(path, directory)] = (info.st_size, info.st_mtime_ns, digest)
    return result


def open_help_files(app):
    """Paths of the help files the program and its help viewer hold open."""
    return [t for pid in app.family() for t in open_descriptors(pid).values()
            if os.path.basename(t) in (HELP_FILE, COLLECTION)]


def help_windows(d, box=None):
    """Ids of help windows, mapped or not: the engine's window is titled
    '<topic> - Help', or 'Help' while it shows no topic, as the box is."""
    out = d.run_tool(["xdotool", "search", "--name", "(^| - )Help$"], check_rc=False)
    return [int(wid) for wid in out.split() if int(wid) != box]


def check_ticks(ticks, why):
    """Every tick a new second, none more than ~1.5 s after the one before."""
    texts = [t["text"] for t in ticks]
    repeated = [a for a, b in zip(texts, texts[1:]) if a == b]
    check(not repeated, "%s: a second was shown twice: %s" % (why, texts))
    gaps = [b["ms"] - a["ms"] for a, b in zip(ticks, ticks[1:])]
    check(all(g < 1500 for g in gaps), "%s: the clock stalled: gaps %s ms" % (why, gaps))


def ticks_between(app, start_ms, end_ms):
    return [t for t in app.ticks() if start_ms <= t["ms"] <= end_ms]


def now_ms():
    return int(time.time() * 1000)


def run_request(d, app, clock, why, request, keys, message, hold):
    """Makes one request; checks its box, keeps it open for hold seconds
    (pressing F1 in it once), closes it with Enter. Returns the box's id."""
    boxes_before = len(app.boxes())
    d.key(clock, *keys)
    check(wait_until(lambda: len(app.boxes()) > boxes_before, 10), "%s, %s: no message box" % (why, request))
    box_id = wait_until(lambda: d.find_windows("Help"), 10)
    check(box_id, "%s, %s: the message box is not on the screen" % (why, request))
    opened = now_ms()
    shown = app.boxes()[boxes_before:]
    check(shown == [(MB_OK_ICONSTOP, "Help", message)],
          "%s, %s: boxes %r, expected the engine's %r" % (why, request, shown, message))
    check(help_windows(d, box_id[0]) == [], "%s, %s: a help window: %s" % (why, request, d.mapped_windows()))
    # The help viewer's box is kept above the clock window it was asked from.
    transient = d.xprop(box_id[0], "WM_TRANSIENT_FOR")
    check(re.search(r"window id # 0x0*%x\b" % clock, transient),
          "%s, %s: the box is not transient for the clock window 0x%x: %s" % (why, request, clock, transient))
    if hold:
        d.key(box_id[0], "F1")  # a request while the box is open is refused without a second box
        # The span is also what the ticks are counted over; a second box
        # would be printed as soon as the request was made, well within it.
        time.sleep(hold)
        check(len(app.boxes()) == boxes_before + 1, "%s: a second box: %r" % (why, app.boxes()[boxes_before:]))
        held = ticks_between(app, opened, now_ms())
        check(len(held) >= int(hold), "%s: %d ticks in %.1f s with the box open" % (why, len(held), hold))
    return box_id[0]


def close_box(d, why, request, box):
    d.key(box, "Return")
    check(wait_until(lambda: not d.find_windows("Help"), 10), "%s, %s: Enter did not close the box" % (why, request))


def end_program(d, app, clock, why, how):
    if how == "alt+F4":
        d.key(clock, "alt+F4")
    else:
        app.signal(signal.SIGTERM)
    code = app.wait(15)
    if code is None:
        fail("%s: still running 15 s after %s" % (why, how))
    check(code == 0, "%s: exit code %r after %s, stderr: %r" % (why, code, how, app.stderr()[-800:]))
    check(not SANITIZER.search(app.stderr()), "%s: sanitizer report: %r" % (why, app.stderr()[-1500:]))


def located_program(d):
    """The program linked into a folder of its own, so that the help files
    beside the built one are not found first; with it the help viewer, which
    is looked for beside the program."""
    folder = os.path.join(d.tmp, "bin")
    os.makedirs(folder)
    program = os.path.realpath(desktop.binary())
    viewer = os.path.join(os.path.dirname(program), HELP_VIEWER)
    for source, name in ((program, "wekkary"), (viewer, HELP_VIEWER)):
        try:
            os.link(source, os.path.join(folder, name))
        except OSError:
            shutil.copy2(source, os.path.join(folder, name))
    return os.path.join(folder, "wekkary")


def installed_copy():
    """The installed data folder, searched before XDG_DATA_DIRS, must not hold
    a help file of its own."""
    cache = os.path.join(os.environ.get("WEKKARY_BINARY_DIR", ""), "CMakeCache.txt")
    if not os.path.isfile(cache):
        return None
    with open(cache, encoding="utf-8") as f:
        prefix = next((line.split("=", 1)[1].strip() for line in f if line.startswith("CMAKE_INSTALL_PREFIX:")), "")
    path = os.path.join(prefix, "share", "wekkary", HELP_FILE)
    return path if prefix and os.path.exists(path) else None


def main():
    built = os.path.dirname(os.path.realpath(desktop.binary()))
    for name in (HELP_FILE, COLLECTION):
        check(os.path.getsize(os.path.join(built, name)) > 0, "no built " + name)
    check(installed_copy() is None, "an installed %s would be found before the test's folder" % installed_copy())
    with Desktop() as d:
        program = located_program(d)
        data = os.path.join(d.tmp, "data")
        folder = os.path.join(data, "wekkary")
        homes = {name: os.path.join(d.tmp, "homes", name.lower())
                 for name in ("HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                              "TMPDIR")}
        cwd = os.path.join(d.tmp, "homes", "cwd")
        for directory in list(homes.values()) + [cwd]:
            os.makedirs(directory)
        os.chdir(cwd)
        # No session bus is named (the harness names none) and no runtime
        # folder: neither libdbus nor the toolkit may make files for them.
        env = dict(homes, XDG_DATA_DIRS=data, WEKKARY_TEST_PRINT_TICKS="1", WEKKARY_TEST_PRINT_BOXES="1",
                   XDG_RUNTIME_DIR=None)

        # The real pair in the folder: F1 shows the help window, so this
        # folder is where the program looks.
        fill_folder(folder, built, REAL, REAL)
        app = d.start(env=env, program=program)
        clock = d.wait_window("Dovrenix", 30)
        d.key(clock, "F1")
        d.wait_window("The clock window - Help", 15)
        check(help_windows(d), "the help window is not found by its name")
        check(all(p.startswith(folder + "/") for p in open_help_files(app)) and open_help_files(app),
              "the help shown is not the test folder's: %s" % open_help_files(app))
        check(app.boxes() == [], "the real pair gave a box: %r" % app.boxes())
        # An open help window would outlive the program: closed first.
        d.key(d.find_windows("The clock window - Help")[0], "alt+F4")
        check(wait_until(lambda: not help_windows(d), 10), "the help window did not close")
        end_program(d, app, clock, "the real pair", "alt+F4")

        for why, hlp, gid, message, how in CASES:
            started = time.monotonic()
            fill_folder(folder, built, hlp, gid)
            before = snapshot(data)
            expected = message.format(folder=folder)
            app = d.start(env=env, program=program)
            clock = d.wait_window("Dovrenix", 30)
            check(wait_until(lambda: len(app.ticks()) >= 2, 10), "%s: the clock does not tick" % why)
            box = None
            for index, (request, keys) in enumerate(REQUESTS):
                box = run_request(d, app, clock, why, request, keys, expected, hold=1.6 if index == 0 else 0)
                if how == "term in box" and index == len(REQUESTS) - 1:
                    break
                close_box(d, why, request, box)
                box = None
            if box is None:
                after_ms = now_ms()
                check(wait_until(lambda: ticks_between(app, after_ms, now_ms()), 1.2),
                      "%s: no tick after the boxes" % why)
                check(help_windows(d) == [], "%s: a help window: %s" % (why, d.mapped_windows()))
                check(open_help_files(app) == [], "%s: help files left open: %s" % (why, open_help_files(app)))
            end_program(d, app, clock, why, "SIGTERM" if how.startswith("term") else how)
            if box is not None:
                # The box open at the end outlives the program until it is closed.
                check(d.find_windows("Help") == [box], "%s: the box did not outlive the program" % why)
                close_box(d, why, "after the end", box)
            ticks = app.ticks()
            check(ticks and ticks[-1]["ms"] - ticks[0]["ms"] >= 2500, "%s: too few ticks: %r" % (why, ticks))
            check_ticks(ticks, why)

            check(snapshot(data) == before, "%s: the help folder changed: %r, now %r" % (why, before, snapshot(data)))
            left = [os.path.join(root, name) for directory in list(homes.values()) + [cwd]
                    for root, dirs, files in os.walk(directory) for name in dirs + files]
            check(left == [], "%s: files written: %s" % (why, left))
            print("%-32s %-16s %.1f s, %d ticks" % (why, how, time.monotonic() - started, len(ticks)))
    print("ok")


if __name__ == "__main__":
    main()
