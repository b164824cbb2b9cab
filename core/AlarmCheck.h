#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/AlarmTable.h"
#include "core/Clock.h"
#include "core/TimeText.h"

// What a ringing slot does: restore the clock window, then the alert sound.
class IAlarmRinger {
public:
    virtual ~IAlarmRinger() = default;
    virtual void RestoreClockWindow() = 0;
    virtual void MessageBeep(unsigned level) = 0;
};

// The alarm check run by every clock tick, after the label has been set.
// It remembers the last wall-clock second it checked so that seconds skipped
// between ticks still ring, once, if they passed at most five minutes ago,
// however long the gap was.
class AlarmCheck {
public:
    AlarmCheck(const IClock& clock, IAlarmRinger& ringer);
    // labelText: the clock text as the label holds it; epochSecond: the
    // absolute second the tick read the clock at.
    void Run(std::string_view labelText, std::int64_t epochSecond, const TimeSettings& settings);

    // How late a skipped second may be and still ring.
    static constexpr std::int64_t MaxCatchUpSeconds = 300;
    // Alert sound requests made by one ring.
    static constexpr int BeepsPerRing = 100;

private:
    void RefreshSlots();
    void CheckSkippedSecond(std::int64_t epochSecond, const TimeSettings& settings);
    void Ring();

    const IClock& clock_;
    IAlarmRinger& ringer_;
    std::optional<std::int64_t> lastChecked_;
    std::string scratch_;
    std::string clockUpper_;
    std::string secondUpper_;
    // Each slot's text as last read and its upper-cased form, redone only when
    // the slot changes, so that a tick need not allocate.
    std::array<std::string, AlarmSlotCount> slotText_;
    std::array<std::string, AlarmSlotCount> slotUpper_;
};
