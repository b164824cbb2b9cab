"""Under a faked wall clock stepped forward an hour and back, the label
follows each step within one second."""

import time

from desktop import Desktop, check, wait_until

START = "2026-12-22 07:29:50"
POLL_SLACK = 0.2
STEPS = [
    ("an hour forward", "2026-12-22 08:30:00", "08:30:0"),
    ("an hour back", "2026-12-22 07:30:10", "07:30:1"),
]


def main():
    with Desktop() as d:
        app = d.start(faketime="@" + START,
                      env={"WEKKARY_TEST_PRINT_TICKS": "1", "LC_ALL": "C.UTF-8", "TZ": "UTC"})
        d.wait_window("Dovrenix")
        check(wait_until(lambda: any(t["text"].startswith("07:29:5") for t in app.ticks()), 5),
              "the label does not show the faked time: %r" % app.ticks()[-3:])
        for name, stamp, shown in STEPS:
            count = len(app.ticks())
            d.set_faketime("@" + stamp)
            stepped = time.monotonic()
            found = wait_until(lambda: any(t["text"].startswith(shown) for t in app.ticks()[count:]), 3, 0.01)
            delay = time.monotonic() - stepped
            check(found, "%s: the label did not follow: %r" % (name, app.ticks()[count:]))
            # The faked step is no real clock change, so the tick already armed
            # comes first: up to one second, plus the polling here.
            check(delay <= 1.0 + POLL_SLACK, "%s: the label followed after %.2f s" % (name, delay))
        app.signal(15)
        check(app.wait(10) == 0, "exit code")
    print("ok")


if __name__ == "__main__":
    main()
