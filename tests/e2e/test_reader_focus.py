"""What a screen reader hears of the focus, on a real desktop (Xvfb + openbox
+ a private session bus + the AT-SPI bus), following the focus events of the
program and of its help viewer as Orca follows them:

  - every object announced as focused is showing, and so is each object that
    holds it; outside a menu it is focused when the reader asks, and an item
    of a list or tree only while its list has the focus;
  - after each step the last focus announced is what has the keyboard: it is
    focused, in the window that has the input focus;
  - the steps: F1, Help > Contents, Help > Search and typing into the
    search's filter line; Alt+F, Esc, Esc in the clock window, which leaves
    nothing focused and announces nothing; Alt+F from the alarm dialog and
    Esc, which gives the keyboard back to the dialog's control and leaves
    the clock's menu bar idle (F1 in the clock window then asks for help);
  - the default button a reader is told of is the one drawn as default: OK
    while an edit field has the focus, else the focused button.
"""

import time

from atspi_tree import descendants, program_node, window_node
from desktop import Desktop, check, fail, wait_until

DIALOG = "Please Set Alarm Times...."
MENUS = ("menu bar", "popup menu", "menu")
ITEMS = ("list item", "table cell", "tree item")
WINDOWS = ("frame", "dialog", "window")

pyatspi = None  # imported once the buses are up, so that it finds them
GLib = None


