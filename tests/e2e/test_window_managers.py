"""The window operations under each of the window managers users have, one
table run through the same rows (Xvfb, X11 mode, each window manager with a
private session bus; mutter and kwin_wayland as Wayland compositors with the
program on their Xwayland). Each row starts the program afresh; a failing row
is reported and the next one runs:

  - window operations: the clock window minimised turns the program into
    its one icon window "Wekkary", which stays; restoring the icon brings
    back exactly the windows that were shown, with the window that had the
    focus active, and F1 asks for that window's help; closing the About box
    activates the window that was active before it; the About box and the
    dialog minimised by the window manager come back normal and active when
    asked for (mutter refuses to minimise them at all, as their hints offer
    no minimise, which the test checks instead); rolling the clock window up
    (shading) is not minimising;
  - the error box keeps the keyboard: a click on the clock window, then on
    the dialog, while the box is open leaves the box active, and Enter,
    typed without activating anything, closes it; the dialog is active after;
  - a fixed size stays fixed: minimise offered on the clock window only,
    maximise nowhere; full-screen and maximise asked for as a pager does, and
    the window manager's own keys, leave every window at its size and place;
  - the window class: every window of the program is "wekkary", "Wekkary";
  - the help window is the program's: its icon is the program's icon and its
    class "Wekkary".

How each window manager is driven, and what it cannot do:
  - openbox draws a minimise button on every window; the test sends the same
    request as that button (WM_CHANGE_STATE, as xdotool windowminimize does).
  - mutter draws no minimise button at all (close only, even on the clock
    window): a user minimises from a taskbar or the window menu, which send
    the same WM_CHANGE_STATE request the test sends.
  - KWin draws minimise only on the dialogs; xfwm4 draws it on every window.
  - None of them shows icons on the desktop: the icon is restored the way a
    taskbar does it, by _NET_ACTIVE_WINDOW (wmctrl -a).
  - plasma is KWin with plasmashell and its panel (the task manager's own
    rows are in test_plasma.py).
  - mutter-wayland and kwin-wayland run nested, with their X11 backends, in
    the Xvfb, and the keys and clicks go to the Xvfb: their headless backends
    (mutter --headless, kwin_wayland --virtual) take no such input (XTEST on
    mutter's Xwayland reaches no window; on KWin's it goes to the program
    straight past KWin, which then never sees a click or its own Alt+F4).
WEKKARY_WMS (comma-separated) runs a part of the table.
"""

import os
import re
import shutil
import subprocess
import sys
import time

from desktop import WINDOW_MANAGERS, Desktop, check, end_rows, run_rows, wait_until

DIALOG = "Please Set Alarm Times...."
CLOCK_HELP = "The clock window - Help"
DIALOG_HELP = "Setting alarms - Help"


