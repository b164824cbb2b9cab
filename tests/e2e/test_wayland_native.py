"""The program natively on Wayland (no X display, Qt's Wayland plugin) under
weston (its X11 back end) and mutter (nested), each in an Xvfb of its own and
driven with xdotool through it: one table of cases, run under each
compositor, each case with a fresh program.

  - a click where Qt's own title bar draws its maximise box, on each of the
    three windows: the program runs on and nothing on the screen changes
    beyond the clicked window (weston ended the program with a protocol
    error; mutter maximised the window);
  - the title bars: the clock window's has a minimise and a close box, the
    dialog's and the About box's only a close box; none has a maximise box;
  - the error box has a title bar with its caption;
  - while the box is open, a click on the clock window or on the dialog
    leaves the box active with the keyboard: Enter closes it, the dialog is
    active again with the keyboard in the field that had it (what is typed
    next lands there, and Enter there is OK: a second box names the text);
  - every window of the program and the help window carry the app id
    "wekkary", the desktop entry's name (read from the program's own Wayland
    requests, WAYLAND_DEBUG);
  - the compositor's keys that maximise or make full-screen the active
    window (weston's Super+Shift+M and Super+Shift+F, mutter's Super+Up and
    Alt+F10) on each of the three windows: the program runs on and nothing
    on the screen changes (weston ended the program with a protocol error at
    Super+Shift+M, and left the About box full-screen at Super+Shift+F);
    the same keys on the error box: it stays as it was, and Enter closes it.

Windows are found on screenshots of the compositor's output: a window that
appears is what changed on the screen, and each is then dragged by its title
bar to a place of its own. The program's title bar is the caption colour
(the clock window's, sampled while it alone is shown and active) across the
window's whole width; the window's body is another colour.
"""

import os
import re
import subprocess
import sys
import time

import numpy

import desktop
from desktop import Desktop, wait_until

OUTPUT = (1024, 768)
# Where each window is dragged to (left, top), apart from each other.
SLOTS = {"clock": (40, 40), "dialog": (40, 320), "about": (380, 40)}
# A press this far into a title bar (from its left and top) moves the window,
# in Qt's title bar and in the program's own.
GRIP = (12, 8)
# Qt's own title bar draws its maximise box this far from the window's right
# edge and top.
QT_MAXIMISE_BOX = (40, 15)
# A point on the menu bar strip right of the menus, this far below the
# window's top, in either title bar's window.
MENU_STRIP = 36
ERROR_TEXT = "'abc' is not a valid time."
# The desktop entry's name, the program's app id.
APP_ID = "wekkary"
# A toplevel window's creation, title and app id among the requests
# WAYLAND_DEBUG=1 prints.
TOPLEVEL_REQUEST = re.compile(r' -> (xdg_surface@\d+|xdg_toplevel@\d+)\.(get_toplevel|set_title|set_app_id)'
                              r'\((?:new id )?(?:xdg_toplevel@(\d+)|"(.*)")\)$')
# The compositor's own keys that maximise or make full-screen the active
# window (each changes a resizable client, weston-terminal, in the same
# compositor; mutter binds no full-screen key by default).
SIZE_KEYS = {"weston": ["super+shift+m", "super+shift+f"], "mutter": ["super+Up", "alt+F10"]}


class RowFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise RowFailed(message)


