"""The program in the full GNOME Shell (gnome-shell --headless, a Wayland
session with the program on its Xwayland), driven as a user drives it: keys
and clicks as the shell's own virtual input devices, the windows and the
overview read from the shell. Each row starts the program afresh; a failing
row is reported and the next one runs:

  - the error box keeps the keyboard: with "'abc' is not a valid time." open,
    a click on the clock window and on the dialog leaves the box active,
    Enter closes it, the dialog is active after;
  - a fixed size stays fixed: the shell offers maximise on no window and
    minimise on the clock window only; maximise and full-screen asked for as
    a pager asks (_NET_WM_STATE), and the shell's keys (Super+Up, Super+Left)
    leave every window at its size (Super+Up is seen to maximise xlogo);
  - the window class: every window of the program is "wekkary", "Wekkary";
  - the help window is the program's: its icon is the program's, its class
    "wekkary-help", "Wekkary", and the shell counts it as the program's
    application (the desktop entry and its icons installed, as a package
    installs them);
  - minimise and restore by Alt+Tab, and by the overview: the minimised
    program shows in the overview as any minimised window does (a preview
    with the application's icon at its full size, "Wekkary" on hover), and a
    click on its icon brings back the windows that were shown, with the one
    that was active active. The preview's size is printed.

The program is minimised with the request a window menu or taskbar sends
(WM_CHANGE_STATE): the shell draws no minimise button. Skipped (exit 77)
where gnome-shell is not installed.
"""

import os
import shutil
import sys

from desktop import check, end_rows, run_rows, wait_until
from gnome_shell import GnomeShell, ShellError
from test_window_managers import CLOCK_HELP, DIALOG, icon_numbers, stays

SKIP = 77
ICON_SIZE = 64  # the overview's application icon on every window's preview


