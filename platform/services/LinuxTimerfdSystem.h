/*
 * Declares the ITimerfdSystem that reaches the kernel; it holds no descriptors, so closing them
 * stays with the caller.
 */
#pragma once

#include "platform/services/ITimerfdSystem.h"

// The real system calls.
class LinuxTimerfdSystem : public ITimerfdSystem {
public:
    int Create(int clockId) override;
    int SetTime(int fd, int flags, const itimerspec& value) override;
    ssize_t Read(int fd, void* buffer, size_t size) override;
    int Close(int fd) override;
    timespec Now(int clockId) override;
};