class Screen:
    """One screenshot of the compositor's output, RGB."""

    # mutter dithers its background: a pixel may differ by one between frames.
    TOLERANCE = 2

    def __init__(self, data, width, height):
        self.width, self.height = width, height
        self.px = numpy.frombuffer(data, numpy.uint8).reshape(height, width, 3)

    def pixel(self, x, y):
        return tuple(int(v) for v in self.px[y, x])

    def same(self, other):
        return numpy.array_equal(self.px, other.px)

    def changed(self, other, exclude=()):
        """The bounding box (left, top, right, bottom; right and bottom
        exclusive) of the pixels that differ from other's, outside the
        rectangles in exclude; None when none differs."""
        differs = (numpy.abs(self.px.astype(numpy.int16) - other.px.astype(numpy.int16)).max(axis=2) >
                   self.TOLERANCE)
        for left, top, right, bottom in exclude:
            differs[max(top, 0):max(bottom, 0), max(left, 0):max(right, 0)] = False
        rows, cols = numpy.any(differs, axis=1), numpy.any(differs, axis=0)
        if not rows.any():
            return None
        ys, xs = numpy.nonzero(rows)[0], numpy.nonzero(cols)[0]
        return int(xs[0]), int(ys[0]), int(xs[-1]) + 1, int(ys[-1]) + 1

    def runs_of(self, colour, minimum):
        """(left, top, width) of each run of at least minimum pixels of colour
        whose first pixel has another colour above it."""
        mask = numpy.all(self.px == numpy.array(colour, numpy.uint8), axis=2)
        found = []
        for y in numpy.nonzero(mask[1:].sum(axis=1) >= minimum)[0] + 1:
            row = mask[y]
            edges = numpy.diff(numpy.concatenate(([0], row.astype(numpy.int8), [0])))
            for start, end in zip(numpy.nonzero(edges == 1)[0], numpy.nonzero(edges == -1)[0]):
                if end - start >= minimum and not mask[y - 1, start]:
                    found.append((int(start), int(y), int(end - start)))
        return found


