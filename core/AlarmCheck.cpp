#include "core/AlarmCheck.h"

#include <algorithm>
#include <cstddef>

namespace {

// UpperCaseAscii into a reused buffer. It works byte by byte, so it is applied
// to pieces short enough for the string's inline storage: no heap allocation.
void UpperCaseInto(std::string& out, std::string_view text) {
    constexpr std::size_t piece = 15;
    out.clear();
    for (std::size_t at = 0; at < text.size(); at += piece)
        out += UpperCaseAscii(text.substr(at, std::min(piece, text.size() - at)));
}

}  // namespace

AlarmCheck::AlarmCheck(const IClock& clock, IAlarmRinger& ringer) : clock_(clock), ringer_(ringer) {}

void AlarmCheck::Run(std::string_view labelText, std::int64_t epochSecond, const TimeSettings& settings) {
    RefreshSlots();

    // This tick's five results, from the label text, all stored before any slot rings.
    UpperCaseInto(clockUpper_, labelText);
    for (int k = 1; k <= AlarmSlotCount; ++k)
        SetAlarmMatch(k, CompareExact(clockUpper_, slotUpper_[static_cast<std::size_t>(k - 1)]));

    const std::optional<std::int64_t> last = lastChecked_;
    lastChecked_ = epochSecond;

    // A second rings once, however many ticks fall into it.
    if (last && epochSecond == *last)
        return;

    // Seconds skipped since the last check ring late, in time order, as far
    // back as the catch-up reaches however long the gap; after the clock went
    // back only the current second counts.
    if (last && epochSecond > *last) {
        const std::int64_t from = std::max(*last + 1, epochSecond - MaxCatchUpSeconds);
        for (std::int64_t second = from; second < epochSecond; ++second) CheckSkippedSecond(second, settings);
    }

    for (int k = 1; k <= AlarmSlotCount; ++k) {
        if (AlarmMatch(k) == 0)
            Ring();
    }
}

void AlarmCheck::RefreshSlots() {
    for (std::size_t i = 0; i < slotText_.size(); ++i) {
        const std::string& slot = ReadAlarmSlot(static_cast<int>(i) + 1);
        if (slot == slotText_[i])
            continue;
        slotText_[i] = slot;
        slotUpper_[i] = UpperCaseAscii(slot);
    }
}

void AlarmCheck::CheckSkippedSecond(std::int64_t epochSecond, const TimeSettings& settings) {
    FormatTimeOfDayInto(scratch_, clock_.LocalTimeOf(epochSecond), settings);
    UpperCaseInto(secondUpper_, scratch_);
    for (const std::string& slot : slotUpper_) {
        if (CompareExact(secondUpper_, slot) == 0)
            Ring();
    }
}

void AlarmCheck::Ring() {
    ringer_.RestoreClockWindow();
    for (int i = 0; i < BeepsPerRing; ++i) ringer_.MessageBeep(1);
}
