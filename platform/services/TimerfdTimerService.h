#pragma once

#include <memory>

#include "platform/components/ITimerService.h"

class ITimerfdSystem;

// System timers as timerfds, each watched by a socket notifier on the thread
// that creates it (the user-interface thread). A 1000 ms timer ticks at each
// change of the wall-clock second: it is armed on the real-time clock for the
// next whole second, re-armed from the clock at every tick, and re-armed at
// once when the clock is set (forward, back, or on resume). Other intervals are
// periodic on the monotonic clock. A tick that comes while its handler still
// runs (in a nested event loop) is held, one at most, and delivered as soon as
// the handler has returned.
class TimerfdTimerService : public ITimerService {
public:
    TimerfdTimerService();  // the real system calls
    explicit TimerfdTimerService(std::shared_ptr<ITimerfdSystem> system);
    ~TimerfdTimerService() override;

    // Throws EOutOfResources("Not enough timers available") when timerfd_create fails.
    std::unique_ptr<ISystemTimer> Create(std::uint16_t intervalMs, std::function<void()> onTick) override;

private:
    std::shared_ptr<ITimerfdSystem> system_;
};
