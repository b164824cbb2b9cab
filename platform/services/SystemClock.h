#pragma once

#include "core/Clock.h"

// The system's wall clock in the process time zone.
class SystemClock : public IClock {
public:
    ClockReading Now() const override;
    TimeOfDay LocalTimeOf(std::int64_t epochSecond) const override;
};
