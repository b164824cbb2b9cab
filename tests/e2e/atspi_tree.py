"""The accessibility tree as a screen reader walks it (pyatspi)."""


def descendants(node):
    """Every object below node, depth first."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def program_node(pid):
    """The application object of the process pid, or None."""
    import pyatspi  # imported once the buses are up, so that it finds them
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        node = desktop.getChildAtIndex(i)
        if node is not None and node.get_process_id() == pid:
            return node
    return None


def window_node(program, name, roles):
    """The program's top-level object named name with one of roles, or None."""
    for i in range(program.childCount):
        node = program.getChildAtIndex(i)
        if node is not None and node.name == name and node.getRoleName() in roles:
            return node
    return None
