"""What a screen reader reads, on a real desktop (Xvfb + openbox + a private
session bus + the AT-SPI bus), with the tree read through pyatspi as Orca
reads it and the program's accessibility forced on:

  - one table of the objects of the clock window, the alarm dialog and the
    About box with their role, name, relations, states and key bindings;
  - the clock's label announces its new text about once a second, each time
    a different text;
  - a reader fills the fields through their editable text, and Clear All's
    Press action empties them;
  - Tab in the dialog moves the focus through every control, each focus
    event naming the control;
  - the help viewer, started by F1, is an application of its own named
    "Wekkary Help", holding the help window.
"""

import re
import time

from atspi_tree import descendants, program_node, window_node
from desktop import Desktop, check, fail, wait_until

DIALOG = "Please Set Alarm Times...."
# The roles a top-level window of the program reads as.
WINDOWS = ("frame", "dialog")
TIME = re.compile(r"^\d{1,2}:\d{2}:\d{2}( [AP]M)?$")

# Every object a reader must find: (window, role, name, relations, states,
# key binding of the first action). A relation is (type, name of the target);
# a name that is a compiled pattern matches instead of comparing.
FIELDS = ["Alarm Time %d:" % k for k in range(1, 6)]
OBJECTS = (
    [("Dovrenix", "frame", "Dovrenix", [], [], None),
     ("Dovrenix", "label", TIME, [], [], None),
     ("Dovrenix", "menu bar", "", [], [], None),
     ("Dovrenix", "menu item", "File", [], [], "Alt+F"),
     ("Dovrenix", "menu item", "Help", [], [], "Alt+H"),
     (DIALOG, "dialog", DIALOG, [], [], None),
     (DIALOG, "panel", "", [], [], None),  # the bevel: an unnamed grouping a reader passes over
     (DIALOG, "push button", "OK", [], ["is default", "focusable"], ""),
     (DIALOG, "push button", "Cancel", [], ["focusable"], ""),
     (DIALOG, "push button", "Help", [], ["focusable"], "Alt+H"),
     (DIALOG, "push button", "Clear All", [], ["focusable"], "Alt+A")]
    + [(DIALOG, "label", f, [("label for", f)], [], None) for f in FIELDS]
    + [(DIALOG, "text", f, [("labelled by", f)], ["editable", "focusable"], None) for f in FIELDS]
    + [("About", "dialog", "About", [], [], None),
       ("About", "panel", "", [], [], None),
       ("About", "image", "Wekkary", [], [], None),
       ("About", "label", "Dovrenix", [], [], None),
       ("About", "label", "Version 1.0", [], [], None),
       ("About", "label", "Copyright \u00a9 2026 Quenfold Software", [], [], None),
       ("About", "label", "Quenfold Software", [], [], None),
       ("About", "push button", "OK", [], ["is default", "focusable"], "")])
# A component that says nothing of itself reads as a nameless filler; the one
# filler of each window is its client area, which holds the controls.
FILLERS_PER_WINDOW = 1

pyatspi = None  # imported once the buses are up, so that it finds them
GLib = None


def pump(seconds, until=None):
    """Runs the event loop for up to `seconds`, or until until() is true."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        if until is not None and until():
            return True
        time.sleep(0.02)
    return until is None or bool(until())


def wait_window_node(program, name):
    node = wait_until(lambda: window_node(program, name, WINDOWS), 20, 0.1)
    if node is None:
        fail("the reader finds no window %r" % name)
    return node


def matches(expected, actual):
    return expected.match(actual) is not None if hasattr(expected, "match") else expected == actual


def relations(node):
    found = []
    for relation in node.getRelationSet():
        kind = pyatspi.relationToString(relation.getRelationType())
        for i in range(relation.getNTargets()):
            found.append((kind, relation.getTarget(i).name))
    return found


def first_key_binding(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    return action.getKeyBinding(0) if action.nActions else None


def describe(node):
    return "%s %r relations %s states %s key %r" % (
        node.getRoleName(), node.name, relations(node),
        sorted(pyatspi.stateToString(s) for s in node.getState().getStates()), first_key_binding(node))


def check_objects(windows):
    """Every row of the table is found, and reads as the row says."""
    problems = []
    for window, role, name, rels, states, key in OBJECTS:
        top = windows[window]
        candidates = [top] + list(descendants(top))
        found = [n for n in candidates if n.getRoleName() == role and matches(name, n.name)]
        if not found:
            problems.append("%s: no %s named %r; the window holds:\n    %s" % (
                window, role, name, "\n    ".join(describe(n) for n in candidates)))
            continue
        node = found[0]
        got = relations(node)
        for relation in rels:
            if relation not in got:
                problems.append("%s: %s %r lacks relation %s (has %s)" % (window, role, node.name, relation, got))
        have = {pyatspi.stateToString(s) for s in node.getState().getStates()}
        for state in states:
            if state not in have:
                problems.append("%s: %s %r lacks state %r (has %s)" % (window, role, node.name, state, sorted(have)))
        if key is not None and first_key_binding(node) != key:
            problems.append("%s: %s %r key binding %r, expected %r" % (window, role, node.name,
                                                                       first_key_binding(node), key))
        if role == "push button" and "is default" not in states and "is default" in have:
            problems.append("%s: %r has the default state" % (window, node.name))
    for window, top in windows.items():
        fillers = [n for n in descendants(top) if n.getRoleName() == "filler"]
        if len(fillers) != FILLERS_PER_WINDOW:
            problems.append("%s: %d fillers, expected %d:\n    %s" % (window, len(fillers), FILLERS_PER_WINDOW,
                                                                     "\n    ".join(describe(n) for n in fillers)))
    if problems:
        fail("the tree does not read as expected:\n  " + "\n  ".join(problems))


def find(top, role, name):
    for node in descendants(top):
        if node.getRoleName() == role and node.name == name:
            return node
    fail("no %s named %r in %r" % (role, name, top.name))


def check_time_announced(clock, app):
    """Name changes of the clock's label: about one a second, each a new text,
    each what the label then shows."""
    label = next(n for n in descendants(clock) if n.getRoleName() == "label")
    check(TIME.match(label.name), "the clock label reads %r" % label.name)
    heard = []

    def on_name(event):
        if event.source == label:
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    # Qt learns of the listener from the registry before it sends the event.
    pump(10, lambda: heard)
    check(heard, "no name change of the clock label within 10 s")
    heard.clear()
    pump(5.0)
    pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")
    print("name changes of the clock label in 5 s: %s" % heard)
    check(4 <= len(heard) <= 6, "%d name changes in 5 s, expected about one a second: %s" % (len(heard), heard))
    check(len(set(heard)) == len(heard), "a text was announced twice: %s" % heard)
    shown = [t["text"] for t in app.ticks()]
    check(all(TIME.match(text) and text in shown for text in heard),
          "announced %s, the clock showed %s" % (heard, shown[-8:]))
    check(wait_until(lambda: label.name in [t["text"] for t in app.ticks()][-2:], 5),
          "the clock label reads %r, the clock shows %s" % (label.name, [t["text"] for t in app.ticks()][-2:]))


def check_clear_all(dialog):
    """A reader types into the fields; Clear All's Press action empties them."""
    fields = [find(dialog, "text", f) for f in FIELDS]
    for k, field in enumerate(fields):
        field.queryEditableText().setTextContents("7:3%d" % k)
    texts = lambda: [f.queryText().getText(0, -1) for f in fields]
    check(pump(5, lambda: texts() == ["7:3%d" % k for k in range(5)]), "the fields read %s after typing" % texts())
    button = find(dialog, "push button", "Clear All")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, "Clear All has no Press action: %s" % names)
    action.doAction(names.index("Press"))
    check(pump(5, lambda: texts() == [""] * 5), "Press on Clear All left the fields %s" % texts())


