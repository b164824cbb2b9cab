#pragma once

#include <sys/types.h>
#include <ctime>

struct itimerspec;

// The system calls the timerfd timer service makes, so that tests can stand in
// for a refusal or a clock that was set. Each returns what the system call
// returns and leaves errno as it does.
class ITimerfdSystem {
public:
    virtual ~ITimerfdSystem() = default;
    virtual int Create(int clockId) = 0;  // timerfd_create, non-blocking, close-on-exec
    virtual int SetTime(int fd, int flags, const itimerspec& value) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
    virtual int Close(int fd) = 0;
    virtual timespec Now(int clockId) = 0;
};