class Compositor:
    """A compositor in an Xvfb of the test's desktop, with the program's
    Wayland environment, its screenshots and its input."""

    def __init__(self, d, name):
        self.d, self.name = d, name
        self.socket = "wekkary-" + name
        self.window = None

    def start(self):
        env = dict(self.d.env)
        runtime = env["XDG_RUNTIME_DIR"]
        home = os.path.join(self.d.tmp, self.name + "-home")
        os.makedirs(home, exist_ok=True)
        env["HOME"] = home
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        if self.name == "weston":
            config = os.path.join(home, "weston.ini")
            with open(config, "w") as f:
                f.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xff305070\npanel-position=none\n"
                        "locking=false\nanimation=none\nclose-animation=none\nstartup-animation=none\n")
            command = ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=" + self.socket,
                       "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1], "--config=" + config]
        else:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.d._start_session_bus(os.path.join(runtime, "mutter-bus"))
            env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = "%dx%d" % OUTPUT
            command = ["mutter", "--nested", "--wayland", "--no-x11", "--sm-disable",
                       "--wayland-display=" + self.socket]
        self.proc = self.d._spawn(command, env=env, **quiet)
        socket = os.path.join(runtime, self.socket)
        if not wait_until(lambda: os.path.exists(socket) and self._output_window(), 30, 0.1):
            raise RuntimeError("%s did not start (exit %r)" % (self.name, self.proc.poll()))
        self.window = self._output_window()
        geometry = self.d.run_tool(["xdotool", "getwindowgeometry", str(self.window)])
        self.size = tuple(int(n) for n in geometry.split("Geometry:")[1].split()[0].split("x"))
        # Keys go to the compositor's window only while it has the X focus.
        self.d.run_tool(["xdotool", "windowfocus", str(self.window)], check_rc=False)
        self.park()
        # The empty output, once the compositor has drawn it.
        last = [None]

        def settled():
            now, before = self.shot(), last[0]
            last[0] = now
            return before is not None and now.changed(before) is None and now.px.any()

        if not wait_until(settled, 20, 0.5):
            raise RuntimeError("%s drew no steady output" % self.name)
        self.background = self.shot()

    def _output_window(self):
        """The compositor's window on the X server (weston names it only in
        _NET_WM_NAME, which xdotool does not search)."""
        prefix = {"weston": '"Weston Compositor', "mutter": '"mutter"'}[self.name]
        out = self.d.run_tool(["xwininfo", "-root", "-children"], check_rc=False)
        for line in out.splitlines():
            parts = line.split(None, 1)
            if len(parts) == 2 and parts[0].startswith("0x") and parts[1].startswith(prefix):
                return int(parts[0], 16)
        return None

    def app_env(self):
        return {"DISPLAY": None, "WAYLAND_DISPLAY": self.socket, "XDG_SESSION_TYPE": "wayland",
                "WEKKARY_TEST_PRINT_BOXES": "1", "WEKKARY_TEST_PRINT_TICKS": "1"}

    def shot(self):
        data = subprocess.run(["import", "-silent", "-window", str(self.window), "-depth", "8", "rgb:-"],
                              env=self.d.env, capture_output=True, check=True).stdout
        return Screen(data, *self.size)

    def park(self):
        """The pointer goes to the output's bottom right corner, out of the
        way of the windows."""
        self._to(self.size[0] - 8, self.size[1] - 8)

    def parked_pointer(self):
        """Where the pointer's picture may be: at the corner it is parked in,
        or, as weston sometimes still draws it after a drag, at the corner it
        passes through."""
        return [(self.size[0] - 48, self.size[1] - 48, self.size[0], self.size[1]), (0, 0, 32, 32)]

    def _to(self, x, y):
        # The compositor's pointer follows the X pointer's motions, and can
        # drift from it: it is moved to a corner first.
        self.d.run_tool(["xdotool", "mousemove", "0", "0"])
        self.d.run_tool(["xdotool", "mousemove", str(x), str(y)])

    def click(self, x, y):
        self._to(x, y)
        self.d.run_tool(["xdotool", "click", "1"])
        self.park()

    def drag(self, start, end):
        self._to(*start)
        self.d.run_tool(["xdotool", "mousedown", "1"])
        # A hand's pace: the window is moved by the compositor, asked by the
        # program after the first motion; a release before that ends no move.
        for step in range(1, 6):
            time.sleep(0.05)
            self.d.run_tool(["xdotool", "mousemove",
                             str(start[0] + (end[0] - start[0]) * step // 5),
                             str(start[1] + (end[1] - start[1]) * step // 5)])
        time.sleep(0.1)
        self.d.run_tool(["xdotool", "mouseup", "1"])
        self.park()

    def keys(self, *keys):
        self.d.run_tool(["xdotool", "key", "--delay", "60"] + list(keys))

    def type(self, text):
        self.d.run_tool(["xdotool", "type", "--delay", "60", text])


class Session:
    """The program on the compositor, its windows' rectangles as found."""

    def __init__(self, c, env=None):
        self.c = c
        self.app = c.d.start(env=dict(c.app_env(), **(env or {})))
        self.rects = {}
        self.label = None
        self.caption = None  # the active caption colour
        self.ended = False  # the case ended the program itself

    def alive(self):
        return self.app.wait(0) is None

    def expect_alive(self, what):
        code = self.app.wait(0)
        if code is not None:
            errors = [line for line in self.app.lines() if not line.startswith("tick ")]
            raise RowFailed("%s: the program ended with exit code %r: %s" % (what, code, errors[-3:]))

    def ticks_after(self, count):
        """Waits until count more ticks are printed (the program is running)."""
        seen = len(self.app.ticks())
        return wait_until(lambda: not self.alive() or len(self.app.ticks()) >= seen + count, 10)

    def quiet_shot(self, exclude=()):
        """A screenshot taken once two in a row agree outside exclude and the
        clock's label (which changes each second)."""
        ignore = list(exclude) + self.c.parked_pointer() + ([self.label] if self.label else [])
        last = [None]

        def settled():
            now, before = self.c.shot(), last[0]
            last[0] = now
            return before is not None and now.changed(before, ignore) is None and now

        return wait_until(settled, 10, 0.15) or last[0]

    def appeared(self, before, exclude, what):
        """The rectangle of the window that appeared since the screenshot before."""
        ignore = list(exclude) + self.c.parked_pointer() + ([self.label] if self.label else [])

        def found():
            if not self.alive():
                return None
            return self.c.shot().changed(before, ignore)

        expect(wait_until(found, 15, 0.2), "%s did not appear on the screen" % what)
        shot = self.quiet_shot(exclude)
        rect = shot.changed(before, ignore)
        expect(rect, "%s did not appear on the screen" % what)
        return rect

    def place(self, name, rect):
        """Drags the window by its title bar to its slot; its new rectangle."""
        left, top, right, bottom = rect
        slot = SLOTS[name]
        before = self.c.shot()
        corners = [(2, 1), (GRIP[0], GRIP[1]), (right - left - 2, bottom - top - 2)]

        def arrived():
            now = self.c.shot()
            return all(now.pixel(slot[0] + dx, slot[1] + dy) == before.pixel(left + dx, top + dy)
                       for dx, dy in corners)

        for _ in range(3):
            self.c.drag((left + GRIP[0], top + GRIP[1]), (slot[0] + GRIP[0], slot[1] + GRIP[1]))
            if wait_until(arrived, 3, 0.1):
                break
        moved = (slot[0], slot[1], slot[0] + right - left, slot[1] + bottom - top)
        self.rects[name] = moved
        return moved

    def open_clock(self):
        rect = self.appeared(self.c.background, [], "the clock window")
        # The label: what changes in the window from one second to the next.
        first = self.c.shot()
        self.ticks_after(2)
        changed = self.c.shot().changed(first, self.c.parked_pointer())
        expect(changed, "the clock window's label did not change")
        moved = self.place("clock", rect)
        dx, dy = moved[0] - rect[0], moved[1] - rect[1]
        self.label = (changed[0] + dx - 4, changed[1] + dy - 4, changed[2] + dx + 4, changed[3] + dy + 4)
        shot = self.quiet_shot()
        stray = shot.changed(self.c.background, [moved, self.label] + self.c.parked_pointer())
        expect(stray is None, "the clock window did not move to %r by its title bar: the screen differs at %r" %
               (SLOTS["clock"], stray))
        caption = shot.pixel(moved[0] + 2, moved[1] + 1)
        body = shot.pixel(moved[2] - 4, moved[1] + MENU_STRIP)
        # Qt's own title bar is the window's body colour; the program's is not.
        self.caption = caption if caption != body else None
        return moved

    def open_dialog(self):
        clock = self.rects["clock"]
        before = self.quiet_shot([clock])
        self.c.keys("alt+f", "s")
        return self.place("dialog", self.appeared(before, [clock], "the alarm dialog"))

    def open_about(self):
        clock = self.rects["clock"]
        self.focus_clock()
        known = list(self.rects.values())
        before = self.quiet_shot(known)
        self.c.keys("alt+h", "a")
        return self.place("about", self.appeared(before, known, "the About box"))

    def focus_clock(self):
        left, top, right, _ = self.rects["clock"]
        self.c.click(right - 30, top + MENU_STRIP)

    def bars(self, shot):
        """(left, top, width) of every title bar in the caption colour seen;
        none where the program draws no title bar of its own."""
        return shot.runs_of(self.caption, 100) if self.caption else []

    def bar_of(self, shot, rect):
        """The title bar across the top of the window at rect, or None."""
        left, top, right, _ = rect
        row = [shot.pixel(x, top + 1) for x in range(left, right)]
        body = shot.pixel(right - 4, top + MENU_STRIP)
        colour = row[2]
        if colour == body or sum(1 for p in row if p == colour) < len(row) - 8:
            return None
        return colour

    def boxes(self, shot, rect):
        """The boxes at the right end of the window's title bar, right to left,
        as (left, right) columns; None without a title bar of its own."""
        colour = self.bar_of(shot, rect)
        if colour is None:
            return None
        left, top, right, _ = rect
        height = 0
        while shot.pixel(left + 1, top + height) == colour:
            height += 1
        y = top + height // 2
        boxes, x = [], right - 1
        while x > left:
            if shot.pixel(x, y) == colour:
                gap = x
                while x > left and shot.pixel(x, y) == colour:
                    x -= 1
                if boxes and gap - x >= 8:
                    break
                continue
            end = x + 1
            while x > left and shot.pixel(x, y) != colour:
                x -= 1
            boxes.append((x + 1, end))
        return boxes

    def error_box(self):
        """Opens the dialog, types abc into the first field (the focus is on
        OK at first) and presses Enter; waits for the error box."""
        self.open_dialog()
        self.c.keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        self.c.type("abc")
        self.c.keys("Return")
        expect(wait_until(lambda: [b for b in self.app.boxes() if b[2] == ERROR_TEXT] or not self.alive(), 10)
               and self.alive(), "no error box was shown: %r" % self.app.boxes())

    def box_bar(self):
        """The open box's title bar, the active one that is none of the
        program's windows'; None when there is none."""
        shot = self.quiet_shot(list(self.rects.values()))
        for left, top, width in self.bars(shot):
            if not any(r[0] == left and r[1] == top for r in self.rects.values()):
                return left, top, width
        return None

    def active_window(self):
        """Which of the placed windows has the active caption colour."""
        shot = self.c.shot()
        active = [name for name, rect in self.rects.items() if shot.pixel(rect[0] + 2, rect[1] + 1) == self.caption]
        return active[0] if len(active) == 1 else None

    def toplevels(self):
        """(title, app id) of each toplevel window the program and its help
        viewer asked for, from their Wayland requests (WAYLAND_DEBUG=1); the
        two share one stderr, and each window's requests follow its creation."""
        made, current = [], {}
        for line in self.app.lines():
            match = TOPLEVEL_REQUEST.search(line)
            if not match:
                continue
            target, request, made_id, text = match.groups()
            if request == "get_toplevel":
                record = {"title": None, "app_id": None}
                made.append(record)
                current["xdg_toplevel@" + made_id] = record
            elif target in current:
                current[target]["title" if request == "set_title" else "app_id"] = text
        return [(r["title"], r["app_id"]) for r in made]

    def stop(self):
        if self.alive():
            self.app.signal(15)
            self.app.wait(10)


# -- the cases ---------------------------------------------------------------

def open_and_activate(s, window, caption_needed):
    """The clock window, then the dialog or the About box if window names
    it; window is made active by a click on its title bar (a click into the
    dialog's body could press one of its buttons). Which window is active is
    told by the caption colour: without one (Qt's own title bar) the check
    is left out unless caption_needed. Its rectangle."""
    s.open_clock()
    if window == "dialog":
        s.open_dialog()
    elif window == "about":
        s.open_about()
    rect = s.rects[window]
    s.c.click(rect[0] + GRIP[0], rect[1] + GRIP[1])
    expect(wait_until(lambda: s.active_window() == window or (s.caption is None and not caption_needed), 5, 0.2),
           "the %s window is not active after a click on its title bar (%r is)" % (window, s.active_window()))
    return rect


def keys_change_nothing(s, what):
    """Each of the compositor's size keys, typed into the active window:
    the program runs on and nothing on the screen changes. The time shown
    may grow beyond the label's first extent: the label's rows across the
    clock window are left out."""
    clock = s.rects["clock"]
    time_rows = (clock[0], s.label[1], clock[2], s.label[3])
    before = s.quiet_shot([time_rows])
    for key in SIZE_KEYS[s.c.name]:
        s.c.keys(key)
        s.ticks_after(3)
        s.expect_alive("the compositor's key %s%s" % (key, what))
        changed = s.quiet_shot([time_rows]).changed(before, s.c.parked_pointer() + [s.label, time_rows])
        expect(changed is None, "after the compositor's key %s%s the screen changed at %r" % (key, what, changed))


def maximise_click(window):
    def case(s):
        rect = open_and_activate(s, window, caption_needed=False)
        others = [r for name, r in s.rects.items() if name != window]
        before = s.quiet_shot(others)
        s.c.click(rect[2] - QT_MAXIMISE_BOX[0], rect[1] + QT_MAXIMISE_BOX[1])
        # The window is drawn again (a focus change, the pointer over it):
        # a maximised state it was given then takes effect.
        s.c.keys("Tab")
        s.c._to((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        s.c.park()
        s.ticks_after(3)
        s.expect_alive("a click where Qt draws the maximise box")
        after = s.quiet_shot(others)
        changed = after.changed(before, others + [rect])
        expect(changed is None, "the screen changed beyond the clicked window, at %r (maximised?)" % (changed,))
    return case


def title_bar_boxes(s):
    s.open_clock()
    s.open_dialog()
    s.open_about()
    shot = s.quiet_shot()
    want = {"clock": 2, "dialog": 1, "about": 1}
    for name, count in want.items():
        boxes = s.boxes(shot, s.rects[name])
        expect(boxes is not None, "the %s window has no title bar of the program's own (Qt's own draws a "
               "maximise box on every window)" % name)
        expect(len(boxes) == count, "the %s window's title bar has %d boxes, not %d (minimise %s, close): %r" %
               (name, len(boxes), count, "yes" if count == 2 else "no", boxes))
        widths = {b[1] - b[0] for b in boxes}
        expect(len(widths) == 1, "the %s window's boxes differ in width: %r" % (name, boxes))


def box_caption(s):
    s.open_clock()
    s.error_box()
    bar = wait_until(s.box_bar, 5, 0.2)
    expect(bar, "the error box has no title bar (none in the active caption colour beside the windows')")
    left, top, width = bar
    shot = s.c.shot()
    height = 0
    while shot.pixel(left + 1, top + height) == s.caption:
        height += 1
    # The caption's letters: pixels of another colour left of the boxes.
    ink = sum(1 for y in range(top, top + height) for x in range(left + 4, left + width - 2 * height)
              if shot.pixel(x, y) != s.caption)
    expect(ink >= 40, "the error box's title bar shows no caption (%d pixels of text)" % ink)
    s.c.keys("Return")


def app_ids(s):
    s.open_clock()
    s.open_dialog()
    s.open_about()
    s.focus_clock()
    s.c.keys("F1")

    def helped():
        return any(title and (title == "Help" or title.endswith(" - Help")) for title, _ in s.toplevels())

    try:
        expect(wait_until(lambda: helped() or not s.alive(), 20, 0.2) and s.alive(),
               "no help window was asked for after F1: %r" % (s.toplevels(),))
    finally:
        # The viewer outlives the program: it is stopped by its pid.
        for pid in s.app.children("wekkary-help"):
            desktop._stop_pid(pid, desktop._command_line(pid))
    windows = s.toplevels()
    expect(len(windows) >= 4, "fewer than four toplevel windows were asked for: %r" % (windows,))
    wrong = [(title, app_id) for title, app_id in windows if app_id != APP_ID]
    expect(not wrong, "windows without the app id %r: %r" % (APP_ID, wrong))


def compositor_maximise(window):
    def case(s):
        rect = open_and_activate(s, window, caption_needed=True)
        keys_change_nothing(s, "")
        # The clock window is still drawn anew: its time goes on changing.
        first = s.c.shot()
        s.ticks_after(2)
        expect(s.c.shot().changed(first, s.c.parked_pointer()) is not None,
               "after the keys, the clock window's time no longer changes on the screen")
        # The program ends as the user ends it, with nothing lost.
        if window != "clock":
            # Closed by its title bar's close box, the rightmost.
            boxes = s.boxes(s.c.shot(), rect)
            expect(boxes, "the %s window has no close box" % window)
            s.c.click((boxes[0][0] + boxes[0][1]) // 2, rect[1] + GRIP[1])
            expect(wait_until(lambda: s.c.shot().changed(s.c.background, [rect]) is not None and
                              s.quiet_shot().changed(s.c.background, [s.rects["clock"], s.label] +
                                                     s.c.parked_pointer()) is None, 5, 0.2),
                   "its close box did not close the %s window" % window)
        s.focus_clock()
        expect(wait_until(lambda: s.active_window() == "clock", 5, 0.2),
               "the clock window is not active after a click into it (%r is)" % (s.active_window(),))
        s.c.keys("alt+f", "x")
        code = s.app.wait(10)
        expect(code == 0, "File > Exit after the keys: exit code %r" % (code,))
        s.ended = True
    return case


def compositor_keys_on_box(s):
    s.open_clock()
    s.error_box()
    expect(wait_until(s.box_bar, 5, 0.2), "the error box is not shown active")
    keys_change_nothing(s, " on the error box")
    # The box still takes the keyboard: Enter closes it.
    s.c.keys("Return")
    expect(wait_until(lambda: s.box_bar() is None, 5, 0.2), "Enter did not close the error box after the keys")


def click_during_box(window):
    def case(s):
        s.open_clock()
        s.error_box()
        dialog = s.rects["dialog"]
        # The dialog's body, below either title bar, as it is with the box
        # open (its controls greyed).
        body = (dialog[0], dialog[1] + 32, dialog[2], dialog[3])
        greyed = s.quiet_shot()
        rect = s.rects[window]
        s.c.click(rect[2] - 30, rect[1] + MENU_STRIP)
        s.ticks_after(1)
        s.c.keys("Return")

        def enabled():
            # The box is gone once the dialog's controls are no longer greyed.
            shot = s.c.shot()
            region = [(0, 0, s.c.size[0], body[1]), (0, body[3], s.c.size[0], s.c.size[1]),
                      (0, 0, body[0], s.c.size[1]), (body[2], 0, s.c.size[0], s.c.size[1])]
            return shot.changed(greyed, region) is not None

        expect(wait_until(enabled, 5, 0.2) and s.alive(),
               "after a click on the %s window, Enter did not reach the box: it stays open" % window)
        if s.c.name == "weston" and window == "clock":
            # weston gives the keyboard to the topmost window left, the one
            # clicked, and a client cannot ask it for another: weston 10
            # announces no xdg_activation_v1 (nor any other activation
            # protocol), and a window mapped anew is placed anew.
            print("  (weston 10: the keyboard goes to the clicked clock window after the box; weston announces no "
                  "xdg_activation_v1, by which the program could give it back to the dialog; not checked)")
            return
        # The keyboard is back in the first field, and Enter there presses
        # OK again.
        expect(wait_until(lambda: s.active_window() == "dialog", 5, 0.2),
               "after the box, the dialog is not the active window (%r is)" % s.active_window())
        s.c.type("x")
        s.c.keys("Return")
        second = wait_until(lambda: [b for b in s.app.boxes() if b[2] == "'abcx' is not a valid time."], 10)
        expect(second, "after the box, the typing and Enter did not reach the dialog's first field: boxes %r" %
               (s.app.boxes(),))
        expect(wait_until(lambda: s.active_window() is None and s.box_bar(), 5, 0.2),
               "the second box is not the active window (%r is)" % s.active_window())
        s.c.keys("Return")
    return case


CASES = [
    ("a click on Qt's maximise box place, clock window", maximise_click("clock")),
    ("a click on Qt's maximise box place, alarm dialog", maximise_click("dialog")),
    ("a click on Qt's maximise box place, About box", maximise_click("about")),
    ("title bar boxes: clock minimise and close, dialogs close only", title_bar_boxes),
    ("the error box's title bar and caption", box_caption),
    ("box open, a click on the clock window", click_during_box("clock")),
    ("box open, a click on the alarm dialog", click_during_box("dialog")),
    ("the app id of every window, the help window's too", app_ids),
    ("the compositor's maximise and full-screen keys, clock window", compositor_maximise("clock")),
    ("the compositor's maximise and full-screen keys, alarm dialog", compositor_maximise("dialog")),
    ("the compositor's maximise and full-screen keys, About box", compositor_maximise("about")),
    ("the compositor's maximise and full-screen keys, error box", compositor_keys_on_box),
]


def run_compositor(name):
    """The failures of the table's rows under one compositor, or a reason
    for skipping it."""
    failures = []
    with Desktop(wm=False, screen="%dx%dx24" % (OUTPUT[0] + 16, OUTPUT[1] + 16)) as d:
        c = Compositor(d, name)
        c.start()
        for title, case in CASES:
            s = Session(c, {"WAYLAND_DEBUG": "1"} if case is app_ids else None)
            began = time.monotonic()
            try:
                case(s)
                if not s.ended:
                    s.expect_alive(title)
                print("%s: %s: ok (%.1f s)" % (name, title, time.monotonic() - began))
            except RowFailed as e:
                failures.append("%s: %s: %s" % (name, title, e))
                print("%s: %s: FAIL: %s" % (name, title, e))
            finally:
                s.stop()
                wait_until(lambda: c.shot().changed(c.background, c.parked_pointer()) is None, 10, 0.2)
    return failures


def main():
    failures = []
    # WEKKARY_TEST_ROWS: only the rows whose titles contain it.
    only = os.environ.get("WEKKARY_TEST_ROWS")
    if only:
        CASES[:] = [(title, case) for title, case in CASES if only in title]
    # WEKKARY_TEST_COMPOSITORS: only these (comma-separated).
    names = os.environ.get("WEKKARY_TEST_COMPOSITORS", "weston,mutter").split(",")
    for name in names:
        failures += run_compositor(name)
    if failures:
        print("FAIL: %d rows failed:\n  %s" % (len(failures), "\n  ".join(failures)), file=sys.stderr)
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
