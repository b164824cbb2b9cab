"""The help window at a real font resolution: started with QT_FONT_DPI at 96,
144 and 192 on a screen large enough for it, F1 maps the help window at its
96-dpi design size (760 x 520) times dpi / 96, as the clock window grows by
about the same factor. QT_SCALE_FACTOR=2 changes no size and the program
says in one line that it is ignored."""

from desktop import Desktop, check

DESIGN = (760, 520)


def show_help(d, env):
    """Starts the program on the emptied desktop; F1 maps the help window.
    Returns the program, the clock window and the help window."""
    d.wait_empty("before %r" % env, 0)
    app = d.start(env=env)
    clock = d.wait_window("Dovrenix")
    d.key(clock, "F1")
    return app, clock, d.wait_window("The clock window - Help", timeout=20)


def end(d, app, topic, why):
    """Ends the program and closes its help window, which outlives it."""
    app.signal(15)
    check(app.wait(15) == 0, "%s: the program did not end with 0" % why)
    d.run_tool(["wmctrl", "-i", "-c", hex(topic)])
    d.wait_empty(why)


def main():
    sizes = {}
    # One desktop for every case, emptied between them: a help window left
    # over would be taken for the next case's.
    with Desktop(screen="2560x1600x24") as d:
        for dpi in (96, 144, 192):
            app, clock, topic = show_help(d, {"QT_FONT_DPI": str(dpi), "WEKKARY_TEST_PRINT_BOXES": "1"})
            _, _, w, h = d.geometry(topic)["client"]
            expected = tuple(round(n * dpi / 96) for n in DESIGN)
            check((w, h) == expected, "%d dpi: the help window is %dx%d, expected %dx%d" % ((dpi, w, h) + expected))
            check(app.boxes() == [], "%d dpi: a box: %r" % (dpi, app.boxes()))
            sizes[dpi] = (w, h, d.geometry(clock)["client"][2:])
            end(d, app, topic, "%d dpi" % dpi)
        for dpi, (w, h, clock) in sorted(sizes.items()):
            print("%d dpi: help %dx%d, clock window %dx%d" % (dpi, w, h, clock[0], clock[1]))
        check(sizes[192][2][0] >= 1.9 * sizes[96][2][0], "the clock window does not grow at 192 dpi: %r" % sizes)

        app, clock, topic = show_help(d, {"QT_FONT_DPI": "96", "QT_SCALE_FACTOR": "2"})
        check(d.geometry(clock)["client"][2:] == sizes[96][2], "QT_SCALE_FACTOR=2 changed the clock window's size")
        check(d.geometry(topic)["client"][2:] == sizes[96][:2], "QT_SCALE_FACTOR=2 changed the help window's size")
        notes = [line for line in app.lines() if "QT_SCALE_FACTOR" in line]
        check(notes == ["wekkary: QT_SCALE_FACTOR ignored; the font resolution (Xft.dpi or QT_FONT_DPI) scales the windows"],
              "no single line about QT_SCALE_FACTOR: %r" % app.lines())
    print("help dpi ok")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
