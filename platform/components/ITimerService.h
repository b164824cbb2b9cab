#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// One system timer. Destroying it stops it.
class ISystemTimer {
public:
    virtual ~ISystemTimer() = default;
};

// Hands out system timers. A timer whose interval is 1000 ms ticks at the change
// of each wall-clock second. Create throws EOutOfResources("Not enough timers
// available") when the system refuses one. Ticks arrive through the event loop,
// never overlapping a handler, at most one pending.
class ITimerService {
public:
    virtual ~ITimerService() = default;
    virtual std::unique_ptr<ISystemTimer> Create(std::uint16_t intervalMs, std::function<void()> onTick) = 0;
};