def pump(seconds, until):
    """Runs the event loop until until() is true, for up to `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if until():
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.02)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def ancestors(node):
    found = []
    parent = node.parent
    while parent is not None and parent.getRoleName() != "application":
        found.append(parent)
        parent = parent.parent
    return found


class Focus:
    """One object announced as focused, as the reader saw it then."""

    def __init__(self, node):
        self.node = node
        self.pid = node.get_process_id()
        self.role = node.getRoleName()
        self.name = node.name
        self.states = states(node)
        above = ancestors(node)
        self.in_menu = any(a.getRoleName() in MENUS for a in above)
        self.hidden = [(a.getRoleName(), a.name) for a in [node] + above if "showing" not in states(a)]
        self.holder_focused = bool(above) and "focused" in states(above[0])
        windows = [a for a in above if a.getRoleName() in WINDOWS]
        self.window = windows[0].name if windows else None

    def __repr__(self):
        return "%s %r (pid %d, window %r)" % (self.role, self.name, self.pid, self.window)

    def problems(self):
        """What is wrong with announcing this object as focused."""
        if self.in_menu:
            return []  # a menu closes at once; the steps check where the keyboard went after it
        found = []
        if self.hidden:
            found.append("%r is announced as focused but not showing: %s" % (self, self.hidden))
        if "focused" not in self.states:
            found.append("%r is announced as focused but is not focused" % self)
        if self.role in ITEMS and not self.holder_focused:
            found.append("%r is announced as focused but its list does not have the focus" % self)
        return found



class Reader:
    """Follows the focus events of every application on the bus."""

    def __init__(self, d):
        self.d = d
        self.gained = []  # Focus of each focus-gained event, in order
        self.problems = []
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1 != 1:
            return
        try:
            focus = Focus(event.source)
        except Exception as error:  # an object gone before it could be read
            print("a focus event could not be read: %s" % error)
            return
        self.gained.append(focus)
        self.problems += focus.problems()

    def keyboard_window(self):
        """The title of the window that has the input focus."""
        return self.d.run_tool(["xdotool", "getwindowfocus", "getwindowname"], check_rc=False).strip()

    def check_fair(self, what):
        if self.problems:
            fail("%s: %s\n  focus events: %s" % (what, "\n  ".join(self.problems), self.gained))

    def settle(self, *nodes):
        """Waits until every focus event sent before a call to each node's
        process has been handled: a process's events and replies reach the
        reader in the order it sent them."""
        for node in nodes:
            states(node)
        pump(1, lambda: True)

    def expect(self, what, pid, role, name=None, window=None, ready=None, also=()):
        """Waits until the last focus announced is the object (pid, role,
        name), and ready() if given; then checks that it is what has the
        keyboard and that no focus event was unfair."""
        def last_is_it():
            last = self.gained[-1] if self.gained else None
            return (last is not None and last.pid == pid and last.role == role
                    and (name is None or last.name == name))

        if not pump(20, lambda: last_is_it() and (ready is None or ready())):
            fail("%s: the last focus announced is %r, expected %s %r of pid %d%s\n  focus events: %s" % (
                what, self.gained[-1] if self.gained else None, role, name, pid,
                "" if ready is None else " (ready: %s)" % bool(ready()), self.gained))
        last = self.gained[-1]
        self.settle(last.node, *also)
        check(self.gained[-1] is last, "%s: after %r the focus was announced on %r" % (what, last, self.gained[-1]))
        check("focused" in states(last.node), "%s: %r is announced but not focused" % (what, last))
        if window is not None:
            check(last.window == window, "%s: %r is announced, in window %r, expected %r" % (
                what, last, last.window, window))
            keyboard = self.keyboard_window()
            check(keyboard == window, "%s: the keyboard is with window %r, not %r" % (what, keyboard, window))
        self.check_fair(what)
        print("%s: %r" % (what, last))
        return last


def focused_in(window):
    return [n for n in descendants(window) if "focused" in states(n)]


def check_menus_in_clock(d, reader, pid, clock_wid, clock):
    """Alt+F, Esc, Esc in the clock window: the menu, then its title, then
    nothing: no object is focused and none is announced."""
    d.key(clock_wid, "alt+f")
    reader.expect("Alt+F in the clock window", pid, "menu item", "Set Alarms")
    d.key(None, "Escape")
    reader.expect("Alt+F, Esc in the clock window", pid, "menu item", "File")
    before = len(reader.gained)
    d.key(None, "Escape")
    check(pump(20, lambda: not focused_in(clock)), "after Alt+F, Esc, Esc the clock window has %s focused" %
          focused_in(clock))
    reader.settle(clock)
    check(reader.gained[before:] == [], "after Alt+F, Esc, Esc, with nothing focused, the focus was announced on %s"
          % reader.gained[before:])
    reader.check_fair("Alt+F, Esc, Esc in the clock window")
    print("Alt+F, Esc, Esc in the clock window: nothing announced")


def check_help(d, reader, app, program, clock_wid):
    """F1, Help > Contents, Help > Search and typing into the filter line are
    announced as the focus really is, also once the help file's index (read
    in the background) is ready."""
    d.key(clock_wid, "F1")
    title = "The clock window - Help"
    d.wait_window(title, 30)
    viewers = wait_until(app.children, 10)
    check(viewers and len(viewers) == 1, "not one help viewer: %s" % viewers)
    viewer = wait_until(lambda: program_node(viewers[0]), 30, 0.2)
    check(viewer is not None, "the reader does not find the help viewer")
    help_window = wait_until(lambda: window_node(viewer, title, WINDOWS), 20, 0.1)
    check(help_window is not None, "the help viewer holds no help window")
    tree = wait_until(lambda: [n for n in descendants(help_window) if n.getRoleName() == "tree"], 20, 0.1)
    keywords = wait_until(lambda: [n for n in descendants(help_window) if n.getRoleName() == "list"], 20, 0.1)
    check(tree and keywords, "the help window has no contents tree or no keyword list")
    tree, keywords = tree[0], keywords[0]

    # The index and the contents are read in the background: both ready.
    ready = lambda: keywords.childCount > 0 and tree.childCount > 0
    reader.expect("F1", viewers[0], "page tab list", "Contents", window=title, ready=ready, also=[program])
    print("index ready: %d keywords" % keywords.childCount)

    d.key(clock_wid, "alt+h", "c")
    reader.expect("Help > Contents", viewers[0], "tree", window="Wekkary Help - Help", also=[program])

    d.key(clock_wid, "alt+h", "s")
    search = reader.expect("Help > Search", viewers[0], "text", window="Wekkary Help - Help", also=[program])
    listed = keywords.childCount
    before = len(reader.gained)
    d.key(None, "a")
    typed = lambda: search.node.queryText().getText(0, -1) == "a" and keywords.childCount != listed
    reader.expect("typing into the filter line", viewers[0], "text", window="Wekkary Help - Help", ready=typed)
    check(reader.gained[before:] == [], "typing into the filter line announced the focus on %s" %
          reader.gained[before:])
    print("typing into the filter line: %d of %d keywords listed, no focus announced" % (keywords.childCount, listed))


def default_buttons(dialog):
    return [n.name for n in descendants(dialog) if n.getRoleName() == "push button" and "is default" in states(n)]


def check_dialog(d, reader, pid, clock_wid, program, clock):
    """The default button a reader is told of follows the focus as it is
    drawn; Alt+F from the dialog and Esc give the keyboard back to the
    dialog's control, and the reader hears of it."""
    d.key(clock_wid, "alt+f", "s")
    dialog_wid = d.wait_window(DIALOG, 20)
    reader.expect("File > Set Alarms", pid, "push button", "OK", window=DIALOG)
    dialog = window_node(program, DIALOG, WINDOWS)
    check(dialog is not None, "the reader finds no dialog")
    fields = ["Alarm Time %d:" % k for k in range(1, 6)]
    steps = ([("push button", "Cancel"), ("push button", "Help"), ("push button", "Clear All")]
             + [("text", f) for f in fields] + [("push button", "OK"), ("push button", "Cancel")])
    for role, name in steps:
        d.key(dialog_wid, "Tab")
        reader.expect("Tab to %s" % name, pid, role, name, window=DIALOG)
        drawn = "OK" if role == "text" else name
        check(default_buttons(dialog) == [drawn], "with %s %r focused the default buttons read %s, expected %s" % (
            role, name, default_buttons(dialog), [drawn]))
    print("default button with each control focused: as drawn")

    d.key(dialog_wid, "alt+f")
    reader.expect("Alt+F in the dialog", pid, "menu item", "File")
    d.key(None, "Escape")
    reader.expect("Alt+F, Esc in the dialog", pid, "push button", "Cancel", window=DIALOG)
    check(focused_in(clock) == [], "keys go to the dialog, but the clock window has %s focused" % [
        (n.getRoleName(), n.name) for n in focused_in(clock)])
    # Nor does the clock's menu bar keep the keyboard for later: F1 in the
    # clock window asks for the clock window's help.
    d.key(clock_wid, "F1")
    check(wait_until(lambda: d.find_windows("The clock window - Help"), 20),
          "after Alt+F, Esc in the dialog, F1 in the clock window shows no help: %s" % d.mapped_windows())
    return dialog_wid


