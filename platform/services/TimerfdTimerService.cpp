/*
 * Turns timerfd expirations into handler calls on the Qt event loop. Create opens and arms a
 * descriptor; after that the notifier calls OnReadable, which reads the expiration count, re-arms
 * a one-second timer and hands over to Deliver. The flags running_, pending_ and deferred_ keep
 * handler calls from nesting and merge the ticks that arrive meanwhile into one.
 */
#include "platform/services/TimerfdTimerService.h"

#include <sys/timerfd.h>
#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>

#include "platform/Errors.h"
#include "platform/services/LinuxTimerfdSystem.h"

namespace {

constexpr std::uint16_t kSecond = 1000;

class TimerfdTimer : public ISystemTimer {
public:
    TimerfdTimer(std::shared_ptr<ITimerfdSystem> system, int fd, std::uint16_t intervalMs,
                 std::function<void()> onTick)
        : system_(std::move(system)),
          fd_(fd),
          intervalMs_(intervalMs),
          onTick_(std::move(onTick)),
          notifier_(fd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { OnReadable(); });
    }

    ~TimerfdTimer() override {
        *alive_ = false;
        // The notifier stops watching before the descriptor is closed, since the system may hand
        // out the same number again.
        notifier_.setEnabled(false);
        system_->Close(fd_);
    }

    TimerfdTimer(const TimerfdTimer&) = delete;
    TimerfdTimer& operator=(const TimerfdTimer&) = delete;

    // Arms the timer; false when the system refuses.
    bool Arm() {
        if (intervalMs_ == kSecond)
            return ArmAtNextSecond();
        itimerspec value{};
        // 1500 ms becomes 1 s and 500,000,000 ns, both as first expiry and as period.
        value.it_value.tv_sec = intervalMs_ / 1000;
        value.it_value.tv_nsec = static_cast<long>(intervalMs_ % 1000) * 1000000L;
        value.it_interval = value.it_value;
        return system_->SetTime(fd_, 0, value) == 0;
    }

private:
    bool ArmAtNextSecond() {
        const timespec now = system_->Now(CLOCK_REALTIME);
        itimerspec value{};
        // Read at 10.999 s or at 10.000 s, the clock gives 11 s as the target. The expiry is
        // one-shot, so each tick has to arm the next.
        value.it_value.tv_sec = now.tv_sec + 1;
        value.it_value.tv_nsec = 0;
        return system_->SetTime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, value) == 0;
    }

    void OnReadable() {
        std::uint64_t expirations = 0;
        // The read also clears the descriptor's readiness. The count is not used: three missed
        // periods give one tick.
        const ssize_t got = system_->Read(fd_, &expirations, sizeof expirations);
        if (got < 0 && errno == ECANCELED) {
            // The wall clock was set: aim at the next second of the new time.
            ArmAtNextSecond();
            return;
        }
        if (got != static_cast<ssize_t>(sizeof expirations))
            return;  // nothing there after all
        // Re-armed before the handler runs, so a slow handler or a nested event loop does not stop
        // the ticks.
        if (intervalMs_ == kSecond)
            ArmAtNextSecond();
        if (running_) {
            pending_ = true;
            return;
        }
        if (deferred_)
            return;  // a held tick is on its way already
        Deliver();
    }

    void Deliver() {
        // This copy outlives the timer; after tick() no member may be touched until it has been
        // checked.
        const std::shared_ptr<bool> alive = alive_;
        running_ = true;
        const std::function<void()> tick = onTick_;  // the handler may destroy this timer
        tick();
        if (!*alive)
            return;
        running_ = false;
        if (!pending_)
            return;
        pending_ = false;
        deferred_ = true;
        // Queued on notifier_, so the call is dropped if the timer is destroyed first.
        QMetaObject::invokeMethod(
            &notifier_,
            [this] {
                deferred_ = false;
                if (!running_)
                    Deliver();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<ITimerfdSystem> system_;
    int fd_;
    std::uint16_t intervalMs_;
    std::function<void()> onTick_;
    QSocketNotifier notifier_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool running_ = false;
    bool pending_ = false;
    bool deferred_ = false;
};

}  // namespace

TimerfdTimerService::TimerfdTimerService() : system_(std::make_shared<LinuxTimerfdSystem>()) {}

TimerfdTimerService::TimerfdTimerService(std::shared_ptr<ITimerfdSystem> system)
    : system_(std::move(system)) {}

TimerfdTimerService::~TimerfdTimerService() = default;

std::unique_ptr<ISystemTimer> TimerfdTimerService::Create(std::uint16_t intervalMs,
                                                          std::function<void()> onTick) {
    const int fd = system_->Create(intervalMs == kSecond ? CLOCK_REALTIME : CLOCK_MONOTONIC);
    if (fd < 0)
        throw EOutOfResources("Not enough timers available");
    // The timer now owns the descriptor, so the throw below closes it through the destructor.
    auto timer = std::make_unique<TimerfdTimer>(system_, fd, intervalMs, std::move(onTick));
    if (!timer->Arm())
        throw EOutOfResources("Not enough timers available");
    return timer;
}
