"""Minimising and restoring the program brings every window back as it was,
under each window manager of the window-manager table (Xvfb, X11 mode):

  - the active window: the window that was active when the program was
    minimised is active again after the restore, however soon after its
    activation the minimise came (0 to 0.5 s);
  - the dialog's focus: the program minimised while the clock window was
    active (after a click into it), restored, and the dialog activated again
    (its title bar, File > Set Alarms): the focus is on the dialog control
    that had it, so Enter presses OK and a typed letter lands in that field;
  - a parked minimised window: the dialog minimised on its own (where the
    window manager offers that) stays minimised through the program's
    minimise and restore, while the clock window comes back shown.

Driven as in test_window_managers.py: the minimise is the request a taskbar
sends (xdotool windowminimize), the restore the taskbar's activation of the
icon (wmctrl -a). WEKKARY_WMS (comma-separated) runs a part of the table.
"""

import os
import sys
import time

from desktop import Desktop, end_rows, run_rows, wait_until
from test_window_managers import DIALOG, Case, stays, wanted_window_managers, witness_minimise

# Seconds between a window's activation and the program's minimise.
ACTIVATION_DELAYS = (0, 0.05, 0.1, 0.2, 0.5)


def activated_before_minimise(case, targets):
    """For each delay, a window of targets ((id, name, ...) each) activated
    that long before the program is minimised: yields (target, delay) once
    the target was activated and the delay has passed, for the caller to
    minimise, restore and check. The window activated before each target
    differs from it, so that each activation is a change."""
    for i, delay in enumerate(ACTIVATION_DELAYS):
        target = targets[i % len(targets)]
        before = targets[(i + 1) % len(targets)]
        case.d.activate(before[0])
        case.wait_active(before[1], "before activating %r" % target[1])
        case.d.activate(target[0])
        if delay:
            time.sleep(delay)  # the delay under test, not a wait for a state
        yield target, delay