class Case:
    def __init__(self, s):
        self.s = s
        self.app = s.start()
        self.wait(lambda: self.window("Dovrenix"), 30, "the clock window did not appear")
        self.wait(lambda: self.s.focus_title() == "Dovrenix", 10, "the clock window is not active")

    def wait(self, predicate, timeout, message):
        check(wait_until(predicate, timeout), message)

    def mine(self):
        return [w for w in self.s.windows() if w["pid"] == self.app.pid]

    def window(self, title):
        found = [w for w in self.mine() if w["title"] == title]
        return found[0] if found else None

    def shown(self):
        """Titles of the program's windows the shell shows (not minimised)."""
        return sorted(w["title"] for w in self.mine() if not w["minimized"])

    def client(self, title):
        """x, y, w, h of the window's own X window on the screen."""
        xid = self.window(title)["xid"]
        out = self.s.run_tool(["xwininfo", "-id", xid])
        field = lambda label: int(out.split(label + ":")[1].split()[0])
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def click(self, title, where):
        x, y, w, h = self.client(title)
        self.s.click(x + (where[0] if where[0] >= 0 else w + where[0]), y + (where[1] if where[1] >= 0 else h + where[1]))

    def wait_active(self, title, what):
        self.wait(lambda: self.s.focus_title() == title, 5,
                  "%s: the active window is %r, not %r" % (what, self.s.focus_title(), title))
        check(stays(lambda: self.s.focus_title() == title, 0.7),
              "%s: %r was active, then %r" % (what, title, self.s.focus_title()))

    def menus(self):
        """How many of the program's menus the shell shows (its override-
        redirect windows, drawn)."""
        return self.s.eval("global.get_window_actors().filter(a => a.mapped && a.meta_window.get_pid() === %d && "
                           "a.meta_window.is_override_redirect()).length" % self.app.pid)

    def menu(self, title_x, item_y):
        self.click("Dovrenix", (title_x, 9))
        self.wait(self.menus, 10, "a click on the menu bar pulled down no menu")
        self.click("Dovrenix", (title_x + 25, item_y))

    def open_dialog(self):
        self.menu(15, 31)  # File > Set Alarms
        self.wait(lambda: self.window(DIALOG), 10, "File > Set Alarms showed no dialog")
        self.wait_active(DIALOG, "File > Set Alarms")

    def open_about(self):
        self.menu(60, 77)  # Help > About
        self.wait(lambda: self.window("About"), 10, "Help > About showed no About box")
        self.wait_active("About", "Help > About")

    def activate(self, title):
        self.s.eval("global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() === %r)[0]"
                    ".activate(global.get_current_time())" % title)
        self.wait_active(title, "%s activated" % title)

    def exit(self):
        self.activate("Dovrenix")
        self.s.key("alt+F4")
        code = self.app.wait(10)
        check(code == 0, "exit code %r" % code)

    # -- rows -------------------------------------------------------------------
    def error_box_keeps_the_keyboard(self):
        self.open_dialog()
        self.s.key("Tab", "Tab", "Tab", "Tab")
        self.s.type("abc")
        self.s.key("Return")
        self.wait(lambda: self.window("Wekkary") and not self.window("Wekkary")["minimized"], 5, "no message box")
        self.wait_active("Wekkary", "the error box shown")
        for title, what, where in (("Dovrenix", "the clock window", (30, -10)), (DIALOG, "the dialog", (4, 4))):
            self.click(title, where)
            self.wait_active("Wekkary", "a click on %s while the box is open" % what)
        self.s.key("Return")
        self.wait(lambda: not self.window("Wekkary"), 5, "Enter did not close the box: the keys went elsewhere")
        self.wait_active(DIALOG, "the error box closed")
        self.exit()

    def fixed_size_stays_fixed(self):
        self.open_dialog()
        self.open_about()
        witness = Witness(self)
        try:
            self.sizes_stay_fixed(witness)
        finally:
            witness.close()
        self.keys_arrive()
        self.exit()

    def sizes_stay_fixed(self, witness):
        for title, minimise in (("Dovrenix", True), (DIALOG, False), ("About", False)):
            w = self.window(title)
            check(not w["can_maximize"], "the shell offers to maximise %s" % title)
            check(w["can_minimize"] == minimise, "%s: the shell offers minimise %s, wanted %s" % (
                title, w["can_minimize"], minimise))
            before = (w["frame"], self.client(title))
            ways = [("maximise", ["-b", "add,maximized_vert,maximized_horz"]), ("full-screen", ["-b", "add,fullscreen"])]
            ways = [(how, lambda xid, args=args: self.s.run_tool(["wmctrl", "-i", "-r", xid] + args, check_rc=False))
                    for how, args in ways]
            ways += [("the key " + key, lambda xid, key=key: self.s.key(key)) for key in ("super+Up", "super+Left")]
            for how, do in ways:
                self.activate(title)
                do(w["xid"])
                # The same asked of a window that may change its size, after
                # this one: once that has changed, the shell has taken this
                # request too, and the span watched starts after it.
                witness.takes(how, do)

                def back():
                    w = self.window(title)
                    return (w["frame"], self.client(title)) == before and not w["maximized"] and not w["fullscreen"]
                check(wait_until(back, 5) and stays(back, 1.0), "%s: %s left it at %r, not %r (%r)" % (
                    title, how, (self.window(title)["frame"], self.client(title)), before, self.window(title)))

    def keys_arrive(self):
        """The witness that the shell's own keys arrive: Super+Up maximises a
        window that may be maximised (xlogo)."""
        logo = self.s.spawn(["xlogo", "-title", "wekkary-logo"])
        try:
            self.wait(lambda: [w for w in self.s.windows() if w["title"] == "wekkary-logo"], 10, "xlogo did not appear")
            self.activate("wekkary-logo")
            self.s.key("super+Up")
            self.wait(lambda: [w for w in self.s.windows() if w["title"] == "wekkary-logo" and w["maximized"] == 3], 5,
                      "Super+Up did not maximise xlogo: the shell's keys did not arrive")
        finally:
            logo.kill()
            logo.wait()

    def meta(self, title):
        return ("global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() === %r)[0]" % title)

    def window_class(self):
        self.open_dialog()
        self.open_about()
        for w in self.mine():
            check((w["instance"], w["wm_class"]) == ("wekkary", "Wekkary"), "%s: class %r, %r" % (
                w["title"], w["instance"], w["wm_class"]))
        self.exit()

    def help_window_is_the_programs(self):
        self.s.key("F1")
        helps = lambda: [w for w in self.s.windows() if w["title"] == CLOCK_HELP]
        self.wait(helps, 10, "F1 showed no help window")
        help_window, clock = helps()[0], self.window("Dovrenix")
        icon = icon_numbers(self.s, clock["xid"])
        check(icon, "the clock window has no icon")
        check(icon_numbers(self.s, help_window["xid"]) == icon, "the help window's icon is not the program's")
        check((help_window["instance"], help_window["wm_class"]) == ("wekkary-help", "Wekkary"),
              "the help window's class: %r, %r" % (help_window["instance"], help_window["wm_class"]))
        check(help_window["app"] == clock["app"], "the shell counts the help window as %r, the program as %r" % (
            help_window["app"], clock["app"]))
        self.s.eval(self.meta(CLOCK_HELP) + ".delete(global.get_current_time())")
        self.wait(lambda: not helps(), 5, "the help window did not close")
        self.exit()

    def minimise(self, active):
        """With the clock window, the dialog and the About box shown and active
        active, the program is minimised into its icon."""
        self.open_dialog()
        self.open_about()
        shown = self.shown()
        self.activate(active)
        self.s.run_tool(["xdotool", "windowminimize", self.window("Dovrenix")["xid"]])
        seen = []  # the program's windows as last read

        def icon_only():
            seen[:] = [self.mine()]
            return [w["title"] for w in seen[0]] == ["Wekkary"] and seen[0][0]["minimized"]
        check(wait_until(icon_only, 5), "minimised, the program shows %r, not its icon alone" % seen)
        check(stays(icon_only, 1.0), "the icon did not stay: %r" % seen)
        return shown

    def restored(self, shown, active, how):
        self.wait(lambda: self.shown() == shown, 5, "restored by %s, the program shows %r, not %r" % (
            how, self.shown(), shown))
        check(stays(lambda: self.shown() == shown, 1.0), "after restoring by %s: %r" % (how, self.shown()))
        self.wait_active(active, "restored by %s" % how)

    def restore_by_alt_tab(self):
        for active in (DIALOG, "About"):
            shown = self.minimise(active)
            self.s.key_down("alt")
            self.s.key("Tab")
            self.wait(lambda: self.s.eval("Main.modalCount > 0"), 5, "Alt+Tab showed no switcher")
            self.s.key_up("alt")
            self.restored(shown, active, "Alt+Tab")
        self.exit()

    def restore_by_the_overview(self):
        shown = self.minimise(DIALOG)
        self.s.eval("Main.overview.show()")
        self.wait(lambda: self.s.eval("Main.overview.visible && !Main.overview.animationInProgress"), 10,
                  "the overview did not open")
        previews = self.s.wait(lambda: [p for p in self.s.previews() if p["title"] == "Wekkary" and p["mapped"]], 5,
                               "the overview shows no 'Wekkary'")
        p = previews[0]
        print("the overview's preview of 'Wekkary': window clone %.1f x %.1f px, icon %.1f x %.1f px" % (
            p["clone"][2], p["clone"][3], p["icon"][2], p["icon"][3]))
        check(p["icon"][2] >= ICON_SIZE - 1 and p["icon"][3] >= ICON_SIZE - 1,
              "the overview shows the program's icon at %.1f x %.1f px, not %d px" % (
                  p["icon"][2], p["icon"][3], ICON_SIZE))
        check(p["clone"][2] >= ICON_SIZE / 2 and p["clone"][3] >= ICON_SIZE / 2,
              "the overview shows the program as a %.1f x %.1f px target" % (p["clone"][2], p["clone"][3]))
        x, y, w, h = p["icon"]
        self.s.move(x + w / 2, y + h / 2)
        self.wait(lambda: [q for q in self.s.previews() if q["caption"] == "Wekkary"], 5,
                  "pointing at the icon shows no caption 'Wekkary'")
        self.s.click(x + w / 2, y + h / 2)
        self.wait(lambda: not self.s.eval("Main.overview.visible"), 5, "a click on the icon left the overview open")
        self.restored(shown, DIALOG, "a click in the overview")
        self.exit()


