/* Run by the end-to-end tests beside the program: prints "bell" and the
   wall-clock milliseconds for every bell rung on the X display, as the X
   keyboard extension reports it to any client that asks. Prints "ready" once
   it listens. */
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <sys/time.h>

int main(void) {
    int event_base = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* display = XkbOpenDisplay(NULL, &event_base, &error_base, &major, &minor, NULL);
    if (!display) {
        fprintf(stderr, "bell_watch: cannot open the display with the keyboard extension\n");
        return 1;
    }
    if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        fprintf(stderr, "bell_watch: cannot select bell events\n");
        return 1;
    }
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != event_base)
            continue;
        const XkbEvent* xkb = (const XkbEvent*)&event;
        if (xkb->any.xkb_type != XkbBellNotify)
            continue;
        struct timeval now;
        gettimeofday(&now, NULL);
        printf("bell %lld\n", (long long)now.tv_sec * 1000 + now.tv_usec / 1000);
        fflush(stdout);
    }
}