class RestoreCase(Case):
    def __init__(self, d, wm, label):
        # As Case, with the error boxes' texts printed.
        super().__init__(d, wm, label, env={"WEKKARY_TEST_PRINT_BOXES": "1"})

    def icons(self):
        return [w for w in self.d.find_windows("Wekkary", only_visible=False)
                if self.d.window_state(w)[1] == "Iconic"]

    def minimise_program(self):
        self.d.minimise(self.clock)
        self.check(wait_until(lambda: self.names() == ["Wekkary"], 5),
                   "minimised, the program shows %r, not its icon alone" % self.names())
        # KWin maps the icon normal first; the program then has it iconified.
        self.check(wait_until(lambda: len(self.icons()) == 1, 5), "no iconified window 'Wekkary'")

    def restore_program(self, shown):
        self.d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
        self.check(wait_until(lambda: self.names() == shown, 5),
                   "restored, the program shows %r, not %r; windows 'Wekkary': %r" % (
                       self.names(), shown, [self.d.window_state(w) for w in self.d.find_windows(
                           "Wekkary", only_visible=False)]))

    def click_client(self, wid, dy_from_bottom=10):
        x, y, w, h = self.d.geometry(wid)["client"]
        self.d.run_tool(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h - dy_from_bottom),
                         "click", "1"])

    def click_title_bar(self, wid):
        outer = self.d.geometry(wid)["outer"]
        _, _, top, _ = self.d.frame_extents(wid)
        self.d.run_tool(["xdotool", "mousemove", "--sync", str(outer[0] + outer[2] // 2), str(outer[1] + max(top // 2, 1)),
                         "click", "1"])

    def box_text(self, count_before):
        """The text of the next error box, which Enter then closes."""
        shown = wait_until(lambda: len(self.app.boxes()) > count_before, 5)
        self.check(shown, "no error box appeared")
        box = self.d.wait_window("Wekkary", timeout=5)
        self.wait_active("Wekkary", "the error box")
        self.d.key(box, "Return")
        self.check(wait_until(lambda: not [b for b in self.d.find_windows("Wekkary") if self.d.is_viewable(b)], 5),
                   "Enter did not close the error box")
        self.wait_active(DIALOG, "the error box closed")
        return self.app.boxes()[-1][2]

    # -- the active window ----------------------------------------------
    def active_window_after_delays(self):
        """Each of the three windows activated, then the program minimised
        after each delay, then restored: that window is active again."""
        d = self.d
        dialog = self.open_dialog()
        about = self.open_about()
        shown = self.names()
        targets = [(dialog, DIALOG), (about, "About"), (self.clock, "Dovrenix")]
        for (_, name), delay in activated_before_minimise(self, targets):
            self.minimise_program()
            self.restore_program(shown)
            self.wait_active(name, "%r activated %.2f s before the minimise, after restoring" % (name, delay))
        d.activate(about)
        d.key(None, "Return")
        self.check(wait_until(lambda: not d.find_windows("About"), 5), "Enter did not close the About box")
        d.activate(dialog)
        d.key(None, "Escape")
        self.check(wait_until(lambda: not d.find_windows(DIALOG), 5), "Esc did not close the dialog")

    # -- the dialog's focus ----------------------------------------------
    def minimise_from_clock_window(self, activate_dialog):
        """A click into the clock window, the program minimised and restored,
        then the dialog activated again by activate_dialog."""
        shown = self.names()
        self.click_client(self.clock)
        self.wait_active("Dovrenix", "the click into the clock window")
        self.minimise_program()
        self.restore_program(shown)
        self.wait_active("Dovrenix", "after restoring")
        activate_dialog()
        self.wait_active(DIALOG, "the dialog activated again")

    def dialog_focus_after_minimise(self):
        d = self.d
        dialog = self.open_dialog()
        # From OK: four Tabs to the first field, "abc", five Tabs back to OK.
        d.key(None, *["Tab"] * 4)
        d.run_tool(["xdotool", "type", "--delay", "50", "abc"])
        d.key(None, *["Tab"] * 5)
        routes = [("its title bar", lambda: self.click_title_bar(dialog)), ("File > Set Alarms", self.open_dialog)]
        for way, activate in routes:
            self.minimise_from_clock_window(activate)
            count = len(self.app.boxes())
            d.key(None, "Return")
            text = self.box_text(count)
            self.check(text == "'abc' is not a valid time.",
                       "OK focused, activated by %s: Enter showed %r, not the error of OK" % (way, text))
        # The first field focused, its caret after "abc": a typed letter after
        # the restore lands there, not in the next field.
        d.key(None, *["shift+Tab"] * 5)
        d.key(None, "End")
        way, activate = routes[0]
        self.minimise_from_clock_window(activate)
        count = len(self.app.boxes())
        d.key(None, "x", "Return")
        text = self.box_text(count)
        self.check(text == "'abcx' is not a valid time.",
                   "the first field focused, activated by %s: 'x' then Enter showed %r" % (way, text))
        d.key(None, "Escape")
        self.check(wait_until(lambda: not d.find_windows(DIALOG), 5), "Esc did not close the dialog")

    # -- a parked minimised window ----------------------------------------
    def minimised_dialog_stays_minimised(self):
        d = self.d
        dialog = self.open_dialog()
        d.minimise(dialog)
        if self.wm == "mutter":
            # mutter keeps to the hints and never minimises the dialog.
            witness_minimise(self, dialog)
            self.check(stays(lambda: not self.iconic(dialog) and d.is_viewable(dialog), 1.0),
                       "mutter minimised the dialog, whose hints offer no minimise")
            d.activate(dialog)
            d.key(None, "Escape")
            return
        self.check(wait_until(lambda: self.iconic(dialog), 5), "the dialog was not minimised")
        self.check(stays(self.program_shown, 0.5), "minimising the dialog minimised the program")
        d.activate(self.clock)
        self.wait_active("Dovrenix", "the clock window activated")
        self.minimise_program()
        self.check(not d.is_viewable(dialog), "the dialog is on screen while the program is minimised")
        d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
        self.check(wait_until(lambda: d.is_viewable(self.clock), 5), "restored, the clock window is not shown")
        self.check(wait_until(lambda: "Wekkary" not in self.names(), 5), "the icon stays after restoring")
        # (KWin maps it normal first, and iconifies it when asked to.)
        parked = lambda: self.iconic(dialog) and not d.is_viewable(dialog)
        self.check(wait_until(parked, 5) and stays(parked, 1.5),
                   "the dialog parked minimised came back %r, viewable %r" % (d.window_state(dialog),
                                                                            d.is_viewable(dialog)))
        self.wait_active("Dovrenix", "after restoring")
        # Shown again on File > Set Alarms, it comes back normal.
        self.open_dialog()
        d.key(None, "Escape")
        self.check(wait_until(lambda: not d.find_windows(DIALOG), 5), "Esc did not close the dialog")

    def finish(self):
        self.d.key(self.clock, "alt+F4")
        code = self.app.wait(10)
        self.check(code == 0, "exit code %r" % code)


CASES = (
    ("active window", RestoreCase.active_window_after_delays),
    ("dialog focus", RestoreCase.dialog_focus_after_minimise),
    ("parked minimised", RestoreCase.minimised_dialog_stays_minimised),
)


def main():
    only = os.environ.get("WEKKARY_CASES")
    cases = [(name, run) for name, run in CASES if not only or name in only.split(",")]
    failed = []
    for wm in wanted_window_managers():
        with Desktop(wm=wm) as d:
            def row(name, run):
                case = RestoreCase(d, wm, "%s, %s" % (wm, name))
                run(case)
                case.finish()
            failed += run_rows(wm, cases, row, d.stop_program)
    return end_rows(failed)


if __name__ == "__main__":
    sys.exit(main())