def main():
    global pyatspi, GLib
    with Desktop() as d:
        d.start_accessibility_bus()
        d.use_accessibility_bus_here()
        import pyatspi as atspi
        from gi.repository import GLib as glib
        pyatspi, GLib = atspi, glib

        app = d.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        clock_wid = d.wait_window("Dovrenix", 60)
        program = wait_until(lambda: program_node(app.pid), 30, 0.2)
        d.note_accessibility_registry()
        check(program is not None, "the reader does not find the program")
        clock = wait_until(lambda: window_node(program, "Dovrenix", WINDOWS), 20, 0.1)
        check(clock is not None, "the reader finds no clock window")
        reader = Reader(d)
        # The program learns of the listeners through the registry, all at
        # once: the clock's first name change shows that it has.
        named = []
        on_name = named.append
        pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
        check(pump(20, lambda: named), "no name change of the clock label within 20 s")
        pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")

        check_menus_in_clock(d, reader, app.pid, clock_wid, clock)
        check_help(d, reader, app, program, clock_wid)
        dialog_wid = check_dialog(d, reader, app.pid, clock_wid, program, clock)
        d.key(dialog_wid, "Escape")
        check(app.proc.poll() is None, "the program ended: %s" % app.stderr()[-2000:])
        print("PASS")


if __name__ == "__main__":
    main()
