"""The program on a KDE Plasma desktop as a user has it: KWin (X11) with
plasmashell and a panel holding the task manager, the program's desktop entry
and icon installed for the user. The task manager is read through its
accessibility tree (each task is a button named by its window's title, with
its place on the screen) and clicked with the real pointer. Each row starts
the program afresh; a failing row is reported and the next one runs:

  - restore by a click on the task manager's entry: with the clock window,
    the dialog and the About box shown, one of them activated and the
    program minimised 0 to 0.5 s later, the program is one task "Wekkary";
    a click on it brings back exactly the windows that were shown, the one
    that was active active again;
  - a dialog parked minimised comes back minimised: the dialog minimised on
    its own, then the program minimised and restored by a click on its task,
    stays minimised while the clock window comes back;
  - what the task manager shows: the program's icon on its task (found on a
    picture of the panel), its tooltip naming the program "Wekkary", and the
    help window in the program's group (one task for the clock window and
    the help window, its tooltip naming the program and both windows).

The window operations of the window-manager table run under Plasma too
(test_window_managers.py, entry "plasma").
"""

import os
import subprocess
import sys

from desktop import Desktop, end_rows, read_xwd, run_rows, wait_until
from test_restore_state import activated_before_minimise
from test_window_managers import CLOCK_HELP, DIALOG, DIALOG_HELP, Case, skip_reason, stays


def extents_of(node):
    """(x, y, w, h) of an accessible object on the screen, None for one
    that has no place (an object the shell has just dropped, one not shown)."""
    import pyatspi
    try:
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except (NotImplementedError, RuntimeError):
        return None
    return extents.x, extents.y, extents.width, extents.height


