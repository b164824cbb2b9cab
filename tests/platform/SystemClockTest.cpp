/*
 * Checks the conversion of epoch seconds to local time under several pinned time zones, then
 * checks that Now is consistent with both the system clock and that conversion. TimeZone changes
 * the environment of the whole process, so each instance must go out of scope before another test
 * relies on the zone.
 */
#include "platform/services/SystemClock.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pins the process time zone for one test.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        if (old != nullptr) {
            // Copied, since setenv may invalidate the pointer that getenv returned.
            saved_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps the zone it last read, so it must be told after each change of TZ.
        // An absent TZ is restored by unsetting it, which is not the same as setting it empty.
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

// 1'798'009'509 is 25'509 s past a UTC midnight, which gives 7:05:09. The two CET rows are both
// UTC midnights, so their hours show the offset alone.
TEST(SystemClock, LocalTimeOfFollowsTheTimeZone) {
    struct Row {
        const char* zone;
        std::int64_t epoch;
        TimeOfDay local;
    };
    // POSIX zone strings need no zone database; their offsets are west-positive.
    const std::vector<Row> rows = {
        {"UTC0", 0, {0, 0, 0, 0}},
        {"UTC0", 86'399, {23, 59, 59, 0}},
        {"IST-5:30", 0, {5, 30, 0, 0}},
        {"EST5", 0, {19, 0, 0, 0}},
        {"UTC0", 1'798'009'509, {7, 5, 9, 0}},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'767'225'600, {1, 0, 0, 0}},  // winter
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'782'864'000, {2, 0, 0, 0}},  // summer
    };
    SystemClock clock;
    for (const Row& row : rows) {
        TimeZone zone(row.zone);
        EXPECT_EQ(clock.LocalTimeOf(row.epoch), row.local) << row.zone << " " << row.epoch;
    }
}

TEST(SystemClock, NowAgreesWithTheSystemTime) {
    TimeZone zone("IST-5:30");
    SystemClock clock;
    // The same clock the program reads: time() may lag it by a coarse tick.
    const auto wallSecond = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    };
    // Reading the clock on both sides brackets Now, so the check holds even when a second ends in
    // between.
    const time_t before = wallSecond();
    const ClockReading reading = clock.Now();
    const time_t after = wallSecond();
    ASSERT_GE(reading.EpochSecond, before);
    ASSERT_LE(reading.EpochSecond, after);
    EXPECT_LT(reading.Local.Hundredths, 100);
    TimeOfDay expected = clock.LocalTimeOf(reading.EpochSecond);
    // LocalTimeOf is given whole seconds, so the hundredths are taken over and only their range is
    // checked.
    expected.Hundredths = reading.Local.Hundredths;
    EXPECT_EQ(reading.Local, expected);
}

}  // namespace
