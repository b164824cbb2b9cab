"""Rolling the clock window up (shading) is not minimising, under openbox as
it is and under an openbox that does not announce _NET_WM_STATE_HIDDEN in
_NET_SUPPORTED. Qt reads that list once at start: where the hidden state is
missing from it (a window manager without it, or one that had not written the
list yet when the program started), Qt reports every iconic window as
minimised, and openbox marks a rolled-up window iconic. Rolled up by a wheel
turn over the title bar or by wmctrl, the program stays shown; a real
minimise still turns it into its icon, and restoring brings it back."""

import re
import sys
import time

from desktop import Desktop, check, wait_until
from test_window_managers import Case


def hide_hidden_state(d):
    """Takes _NET_WM_STATE_HIDDEN out of the root window's _NET_SUPPORTED."""
    out = d.run_tool(["xprop", "-root", "_NET_SUPPORTED"])
    atoms = re.findall(r"_NET_\w+", out.split("=", 1)[1])
    check("_NET_WM_STATE_HIDDEN" in atoms, "openbox does not announce _NET_WM_STATE_HIDDEN: %s" % out)
    kept = [a for a in atoms if a != "_NET_WM_STATE_HIDDEN"]
    d.run_tool(["xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED", ",".join(kept)])


def main():
    for announced in (True, False):
        what = "openbox" if announced else "openbox without _NET_WM_STATE_HIDDEN"
        with Desktop() as d:
            if not announced:
                hide_hidden_state(d)
            case = Case(d, "openbox", what)
            case.rolled_up_is_not_minimised()
            d.minimise(case.clock)
            case.check(wait_until(lambda: case.names() == ["Wekkary"], 5),
                       "minimised, the program shows %r, not its icon" % case.names())
            d.run_tool(["wmctrl", "-a", "Wekkary"], check_rc=False)
            case.check(wait_until(case.program_shown, 5), "restored, the program shows %r" % case.names())
            d.key(case.clock, "alt+F4")
            code = case.app.wait(10)
            case.check(code == 0, "exit code %r" % code)
        print("%s: ok" % what)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