class PlasmaCase(Case):
    """The program on the Plasma desktop, with the task manager read through
    plasmashell's accessibility tree."""

    def tasks(self):
        """(name, (x, y, w, h)) of each task button shown on the panel."""
        from atspi_tree import descendants, program_node
        shell = program_node(self.d.shell_proc.pid)
        found = []
        for node in descendants(shell) if shell is not None else []:
            if node.getRoleName() != "push button" or not node.description.startswith("Activate "):
                continue
            extents = extents_of(node)
            if extents is None:
                continue
            found.append((node.name, extents))
        return found

    def task_names(self):
        return sorted(name for name, _ in self.tasks())

    def wait_tasks(self, names, what):
        self.check(wait_until(lambda: self.task_names() == names, 10),
                   "%s: the task manager shows %r, not %r" % (what, self.task_names(), names))

    def click_task(self, name):
        """A real click on the middle of the task named name."""
        found = [rect for task, rect in self.tasks() if task == name]
        self.check(found, "no task %r among %r" % (name, self.task_names()))
        x, y, w, h = found[0]
        self.d.run_tool(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2), "click", "1"])

    def tooltip(self, name, count):
        """The texts of the tooltip shown while the pointer rests on the task
        named name (the labels above the panel): the program's name, then
        each window's title; read until there are count of them."""
        from atspi_tree import descendants, program_node
        found = [rect for task, rect in self.tasks() if task == name]
        self.check(found, "no task %r among %r" % (name, self.task_names()))
        x, y, w, h = found[0]

        def texts():
            labels = []
            for node in descendants(program_node(self.d.shell_proc.pid)):
                if node.getRoleName() != "label" or not node.name:
                    continue
                extents = extents_of(node)
                if extents and extents[3] > 0 and extents[1] + extents[3] <= y:
                    labels.append(node.name)
            return labels
        # The pointer comes from elsewhere (one resting there already, from
        # an earlier click, shows no tooltip), and the tree is read once the
        # tooltip's window is shown: walking it while the pointer rests, before
        # then, kept the tooltip from showing.
        self.d.run_tool(["xdotool", "mousemove", "--sync", "600", "400"])
        self.check(wait_until(lambda: not self.tooltip_shown(), 10), "a tooltip stayed")
        self.d.run_tool(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2)])
        self.check(wait_until(self.tooltip_shown, 10), "no tooltip on the task %r" % name)
        shown = wait_until(lambda: len(texts()) >= count and texts(), 5, 0.2)
        self.d.run_tool(["xdotool", "mousemove", "--sync", "600", "400"])
        self.check(wait_until(lambda: not self.tooltip_shown(), 10), "the tooltip stayed")
        return shown or []

    def icon_difference(self, name):
        """How far the icon drawn on the task named name is from the
        program's own icon: the least mean difference (0 to 255 a channel)
        of the icon's opaque pixels, scaled to 20 to 24 px, at any place
        left of the task's label on a picture of the panel."""
        import numpy
        from atspi_tree import descendants, program_node
        d = self.d
        task = [rect for task, rect in self.tasks() if task == name][0]
        labels = [extents_of(n) for n in descendants(program_node(d.shell_proc.pid))
                  if n.getRoleName() == "label" and n.name == name]
        label = [r for r in labels if r and r[0] > task[0] and r[1] >= task[1]][0]
        dock = [w for w in d._client_list() if "_NET_WM_WINDOW_TYPE_DOCK" in d.xprop(w, "_NET_WM_WINDOW_TYPE")][0]
        dump = os.path.join(d.tmp, "panel.xwd")
        d.run_tool(["xwd", "-silent", "-id", str(dock), "-out", dump])
        panel_x, panel_y = d.geometry(dock)["client"][:2]
        width, height, rows = read_xwd(dump, (task[0] - panel_x, task[1] - panel_y, label[0] - task[0], task[3]))
        shot = numpy.frombuffer(b"".join(rows), numpy.uint8).reshape(height, width, 3).astype(int)
        source = os.path.join(os.environ["WEKKARY_SOURCE_DIR"], "resources", "hicolor", "48x48", "wekkary.png")
        best = 255.0
        for size in range(20, 25):
            raw = subprocess.run(["convert", source, "-resize", "%dx%d" % (size, size), "rgba:-"], capture_output=True,
                                 check=True).stdout
            icon = numpy.frombuffer(raw, numpy.uint8).reshape(size, size, 4).astype(int)
            opaque = icon[:, :, 3] > 200
            for y in range(height - size + 1):
                for x in range(width - size + 1):
                    part = shot[y:y + size, x:x + size]
                    best = min(best, float(numpy.abs(part - icon[:, :, :3])[opaque].mean()))
        return best

    def tooltip_shown(self):
        """Whether a tooltip window of the shell is shown."""
        out = self.d.run_tool(["xdotool", "search", "--onlyvisible", "--pid", str(self.d.shell_proc.pid), "--name",
                               ""], check_rc=False)
        return any("_NET_WM_WINDOW_TYPE_TOOLTIP" in self.d.xprop(int(w), "_NET_WM_WINDOW_TYPE") for w in out.split())

    def restore_by_task_click(self):
        """Each of the three windows activated, the program minimised after
        each delay, then restored by a click on its task: that window is
        active again, and F1 asks for its help."""
        d = self.d
        dialog = self.open_dialog()
        about = self.open_about()
        shown = wait_until(self.names, 5)
        targets = [(dialog, DIALOG, DIALOG_HELP), (about, "About", None), (self.clock, "Dovrenix", CLOCK_HELP)]
        for (_, name, help_title), delay in activated_before_minimise(self, targets):
            d.minimise(self.clock)
            self.check(wait_until(lambda: self.names() == ["Wekkary"], 5),
                       "minimised, the program shows %r, not its icon alone" % self.names())
            self.wait_tasks(["Wekkary"], "minimised")
            self.click_task("Wekkary")
            self.check(wait_until(lambda: self.names() == shown, 5),
                       "restored by a click, the program shows %r, not %r" % (self.names(), shown))
            self.check(stays(lambda: self.names() == shown, 1.0), "after restoring: %r" % self.names())
            self.wait_active(name, "%r activated %.2f s before the minimise, restored by a click on its task" % (
                name, delay))
            if help_title:
                self.help_for(help_title, "after restoring")
        self.exit()

    def parked_dialog_comes_back_minimised(self):
        d = self.d
        dialog = self.open_dialog()
        d.minimise(dialog)
        self.check(wait_until(lambda: self.iconic(dialog), 5), "the dialog was not minimised")
        self.check(stays(self.program_shown, 1.0), "minimising the dialog minimised the program: %r" % self.names())
        d.minimise(self.clock)
        self.check(wait_until(lambda: self.names() == ["Wekkary"], 5),
                   "minimised, the program shows %r, not its icon alone" % self.names())
        self.wait_tasks(["Wekkary"], "minimised")
        self.click_task("Wekkary")
        self.check(wait_until(lambda: d.is_viewable(self.clock), 5), "a click on the task did not restore the clock")
        parked = lambda: self.iconic(dialog) and not d.is_viewable(dialog)
        self.check(wait_until(parked, 5) and stays(parked, 1.5),
                   "the dialog parked minimised came back %r, viewable %r" % (d.window_state(dialog),
                                                                             d.is_viewable(dialog)))
        self.exit()

    def task_manager_shows_the_program(self):
        d = self.d
        self.wait_tasks(["Dovrenix"], "started")
        # Measured: 9.5 for the program's icon, 80 for the generic X icon
        # Plasma draws for a window that has none.
        difference = self.icon_difference("Dovrenix")
        self.check(difference < 30, "the task's icon is not the program's (differs by %.1f)" % difference)
        texts = self.tooltip("Dovrenix", 2)
        self.check(texts and texts[0] == "Wekkary", "the task's tooltip reads %r, not 'Wekkary' first" % texts)
        d.key(self.clock, "F1")
        self.check(wait_until(lambda: d.find_windows(CLOCK_HELP), 10), "F1 showed no help window")
        # Grouped, the two windows are one task, named by the program.
        self.check(wait_until(lambda: len(self.tasks()) == 1, 5),
                   "the help window is not in the program's group: the task manager shows %r" % self.task_names())
        texts = self.tooltip(self.task_names()[0], 3)
        # (A long title is cut short.)
        titles = sorted(next((t for t in ("Dovrenix", CLOCK_HELP) if t.startswith(text.strip())), text)
                        for text in texts[1:])
        self.check(texts and texts[0] == "Wekkary" and titles == sorted(["Dovrenix", CLOCK_HELP]),
                   "the tooltip of the task with the help window reads %r" % texts)
        d.run_tool(["wmctrl", "-c", CLOCK_HELP], check_rc=False)
        self.exit()


ROWS = [
    ("restore by a click on the task", PlasmaCase.restore_by_task_click),
    ("a dialog parked minimised comes back minimised", PlasmaCase.parked_dialog_comes_back_minimised),
    ("what the task manager shows", PlasmaCase.task_manager_shows_the_program),
]


def main():
    skip = skip_reason("plasma")
    if skip:
        print("plasma: skipped: %s" % skip)
        return 0
    with Desktop(wm="plasma", entry=True) as d:
        d.use_accessibility_bus_here()
        failed = run_rows("plasma", ROWS, lambda _, row: row(PlasmaCase(d, "plasma")), d.stop_program)
    return end_rows(failed)


if __name__ == "__main__":
    sys.exit(main())
