/* Preloaded by the end-to-end tests: the system refuses every timerfd, as a
   system without free timers does. */
#include <errno.h>

int timerfd_create(int clockid, int flags) {
    (void)clockid;
    (void)flags;
    errno = EMFILE;
    return -1;
}
