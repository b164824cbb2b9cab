/*
 * Checks the timer service against real time: a 1000 ms timer ticks as the wall clock's second
 * changes, while other intervals simply repeat. Ticks arrive only while an event loop runs, so the
 * tests create a timer, count or stamp its ticks in the handler and pump events with RunFor. Most
 * use the default system calls; one passes in ClockSetSystem to record each arming and to report a
 * set clock on demand. The last two work as a pair: the second starts this same program again
 * under libfaketime, filtered to the first, which skips itself anywhere else.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/Errors.h"
#include "platform/services/LinuxTimerfdSystem.h"
#include "platform/services/TimerfdTimerService.h"
#include "tests/support/Requirements.h"

namespace {

// The remainder by 1000 is the position within the current second and the quotient is the second
// itself; the tests use both.
std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop for `ms` milliseconds, or until `done` holds.
void RunFor(int ms, const std::function<bool()>& done = {}) {
    // QElapsedTimer does not follow the wall clock, so stepping that clock neither shortens nor
    // stretches the run.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !(done && done()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

TEST(TimerfdTimerService, OneSecondTimerTicksAtEachChangeOfTheWallClockSecond) {
    // Created in the middle of a second, a free-running timer would tick near .500.
    while (WallMs() % 1000 < 450 || WallMs() % 1000 > 550) usleep(1000);
    TimerfdTimerService service;
    std::vector<std::int64_t> ticks;
    auto timer = service.Create(1000, [&] { ticks.push_back(WallMs()); });
    // Started near .500, the ticks are due after about 500, 1500 and 2500 ms, which leaves some
    // 800 ms to spare.
    RunFor(3300, [&] { return ticks.size() >= 3; });
    ASSERT_GE(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Loose, for a loaded machine: the tick lands just after the second changes.
        EXPECT_LT(ticks[i] % 1000, 300) << "tick " << i << " at " << ticks[i];
        if (i == 0)
            continue;
        // Compares whole seconds, not distances: ticks at 12003 and 13001 are 998 ms apart, yet 13
        // - 12 = 1 passes.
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
    // Six periods of 50 ms take 300 ms. The clock was started before the timer, so anything under
    // 295 means ticks came too fast; 5 ms allow for rounding.
    EXPECT_GE(clock.elapsed(), 6 * 50 - 5);
    timer.reset();
    const int stopped = ticks;
    // Long enough for about four more ticks if the timer were still running.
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
    // Restored before the checks, so that the second Create below, and the tests that follow, can
    // open descriptors again.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(message, "Not enough timers available");
    // The same service must work once descriptors are free: a refusal leaves nothing broken
    // behind.
    EXPECT_NO_THROW(service.Create(1000, [] {}));
}

// The real system calls, with a read that reports a set clock once when told.
class ClockSetSystem : public LinuxTimerfdSystem {
public:
    ssize_t Read(int fd, void* buffer, size_t size) override {
        // The real read comes first and uses up the expiry, so the caller sees only the failure. A
        // read that returns nothing leaves cancelNext set for the next one.
        const ssize_t got = LinuxTimerfdSystem::Read(fd, buffer, size);
        if (got > 0 && cancelNext) {
            cancelNext = false;
            errno = ECANCELED;
            return -1;
        }
        return got;
    }
    int SetTime(int fd, int flags, const itimerspec& value) override {
        // Notes the wall clock second at the moment of arming, so the requested expiry can be
        // checked against it later.
        arms.push_back({flags, value.it_value.tv_sec, value.it_value.tv_nsec, Now(CLOCK_REALTIME).tv_sec});
        return LinuxTimerfdSystem::SetTime(fd, flags, value);
    }
    // One call to SetTime: its flags, the requested expiry and the wall clock second in which it
    // was made.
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
    // Two by now: one arming at creation and one after the first tick. The reported clock set
    // makes it three and the second tick four, which is the 1 + 2 + 1 below.
    const std::size_t armsBefore = system->arms.size();
    RunFor(2500, [&] { return !system->cancelNext; });
    ASSERT_FALSE(system->cancelNext);
    EXPECT_EQ(ticks, 1) << "a set clock re-arms, it is no tick";
    ASSERT_EQ(system->arms.size(), armsBefore + 1);
    RunFor(2500, [&] { return ticks >= 2; });
    EXPECT_EQ(ticks, 2) << "ticking goes on after the re-arm";
    EXPECT_EQ(system->arms.size(), 1u + 2u + 1u) << "armed at the start, at every tick and at the set clock";
    for (const auto& arm : system->arms) {
        EXPECT_EQ(arm.flags, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET);
        EXPECT_EQ(arm.nsec, 0);
        // Armed at 12.4 s, for example, the expiry must be second 13 with no nanoseconds: 12 + 1.
        EXPECT_EQ(arm.sec, arm.armedAt + 1) << "always the next whole second of the wall clock";
    }
}

TEST(TimerfdTimerService, TickDuringItsOwnHandlerIsHeldNotReentered) {
    TimerfdTimerService service;
    int depth = 0;
    int maxDepth = 0;
    int ticks = 0;
    QElapsedTimer sinceNested;
    // Stays -1 until the second tick has been measured, which the check for at least 0 relies on.
    qint64 firstAfterNested = -1;
    auto timer = service.Create(1000, [&] {
        ++ticks;
        // Depth goes up on entry and down on exit, so it exceeds 1 only if the handler is entered
        // while an earlier call is still running.
        maxDepth = std::max(maxDepth, ++depth);
        if (ticks == 1) {
            // A nested loop, as a message box opened from the handler runs.
            QEventLoop nested;
            // Longer than a second, so at least one change of second falls inside the nested loop
            // wherever it starts.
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
        // Kept as the last step: the handler may go away together with its timer, so nothing
        // captured is used after it.
        timer.reset();
    });
    // Room for about fifteen intervals of 20 ms, of which only the first may tick.
    RunFor(300);
    EXPECT_EQ(ticks, 1);
}

// Run by itself under libfaketime: steps the faked wall clock an hour forward and
// two back through the timestamp file, and checks the next tick follows each step.
TEST(TimerfdTimerService, TicksFollowTheWallClockWhenItIsSteppedForwardAndBack) {
    const QString stampFile = qEnvironmentVariable("WEKKARY_FAKETIME_FILE");
    if (stampFile.isEmpty())
        GTEST_SKIP() << "runs inside the faked-clock child only";
    // Rewrites the file libfaketime reads its time from. The leading "@" makes the faked clock run
    // on from that moment instead of standing still. The assertion inside leaves only this lambda,
    // not the test.
    auto step = [&](std::int64_t epochSecond) {
        QFile file(stampFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("@" + QDateTime::fromSecsSinceEpoch(epochSecond).toString("yyyy-MM-dd HH:mm:ss").toUtf8() +
                   "\n");
    };
    TimerfdTimerService service;
    std::vector<std::int64_t> seconds;
    auto timer = service.Create(1000, [&] { seconds.push_back(WallMs() / 1000); });
    RunFor(2500, [&] { return seconds.size() >= 2; });
    ASSERT_GE(seconds.size(), 2u);
    const std::int64_t before = seconds.back();
    // Both targets count from the same start: with 10000 the clock goes to 13600, then to 6400,
    // two hours back.
    for (std::int64_t target : {before + 3600, before - 3600}) {
        step(target);
        const std::size_t count = seconds.size();
        QElapsedTimer real;
        real.start();
        // Right at a step one tick may still carry the old time; the one after must not.
        RunFor(2500, [&] { return seconds.size() >= count + 2; });
        ASSERT_GE(seconds.size(), count + 2) << "ticks go on after the step to " << target;
        // Measured in real time: a timer still waiting for a second from before the step back
        // would miss this bound by far.
        EXPECT_LT(real.elapsed(), 2300);
        // The second tick after a step falls about two seconds past the target, so 3 is enough.
        EXPECT_NEAR(static_cast<double>(seconds.back()), static_cast<double>(target), 3.0);
    }
}

TEST(TimerfdTimerService, FakedClockStepsRunInAChildProcess) {
    // Keeps the child from starting a child of its own.
    if (qEnvironmentVariableIsSet("WEKKARY_FAKETIME_FILE"))
        GTEST_SKIP() << "inside the child run";
    // Found for the build's architecture when the tests were configured.
    const QString library = qEnvironmentVariable("WEKKARY_FAKETIME_LIB");
    WEKKARY_SKIP_IF_MISSING(
        requirements::MissingFile(library.toStdString(), "libfaketime (package libfaketime)"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stampFile = dir.filePath("faketime");
    QFile file(stampFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("@2026-12-22 07:29:50\n");
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", library);
    env.insert("FAKETIME_TIMESTAMP_FILE", stampFile);
    // Without caching, the child sees a rewritten file at once. The next setting leaves the
    // monotonic clock real, so RunFor and the elapsed-time checks keep true durations.
    env.insert("FAKETIME_NO_CACHE", "1");
    env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    env.insert("WEKKARY_FAKETIME_FILE", stampFile);
    // AddressSanitizer otherwise refuses to start when another library is preloaded ahead of it.
    // Options already set are kept in front.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0:detect_leaks=0");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TimerfdTimerService.TicksFollowTheWallClockWhenItIsSteppedForwardAndBack"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, so the exit code alone would not show that the child
    // really ran the steps.
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

}  // namespace