class Witness:
    """A window that may change its size (xlogo, in the bottom right corner,
    clear of the program's windows), given the same request after one of
    the program's windows: the shell takes requests in the order they come,
    so once the witness has changed, the request before it has been taken
    too. Keys go to the witness activated by a click of the same virtual
    devices that type them."""

    TITLE = "wekkary-logo"

    def __init__(self, case):
        self.case, self.s = case, case.s
        self.proc = self.s.spawn(["xlogo", "-title", self.TITLE, "-geometry", "160x120-40-40"])
        case.wait(self.window, 10, "xlogo did not appear")

    def window(self):
        found = [w for w in self.s.windows() if w["title"] == self.TITLE]
        return found[0] if found else None

    def shape(self):
        w = self.window()
        return w["frame"], w["maximized"], w["fullscreen"]

    def takes(self, how, do):
        """Asks the witness what do(xid) asks; waits until it changed, then
        puts it back."""
        before = self.shape()
        if how.startswith("the key"):
            x, y, w, h = self.window()["frame"]
            self.s.click(x + w - 12, y + h - 12)
            self.case.wait(lambda: self.s.focus_title() == self.TITLE, 5, "a click on xlogo did not activate it")
        do(self.window()["xid"])
        self.case.wait(lambda: self.shape() != before, 5,
                       "%s did not change xlogo, which may change its size: the request was not seen to arrive" % how)
        self.s.eval(self.case.meta(self.TITLE) + ".unmake_fullscreen()")
        self.s.eval(self.case.meta(self.TITLE) + ".unmaximize(imports.gi.Meta.MaximizeFlags.BOTH)")
        self.case.wait(lambda: not self.shape()[1] and not self.shape()[2], 5, "xlogo stays %r" % (self.shape(),))

    def close(self):
        self.proc.kill()
        self.proc.wait()
        wait_until(lambda: not self.window(), 5)


