#pragma once

#include <cstdint>

struct TimeOfDay {
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint16_t Hundredths = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// One reading of the wall clock: the absolute second (seconds since the epoch,
// UTC) and the local time of day at that moment.
struct ClockReading {
    std::int64_t EpochSecond = 0;
    TimeOfDay Local;
};

// The system's local clock. The real one lives in the platform layer; tests use
// a fake.
class IClock {
public:
    virtual ~IClock() = default;
    virtual ClockReading Now() const = 0;
    // Local time of day of an absolute second (Hundredths 0), in the local zone.
    virtual TimeOfDay LocalTimeOf(std::int64_t epochSecond) const = 0;
};