def stays(predicate, seconds, interval=0.05):
    """True when predicate holds at every poll for the whole time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not predicate():
            return False
        time.sleep(interval)
    return True


class Case:
    """The program on one desktop, with its windows found by title."""

    def __init__(self, d, wm, label=None, env=None):
        self.d = d
        self.wm = wm
        self.label = label or wm
        self.app = d.start(env=env)
        self.clock = d.wait_window("Dovrenix")
        # The window manager has taken the new window on: it manages it and
        # has made it the active window.
        self.check(wait_until(lambda: self.active_name() == "Dovrenix", 10),
                   "started, the active window is %r, not the clock window" % self.active_name())

    def check(self, condition, message):
        check(condition, "%s: %s" % (self.label, message))

    def names(self):
        return sorted(name for wid, name in self.d.mapped_windows() if self.d.is_viewable(wid) or name == "Wekkary")

    def active_name(self):
        active = self.d.active_window()
        for wid, name in self.d.mapped_windows():
            if wid == active:
                return name
        return None

    def wait_active(self, name, what):
        seen = []  # each active window seen while waiting, in turn

        def active():
            now = self.active_name()
            if not seen or seen[-1] != now:
                seen.append(now)
            return now == name
        got = wait_until(active, 5)
        self.check(got, "%s: the active window is %r, not %r (seen while waiting: %r)" % (
            what, self.active_name(), name, seen))
        # The window manager may hand the activation on a moment later.
        self.check(stays(lambda: self.active_name() == name, 0.7),
                   "%s: %r was active, then %r" % (what, name, self.active_name()))

    def help_for(self, title, what):
        """F1 into the active window shows the help window at title; it is
        closed again."""
        self.d.key(None, "F1")
        shown = wait_until(lambda: self.d.find_windows(title), 10)
        others = [n for _, n in self.d.mapped_windows() if n.endswith(" - Help")]
        self.check(shown, "%s: F1 showed %r, not %r" % (what, others, title))
        self.d.run_tool(["wmctrl", "-i", "-c", str(shown[0])], check_rc=False)
        self.check(wait_until(lambda: not self.d.find_windows(title), 5), "the help window did not close")

    def menu(self, title_x, item_y):
        """Picks a menu item of the clock window with the mouse (the keyboard
        path through the menu bar is tested elsewhere): the menu's title at
        title_x, then the item at item_y, both from the client's top-left."""
        x, y, _, _ = self.d.geometry(self.clock)["client"]
        self.click_at(x + title_x, y + 9, "the menu bar")
        self.check(wait_until(lambda: self.d.menus(self.app), 10), "a click on the menu bar pulled down no menu")
        self.click_at(x + title_x + 25, y + item_y, "the menu")

    def click_at(self, x, y, what):
        """A click at (x, y) on the screen, once the pointer is seen there."""
        self.check(self.d.point(x, y), "the pointer did not reach %s at %r: it is at %r" % (what, (x, y),
                                                                                         self.d.pointer()))
        self.d.run_tool(["xdotool", "click", "1"])

    def open_dialog(self):
        self.menu(15, 31)  # File > Set Alarms
        dialog = self.d.wait_window(DIALOG, timeout=10)
        self.wait_active(DIALOG, "File > Set Alarms")
        return dialog

    def open_about(self):
        self.menu(60, 77)  # Help > About
        about = self.d.wait_window("About", timeout=10)
        self.wait_active("About", "Help > About")
        return about

    def minimise_and_restore(self, focused, focused_name, help_title):
        """With the clock window, the dialog and the About box shown and
        focused active, the clock window is minimised and the icon restored."""
        # (Read empty for a moment now and then on a loaded machine: twice in
        # about fifteen runs, under mutter and KWin.)
        shown = wait_until(self.names, 5)
        self.d.activate(focused)
        self.wait_active(focused_name, "before minimising")
        self.d.minimise(self.clock)
        self.check(wait_until(lambda: self.names() == ["Wekkary"], 5),
                   "minimised, the program shows %r, not its icon alone" % self.names())
        self.check(stays(lambda: self.names() == ["Wekkary"], 1.5),
                   "the icon did not stay: the program shows %r" % self.names())
        icon = self.d.find_windows("Wekkary", only_visible=False)
        icon = [w for w in icon if self.d.window_state(w)[1] == "Iconic"]
        self.check(len(icon) == 1, "no iconified window 'Wekkary'")

        self.d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
        self.check(wait_until(lambda: self.names() == shown, 5),
                   "restored, the program shows %r, not %r" % (self.names(), shown))
        self.check(stays(lambda: self.names() == shown, 1.0), "after restoring: %r" % self.names())
        self.wait_active(focused_name, "after restoring")
        self.help_for(help_title, "after restoring")

    def iconic(self, wid):
        atoms, state = self.d.window_state(wid)
        return state == "Iconic" and "_NET_WM_STATE_HIDDEN" in atoms

    def program_shown(self):
        return self.d.is_viewable(self.clock) and "Wekkary" not in self.names()

    def minimised_window_shown_again(self):
        """The About box and the dialog minimised by the window manager (its
        button, or a taskbar) come back normal and active on Help > About and
        File > Set Alarms; the program itself stays shown."""
        d = self.d
        for name, show in (("About", self.open_about), (DIALOG, self.open_dialog)):
            wid = d.wait_window(name) if d.find_windows(name) else show()
            d.minimise(wid)
            if self.wm.startswith("mutter"):
                # mutter keeps to the hints (no minimise box on either): it
                # refuses the request, so the window never becomes an icon.
                witness_minimise(self, wid)
                self.check(stays(lambda: not self.iconic(wid) and d.is_viewable(wid), 1.0),
                           "mutter minimised %s, whose hints offer no minimise" % name)
                continue
            self.check(wait_until(lambda: self.iconic(wid), 5), "%s was not minimised" % name)
            self.check(stays(self.program_shown, 1.0), "minimising %s minimised the program: %r" % (name, self.names()))
            show()
            self.check(wait_until(lambda: d.is_viewable(wid) and not self.iconic(wid), 5),
                       "shown again, %s stays an icon: %r" % (name, d.window_state(wid)))
            self.wait_active(name, "%s shown again" % name)
        d.activate(d.wait_window(DIALOG))
        d.key(None, "Escape")  # the dialog's Cancel
        self.check(wait_until(lambda: not d.find_windows(DIALOG), 5), "Esc did not close the dialog")
        about = d.wait_window("About")
        d.activate(about)
        d.key(None, "Return")
        self.check(wait_until(lambda: not d.find_windows("About"), 5), "Enter did not close the About box")

    def rolled_up_is_not_minimised(self):
        """Rolling the clock window up (shading) leaves the program shown, the
        clock window rolled up; rolled down again it is as before."""
        d = self.d
        outer = d.geometry(self.clock)["outer"]
        ways = [("wmctrl", lambda: d.run_tool(["wmctrl", "-i", "-r", str(self.clock), "-b", "add,shaded"]),
                 lambda: d.run_tool(["wmctrl", "-i", "-r", str(self.clock), "-b", "remove,shaded"]))]
        if self.wm == "openbox":
            # openbox rolls a window up on a wheel turn over its title bar.
            title = (str(outer[0] + outer[2] // 2), str(outer[1] + 8))
            ways.append(("the mouse wheel over the title bar",
                         lambda: d.run_tool(["xdotool", "mousemove", "--sync", *title, "click", "4"]),
                         # The pointer is there already (--sync would wait for it to move).
                         lambda: d.run_tool(["xdotool", "click", "5"])))
        for way, shade, unshade in ways:
            shade()
            self.check(wait_until(lambda: "_NET_WM_STATE_SHADED" in d.window_state(self.clock)[0], 5),
                       "%s did not roll the clock window up" % way)
            # (KWin hides the other windows of the program while its main
            # window is rolled up; the program's own state stays as it was.)
            self.check(stays(lambda: "Wekkary" not in self.names(), 1.0),
                       "rolled up by %s, the program turned into its icon: %r" % (way, self.names()))
            unshade()
            self.check(wait_until(lambda: d.is_viewable(self.clock) and
                                  "_NET_WM_STATE_SHADED" not in d.window_state(self.clock)[0], 5),
                       "rolled down by %s, the clock window is not back: %r" % (way, d.window_state(self.clock)))
            self.check(stays(self.program_shown, 0.5), "after %s: %r" % (way, self.names()))

    def run(self):
        d = self.d
        # Activation on hide: the About box from the clock window hands the
        # activation back to the clock window.
        self.open_about()
        d.key(None, "Return")
        self.check(wait_until(lambda: not d.find_windows("About"), 5), "Enter did not close the About box")
        self.wait_active("Dovrenix", "the About box closed")

        # To the dialog when the dialog was in front of the clock window.
        dialog = self.open_dialog()
        about = self.open_about()
        d.activate(dialog)
        self.wait_active(DIALOG, "the dialog activated")
        d.activate(about)
        self.wait_active("About", "the About box activated")
        d.key(None, "Return")
        self.check(wait_until(lambda: not d.find_windows("About"), 5), "Enter did not close the About box")
        self.wait_active(DIALOG, "the About box over the dialog closed")

        # Minimise and restore with all three shown, the focus in the clock
        # window, then in the dialog.
        about = self.open_about()
        self.minimise_and_restore(self.clock, "Dovrenix", CLOCK_HELP)
        self.minimise_and_restore(dialog, DIALOG, DIALOG_HELP)
        d.activate(about)
        d.key(None, "Return")
        self.check(wait_until(lambda: not d.find_windows("About"), 5), "Enter did not close the About box")

        self.minimised_window_shown_again()
        self.rolled_up_is_not_minimised()
        self.exit()

    def exit(self):
        self.d.key(self.clock, "alt+F4")
        code = self.app.wait(10)
        self.check(code == 0, "exit code %r" % code)

    def click(self, wid, where):
        """A real click into the window's client area at (x, y) from its
        top-left; negative values count from the right and bottom."""
        x, y, w, h = self.d.geometry(wid)["client"]
        px = x + (where[0] if where[0] >= 0 else w + where[0])
        py = y + (where[1] if where[1] >= 0 else h + where[1])
        self.click_at(px, py, "window %#x" % wid)

    def box_shown(self):
        return [w for w in self.d.find_windows("Wekkary") if self.d.is_viewable(w)]

    def error_box_keeps_the_keyboard(self):
        """A bad entry in the dialog shows the box active; a click on the clock
        window, then on the dialog, leaves the box active with the keyboard:
        Enter, typed without activating anything, closes it, the dialog is
        active again and F1 asks for its help."""
        d = self.d
        dialog = self.open_dialog()
        d.key(None, "Tab", "Tab", "Tab", "Tab")
        d.run_tool(["xdotool", "type", "--delay", "50", "abc"])
        d.key(None, "Return")
        self.check(wait_until(self.box_shown, 5), "no message box appeared")
        self.wait_active("Wekkary", "the error box shown")
        # The clock window's label, then the dialog's empty top-left corner.
        for wid, what, where in ((self.clock, "the clock window", (30, -10)), (dialog, "the dialog", (4, 4))):
            self.click(wid, where)
            self.wait_active("Wekkary", "a click on %s while the box is open" % what)
        d.key(None, "Return")
        self.check(wait_until(lambda: not self.box_shown(), 5), "Enter did not close the box: the keys went elsewhere")
        self.wait_active(DIALOG, "the error box closed")
        self.help_for(DIALOG_HELP, "after the error box")
        self.exit()

    def fixed_size_stays_fixed(self):
        """The clock window offers minimise and no maximise, the dialogs
        neither (Motif hints); no window manager offers to maximise them; and
        neither full-screen nor maximise, asked for as a pager or the window
        menu asks, nor the window manager's own keys, leave any of the three
        windows at another size or place."""
        windows = [("the clock window", self.clock, True), ("the dialog", self.open_dialog(), False),
                   ("the About box", self.open_about(), False)]
        witness = Witness(self)
        try:
            self.sizes_stay_fixed(windows, witness)
        finally:
            witness.close()
        self.exit()

    def sizes_stay_fixed(self, windows, witness):
        d = self.d
        for what, wid, minimise in windows:
            hints = motif_hints(d, wid)
            self.check(hints is not None, "%s has no Motif hints" % what)
            functions, decorations = hints
            self.check(bool(functions & MWM_FUNC_MINIMIZE) == minimise and bool(decorations & MWM_DECOR_MINIMIZE) ==
                       minimise, "%s: minimise offered %s, wanted %s (Motif hints %#x, %#x)" % (
                           what, bool(functions & MWM_FUNC_MINIMIZE), minimise, functions, decorations))
            self.check(not functions & MWM_FUNC_MAXIMIZE and not decorations & MWM_DECOR_MAXIMIZE,
                       "%s offers maximise (Motif hints %#x, %#x)" % (what, functions, decorations))
            allowed = d.xprop(wid, "_NET_WM_ALLOWED_ACTIONS")
            self.check("_NET_WM_ACTION_MAXIMIZE" not in allowed, "%s: %s" % (what, allowed.strip()))
            before = d.geometry(wid)["client"]
            commands = [("full-screen (wmctrl)", ["wmctrl", "-i", "-r", str(wid), "-b", "add,fullscreen"]),
                        ("maximise (wmctrl)", ["wmctrl", "-i", "-r", str(wid), "-b", "add,maximized_vert,maximized_horz"])]
            commands += [("the key %s" % key, ["xdotool", "key", key]) for key in SIZE_KEYS.get(self.wm.split("-")[0], [])]
            for how, command in commands:
                d.activate(wid)
                d.run_tool(command, check_rc=False)
                # The same asked of a window that may change its size, after
                # this one: once that has changed, the window manager has
                # taken this request too, and the span watched starts after it.
                witness.takes(command, wid)

                def back():
                    atoms = d.window_state(wid)[0]
                    return (d.geometry(wid)["client"] == before and not atoms & SIZE_STATES)
                self.check(wait_until(back, 5) and stays(back, 1.0), "%s: %s left it at %r, %r, not %r" % (
                    what, how, d.geometry(wid)["client"], sorted(d.window_state(wid)[0]), before))

    def window_class(self):
        """Every window of the program has the class "wekkary", "Wekkary",
        from which shells find its desktop entry (wekkary.desktop), or, with
        none installed, its name."""
        d = self.d
        self.open_dialog()
        windows = [int(w) for w in d.run_tool(["xdotool", "search", "--pid", str(self.app.pid)]).split()]
        self.check(windows, "no window carries the program's pid")
        for wid in windows:
            wm_class = d.xprop(wid, "WM_CLASS").strip()
            self.check(wm_class.endswith('= "wekkary", "Wekkary"'), "window %#x: %s" % (wid, wm_class))
        self.exit()

    def help_window_is_the_programs(self):
        """The help window carries the program's icon and its class, so that
        it groups with the program."""
        d = self.d
        d.key(self.clock, "F1")
        shown = wait_until(lambda: d.find_windows(CLOCK_HELP), 10)
        self.check(shown, "F1 showed no help window")
        icon = icon_numbers(d, self.clock)
        self.check(icon, "the clock window has no icon")
        self.check(icon_numbers(d, shown[0]) == icon, "the help window's icon is not the program's: %s" %
                   d.xprop(shown[0], "_NET_WM_ICON").strip()[:60])
        wm_class = d.xprop(shown[0], "WM_CLASS").strip()
        self.check(wm_class.endswith('= "wekkary-help", "Wekkary"'), "the help window: %s" % wm_class)
        d.run_tool(["wmctrl", "-i", "-c", str(shown[0])], check_rc=False)
        self.exit()


# The states that change a window's size.
SIZE_STATES = {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}


class Witness:
    """A window that may change its size or be minimised (xlogo, in the
    bottom right corner, clear of the program's windows), given the same
    request after one of
    the program's windows: the window manager takes requests in the order
    they come, so once the witness has changed, the request before it has
    been taken too. Keys go to the witness activated by a click, which
    reaches the window manager the way the keys do."""

    TITLE = "wekkary-witness"

    def __init__(self, case):
        self.case, self.d = case, case.d
        self.proc = self.d._spawn(["xlogo", "-title", self.TITLE, "-geometry", "160x120-40-40"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wid = self.d.wait_managed(self.TITLE)
        case.check(wait_until(lambda: self.d.is_viewable(self.wid), 10), "the witness window is not shown")

    def shape(self):
        atoms, state = self.d.window_state(self.wid)
        return self.d.geometry(self.wid)["client"], atoms & SIZE_STATES, state

    def takes(self, command, wid):
        """Runs command on the witness: xdotool's keys typed into it, any
        other with the witness in place of wid. Waits until it changed, then
        puts it back (normal, shown)."""
        d, before = self.d, self.shape()
        if command[:2] == ["xdotool", "key"]:
            # (Its place read again until the pointer gets there: put back
            # from the last request, it may still be moving; and the pointer
            # left where the last click was leaves KWin nothing to pass on.)
            def pointed():
                # From the corner, so that there is a motion to pass on.
                d.run_tool(["xdotool", "mousemove", "0", "0"])
                x, y, w, h = d.geometry(self.wid)["client"]
                return d.point(x + w - 12, y + h - 12, timeout=1)
            self.case.check(wait_until(pointed, 10), "the pointer did not reach the witness window: it is at %r" %
                            (d.pointer(),))
            d.run_tool(["xdotool", "click", "1"])
            self.case.check(wait_until(lambda: d.active_window() == self.wid, 5),
                            "a click on the witness window did not activate it")
            d.run_tool(command, check_rc=False)
        else:
            d.run_tool([str(self.wid) if arg == str(wid) else arg for arg in command], check_rc=False)
        changed = wait_until(lambda: self.shape() != before, 5)
        self.case.check(changed, "%s did not change a window that may change its size: the request was not "
                        "seen to arrive" % " ".join(command))
        d.run_tool(["wmctrl", "-i", "-r", str(self.wid), "-b", "remove,fullscreen"], check_rc=False)
        d.run_tool(["wmctrl", "-i", "-r", str(self.wid), "-b", "remove,maximized_vert,maximized_horz"],
                   check_rc=False)
        if self.shape()[2] == "Iconic":
            d.run_tool(["wmctrl", "-i", "-a", str(self.wid)], check_rc=False)
        self.case.check(wait_until(lambda: not self.shape()[1] and self.shape()[2] == "Normal", 5),
                        "the witness window stays %r" % (self.shape(),))

    def close(self):
        """Ends xlogo; waits until its window is gone."""
        self.proc.kill()
        self.proc.wait()
        wait_until(lambda: not self.d.find_windows(self.TITLE, only_visible=False), 5)


def witness_minimise(case, wid):
    """Waits until the window manager has taken the request to minimise wid
    made just before (a witness window, asked the same after it, is seen
    minimised)."""
    witness = Witness(case)
    try:
        witness.takes(["xdotool", "windowminimize", str(wid)], wid)
    finally:
        witness.close()


# The Motif hints' bits for what the window manager should offer.
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x08, 0x10
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40

# Each window manager's own keys that would change a window's size, as set
# out of the box: xfwm4's full-screen and maximise, mutter's maximise and
# tiling, KWin's maximise.
SIZE_KEYS = {"xfwm4": ["alt+F11", "alt+F10"], "mutter": ["super+Up", "super+Left"], "kwin": ["super+Page_Up"],
             "plasma": ["super+Page_Up"]}


def motif_hints(d, wid):
    """(functions, decorations) of the window's _MOTIF_WM_HINTS, None without them."""
    numbers = re.findall(r"0x[0-9a-f]+|\d+", d.xprop(wid, "_MOTIF_WM_HINTS").partition("=")[2])
    if len(numbers) < 3:
        return None
    return int(numbers[1], 0), int(numbers[2], 0)


def icon_numbers(d, wid):
    """The window's _NET_WM_ICON as its list of numbers."""
    out = d.run_tool(["xprop", "-id", str(wid), "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                     check_rc=False)
    return re.findall(r"\d+", out.partition("=")[2])


ROWS = [
    ("window operations", Case.run),
    ("the error box keeps the keyboard", Case.error_box_keeps_the_keyboard),
    ("a fixed size stays fixed", Case.fixed_size_stays_fixed),
    ("the window class", Case.window_class),
    ("the help window is the program's", Case.help_window_is_the_programs),
]


# The programs each entry needs beyond the X tools, with their packages.
NEEDS = {"openbox": [("openbox", "openbox")], "mutter": [("mutter", "mutter")],
         "kwin": [("kwin_x11", "kwin-x11")], "xfwm4": [("xfwm4", "xfwm4")],
         "mutter-wayland": [("mutter", "mutter"), ("Xwayland", "xwayland")],
         "kwin-wayland": [("kwin_wayland", "kwin-wayland"), ("Xwayland", "xwayland")],
         "plasma": [("kwin_x11", "kwin-x11"), ("plasmashell", "plasma-desktop")]}


def skip_reason(wm):
    """Why the entry cannot run here, or None."""
    missing = ["%s (package %s)" % (program, package) for program, package in NEEDS.get(wm, [])
               if not shutil.which(program)]
    if missing:
        return "not installed: %s; ./setup.sh installs it" % ", ".join(missing)
    return None


def wanted_window_managers():
    """The window managers of WEKKARY_WMS (comma-separated), else all."""
    wanted = os.environ.get("WEKKARY_WMS")
    return wanted.split(",") if wanted else list(WINDOW_MANAGERS)


def main():
    failed = []
    for wm in wanted_window_managers():
        skip = skip_reason(wm)
        if skip:
            print("%s: skipped: %s" % (wm, skip))
            continue
        with Desktop(wm=wm) as d:
            failed += run_rows(wm, ROWS, lambda _, row: row(Case(d, wm)), d.stop_program)
    return end_rows(failed)


if __name__ == "__main__":
    sys.exit(main())