ROWS = [
    ("the error box keeps the keyboard", Case.error_box_keeps_the_keyboard),
    ("a fixed size stays fixed", Case.fixed_size_stays_fixed),
    ("the window class", Case.window_class),
    ("the help window is the program's", Case.help_window_is_the_programs),
    ("minimise and restore by Alt+Tab", Case.restore_by_alt_tab),
    ("minimise and restore by the overview", Case.restore_by_the_overview),
]


def desktop_entry():
    source = os.environ.get("WEKKARY_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
    return os.path.join(source, "resources", "install", "wekkary.desktop")


def main():
    if not shutil.which("gnome-shell") or not shutil.which("Xwayland"):
        print("skipped: gnome-shell or Xwayland not installed (packages gnome-shell, xwayland); ./setup.sh installs them")
        return SKIP
    wanted = os.environ.get("WEKKARY_ROWS")
    rows = [(name, row) for name, row in ROWS if not wanted or name in wanted.split(",")]
    with GnomeShell(desktop_entry=desktop_entry()) as s:
        def clean_up():
            s.release_keys()
            s.stop_program()
            s.hide_overview()
        failed = run_rows("gnome-shell", rows, lambda _, row: row(Case(s)), clean_up, (SystemExit, ShellError))
    return end_rows(failed)


if __name__ == "__main__":
    sys.exit(main())
