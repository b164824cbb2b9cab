/* Run by the end-to-end tests beside the program: prints every startup
   notification message sent on the X display ("startup " and the message,
   e.g. "remove: ID=..."), as the startup-notification protocol broadcasts them
   to the root window in 20-byte pieces (_NET_STARTUP_INFO_BEGIN, then
   _NET_STARTUP_INFO) up to a terminating NUL. Prints "ready" once it listens. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "startup_watch: cannot open the display\n");
        return 1;
    }
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    char message[4096];
    size_t length = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.format != 8)
            continue;
        if (event.xclient.message_type == begin)
            length = 0;
        else if (event.xclient.message_type != more)
            continue;
        for (int i = 0; i < 20; ++i) {
            const char c = event.xclient.data.b[i];
            if (c == '\0') {
                message[length] = '\0';
                printf("startup %s\n", message);
                fflush(stdout);
                length = 0;
                break;
            }
            if (length + 1 < sizeof message)
                message[length++] = c;
        }
    }
}
