#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/components/ITimerService.h"

// Records the timers asked for; Fire() runs a tick by hand; Refuse(true) makes
// Create throw EOutOfResources as a system without free timers does.
class FakeTimerService : public ITimerService {
public:
    struct Created {
        std::uint16_t intervalMs = 0;
        std::function<void()> onTick;
        std::shared_ptr<bool> alive;
    };

    std::unique_ptr<ISystemTimer> Create(std::uint16_t intervalMs, std::function<void()> onTick) override;

    void Refuse(bool refuse) { refuse_ = refuse; }
    const std::vector<Created>& Calls() const { return created_; }
    // Timers created and not yet destroyed.
    int LiveCount() const;
    // One tick of timer `index` (in creation order); false when it is gone.
    bool Fire(std::size_t index = 0);

private:
    std::vector<Created> created_;
    bool refuse_ = false;
};
