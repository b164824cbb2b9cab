#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

#include "Errors.h"
#include "LinuxTimerfdSystem.h"
#include "TimerfdTimerService.h"

namespace {

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop for `ms` milliseconds, or until `done` holds.
void RunFor(int ms, const std::function<bool()>& done = {}) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !(done && done()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

TEST(TimerfdTimerService, OneSecondTimerTicksAtEachChangeOfTheWallClockSecond) {
    TimerfdTimerService service;
    std::vector<std::int64_t> ticks;
    auto timer = service.Create(1000, [&] { ticks.push_back(WallMs()); });
    RunFor(3300, [&] { return ticks.size() >= 3; });
    ASSERT_GE(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Loose: the tick lands just after the second changes, never a free-running phase.
        EXPECT_LT(ticks[i] % 1000, 150) << "tick " << i << " at " << ticks[i];
        if (i == 0)
            continue;
        EXPECT_EQ(ticks[i] / 1000 - ticks[i - 1] / 1000, 1) << "no second skipped or repeated";
    }
}

TEST(TimerfdTimerService, OtherIntervalsArePeriodic) {
    TimerfdTimerService service;
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    auto timer = service.Create(50, [&] { ++ticks; });
    RunFor(2000, [&] { return ticks >= 6; });
    EXPECT_GE(ticks, 6);
    EXPECT_GE(clock.elapsed(), 6 * 50 - 5);
    timer.reset();
    const int stopped = ticks;
    RunFor(200);
    EXPECT_EQ(ticks, stopped) << "destroying the timer stops it";
}

TEST(TimerfdTimerService, RefusedTimerfdIsOutOfResources) {
    // Every descriptor below the lowest free one is taken: lowering the limit to
    // it makes timerfd_create fail with EMFILE.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    TimerfdTimerService service;
    std::string message;
    try {
        service.Create(1000, [] {});
    } catch (const EOutOfResources& error) {
        message = error.Message();
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(message, "Not enough timers available");
    EXPECT_NO_THROW(service.Create(1000, [] {}));
}

// The real system calls, with a read that reports a set clock once when told.
class ClockSetSystem : public LinuxTimerfdSystem {
public:
    ssize_t Read(int fd, void* buffer, size_t size) override {
        const ssize_t got = LinuxTimerfdSystem::Read(fd, buffer, size);
        if (got > 0 && cancelNext) {
            cancelNext = false;
            errno = ECANCELED;
            return -1;
        }
        return got;
    }
    int SetTime(int fd, int flags, const itimerspec& value) override {
        arms.push_back({flags, value.it_value.tv_sec, value.it_value.tv_nsec, Now(CLOCK_REALTIME).tv_sec});
        return LinuxTimerfdSystem::SetTime(fd, flags, value);
    }
    struct Arm {
        int flags;
        time_t sec;
        long nsec;
        time_t armedAt;
    };
    bool cancelNext = false;
    std::vector<Arm> arms;
};

TEST(TimerfdTimerService, SetClockReArmsAtTheNextSecondWithoutATick) {
    auto system = std::make_shared<ClockSetSystem>();
    TimerfdTimerService service(system);
    int ticks = 0;
    auto timer = service.Create(1000, [&] { ++ticks; });
    ASSERT_EQ(system->arms.size(), 1u);
    RunFor(2500, [&] { return ticks >= 1; });
    ASSERT_EQ(ticks, 1);
    system->cancelNext = true;
    const std::size_t armsBefore = system->arms.size();
    RunFor(2500, [&] { return !system->cancelNext; });
    ASSERT_FALSE(system->cancelNext);
    EXPECT_EQ(ticks, 1) << "a set clock re-arms, it is no tick";
    ASSERT_EQ(system->arms.size(), armsBefore + 1);
    RunFor(2500, [&] { return ticks >= 2; });
    EXPECT_EQ(ticks, 2) << "ticking goes on after the re-arm";
    for (const auto& arm : system->arms) {
        EXPECT_EQ(arm.flags, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET);
        EXPECT_EQ(arm.nsec, 0);
        EXPECT_EQ(arm.sec, arm.armedAt + 1) << "always the next whole second of the wall clock";
    }
}

TEST(TimerfdTimerService, TickDuringItsOwnHandlerIsHeldNotReentered) {
    TimerfdTimerService service;
    int depth = 0;
    int maxDepth = 0;
    int ticks = 0;
    QElapsedTimer sinceNested;
    qint64 firstAfterNested = -1;
    auto timer = service.Create(1000, [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        if (ticks == 1) {
            // A nested loop, as a message box opened from the handler runs.
            QEventLoop nested;
            QTimer::singleShot(1300, &nested, &QEventLoop::quit);  // across the next second
            nested.exec();
            sinceNested.start();
        } else if (ticks == 2) {
            firstAfterNested = sinceNested.elapsed();
        }
        --depth;
    });
    RunFor(4000, [&] { return ticks >= 2; });
    EXPECT_EQ(maxDepth, 1);
    ASSERT_GE(ticks, 2);
    EXPECT_GE(firstAfterNested, 0);
    // Held, it comes at once; left to the next second it would come about 700 ms later.
    EXPECT_LT(firstAfterNested, 150) << "the held tick comes as soon as the handler has returned";
}

TEST(TimerfdTimerService, HandlerMayDestroyItsOwnTimer) {
    TimerfdTimerService service;
    std::unique_ptr<ISystemTimer> timer;
    int ticks = 0;
    timer = service.Create(20, [&] {
        ++ticks;
        timer.reset();
    });
    RunFor(300);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
