/*
 * Forwards each timer operation to its Linux system call and keeps no state, so errno is left as
 * the call set it.
 */
#include "platform/services/LinuxTimerfdSystem.h"

#include <sys/timerfd.h>
#include <unistd.h>

int LinuxTimerfdSystem::Create(int clockId) {
    // Non-blocking, so reading a timer that has not expired fails with EAGAIN instead of stalling
    // the thread.
    return timerfd_create(clockId, TFD_NONBLOCK | TFD_CLOEXEC);
}

int LinuxTimerfdSystem::SetTime(int fd, int flags, const itimerspec& value) {
    return timerfd_settime(fd, flags, &value, nullptr);
}

ssize_t LinuxTimerfdSystem::Read(int fd, void* buffer, size_t size) {
    return read(fd, buffer, size);
}

int LinuxTimerfdSystem::Close(int fd) {
    return close(fd);
}

timespec LinuxTimerfdSystem::Now(int clockId) {
    timespec now{};
    clock_gettime(clockId, &now);
    return now;
}
