/*
 * Hands out timers that never run on their own. Each shares a flag with its record and clears it
 * when destroyed, so LiveCount and Fire can tell that it is gone while the record keeps its index.
 */
#include "tests/support/doubles/FakeTimerService.h"

#include "platform/Errors.h"

namespace {

class FakeTimer : public ISystemTimer {
public:
    explicit FakeTimer(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    ~FakeTimer() override { *alive_ = false; }
    FakeTimer(const FakeTimer&) = delete;
    FakeTimer& operator=(const FakeTimer&) = delete;

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace

std::unique_ptr<ISystemTimer> FakeTimerService::Create(std::uint16_t intervalMs,
                                                       std::function<void()> onTick) {
    if (refuse_)
        throw EOutOfResources("Not enough timers available");
    auto alive = std::make_shared<bool>(true);
    created_.push_back({intervalMs, std::move(onTick), alive});
    return std::make_unique<FakeTimer>(alive);
}

int FakeTimerService::LiveCount() const {
    int count = 0;
    for (const auto& timer : created_) count += *timer.alive ? 1 : 0;
    return count;
}

bool FakeTimerService::Fire(std::size_t index) {
    if (index >= created_.size() || !*created_[index].alive)
        return false;
    // A timer created during the tick may make the vector reallocate and destroy the function
    // being run, hence the copy.
    const auto tick = created_[index].onTick;  // the tick may create timers
    tick();
    return true;
}
