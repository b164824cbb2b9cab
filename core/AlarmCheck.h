#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Clock.h"
#include "TimeText.h"

// What a ringing slot does: restore the clock window, then the alert sound.
class IAlarmRinger {
public:
    virtual ~IAlarmRinger() = default;
    virtual void RestoreClockWindow() = 0;
    virtual void MessageBeep(unsigned level) = 0;
};

// The alarm check run by every clock tick, after the label has been set.
// It remembers the last wall-clock second it checked so that seconds skipped
// between ticks (up to five minutes) still ring, and a second rings only once.
class AlarmCheck {
public:
    AlarmCheck(const IClock& clock, IAlarmRinger& ringer);
    // labelText: the clock text as the label holds it; epochSecond: the
    // absolute second the tick read the clock at.
    void Run(std::string_view labelText, std::int64_t epochSecond,
             const TimeSettings& settings = ProgramTimeSettings());

private:
    const IClock& clock_;
    IAlarmRinger& ringer_;
    std::optional<std::int64_t> lastChecked_;
    std::string scratch_;
};