def listen_for_focus():
    """Records (role, name) of each object that gains the focus. Registered
    with the first listener, so that the program knows of it long before the
    first Tab (a listener is announced to the program through the registry)."""
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append((event.source.getRoleName(), event.source.name))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    return focused


def check_tab_focus(d, dialog_wid, focused):
    """Tab walks the tab order; each step is a focus event naming the control."""
    expected = ([("push button", "Cancel"), ("push button", "Help"), ("push button", "Clear All")]
                + [("text", f) for f in FIELDS] + [("push button", "OK")])
    start = len(focused)
    for step in expected:
        d.key(dialog_wid, "Tab")
        if not pump(10, lambda: focused[start:] and focused[-1] == step):
            fail("after Tab the focus events are %s, expected one naming %s" % (focused[start:], step))
    print("focus events on Tab: %s" % [name for _, name in focused[start:]])


def check_help_viewer(d, clock_wid, app):
    """F1 starts the help viewer, which a reader finds as an application of
    its own with a sensible name, its help window in it."""
    d.key(clock_wid, "F1")
    d.wait_window("The clock window - Help", 30)
    viewers = wait_until(app.children, 10)
    check(viewers and len(viewers) == 1, "not one help viewer: %s" % viewers)
    viewer = wait_until(lambda: program_node(viewers[0]), 30, 0.2)
    check(viewer is not None, "the reader does not find the help viewer")
    check(viewer.name == "Wekkary Help", "the help viewer reads as %r" % viewer.name)
    if wait_until(lambda: window_node(viewer, "The clock window - Help", WINDOWS), 20, 0.1) is None:
        fail("the help viewer holds no help window: %s" % [describe(viewer.getChildAtIndex(i))
                                                            for i in range(viewer.childCount)])
    print("help viewer: application %r" % viewer.name)


def main():
    global pyatspi, GLib
    with Desktop() as d:
        d.start_accessibility_bus()
        d.use_accessibility_bus_here()
        import pyatspi as reader
        from gi.repository import GLib as glib
        pyatspi, GLib = reader, glib

        app = d.start(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "WEKKARY_TEST_PRINT_TICKS": "1"})
        clock_wid = d.wait_window("Dovrenix", 60)
        program = wait_until(lambda: program_node(app.pid), 30, 0.2)
        d.note_accessibility_registry()
        check(program is not None, "the reader does not find the program")
        windows = {"Dovrenix": wait_window_node(program, "Dovrenix")}

        focused = listen_for_focus()
        check_time_announced(windows["Dovrenix"], app)

        d.key(clock_wid, "alt+f", "s")
        dialog_wid = d.wait_window(DIALOG, 20)
        windows[DIALOG] = wait_window_node(program, DIALOG)
        check_clear_all(windows[DIALOG])
        check_tab_focus(d, dialog_wid, focused)

        d.key(clock_wid, "alt+h", "a")
        d.wait_window("About", 20)
        windows["About"] = wait_window_node(program, "About")
        check_objects(windows)
        check_help_viewer(d, clock_wid, app)
        check(app.proc.poll() is None, "the program ended: %s" % app.stderr()[-2000:])
        print("PASS")


if __name__ == "__main__":
    main()
