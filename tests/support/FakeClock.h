#pragma once

#include <ctime>

#include "core/Clock.h"

// A settable clock for tests. LocalTimeOf uses the process time zone (pin TZ
// with a guard in the test when it matters).
class FakeClock : public IClock {
public:
    ClockReading Now() const override { return {epochSecond_, Local(epochSecond_, hundredths_)}; }
    TimeOfDay LocalTimeOf(std::int64_t epochSecond) const override { return Local(epochSecond, 0); }

    void Set(std::int64_t epochSecond, std::uint16_t hundredths = 0) {
        epochSecond_ = epochSecond;
        hundredths_ = hundredths;
    }
    std::int64_t Epoch() const { return epochSecond_; }

private:
    static TimeOfDay Local(std::int64_t epoch, std::uint16_t hundredths) {
        std::time_t t = static_cast<std::time_t>(epoch);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {static_cast<std::uint16_t>(tm.tm_hour), static_cast<std::uint16_t>(tm.tm_min),
                static_cast<std::uint16_t>(tm.tm_sec), hundredths};
    }
    std::int64_t epochSecond_ = 0;
    std::uint16_t hundredths_ = 0;
};
