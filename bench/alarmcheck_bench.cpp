// Cost of the alarm check run by every clock tick, with five set slots, and the
// heap allocations it makes per tick (counted by a replaced operator new).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "core/AlarmCheck.h"
#include "core/AlarmTable.h"
#include "core/TimeText.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class UtcClock : public IClock {
public:
    ClockReading Now() const override { return {0, LocalTimeOf(0)}; }
    TimeOfDay LocalTimeOf(std::int64_t epochSecond) const override {
        const std::time_t t = static_cast<std::time_t>(epochSecond);
        std::tm tm{};
        gmtime_r(&t, &tm);
        return {static_cast<std::uint16_t>(tm.tm_hour), static_cast<std::uint16_t>(tm.tm_min),
                static_cast<std::uint16_t>(tm.tm_sec), 0};
    }
};

class SilentRinger : public IAlarmRinger {
public:
    void RestoreClockWindow() override { ++rings; }
    void MessageBeep(unsigned) override {}
    std::uint64_t rings = 0;
};

constexpr std::int64_t Start = 1797897600;  // 2026-12-22 00:00:00 UTC

TimeSettings Settings(bool longDesignators) {
    TimeSettings s;
    s.HourLeadingZero = longDesignators;
    if (longDesignators) {
        s.AmDesignator = "morning";  // 7 characters: the longest clock text, 16 bytes
        s.PmDesignator = "evening";
    }
    return s;
}

// One tick per iteration, each a second after the previous one; the clock
// texts are formatted beforehand, as the clock window would have done.
void Tick(benchmark::State& state, bool longDesignators, std::int64_t step) {
    const TimeSettings settings = Settings(longDesignators);
    const UtcClock clock;
    ClearAllAlarmSlots();
    for (int k = 1; k <= AlarmSlotCount; ++k)
        SetAlarmSlot(k, FormatTimeOfDay({static_cast<std::uint16_t>(6 + k), 30, 0, 0}, settings));
    constexpr std::int64_t span = 86400;
    std::vector<std::string> labels;
    for (std::int64_t i = 0; i < span; ++i)
        labels.push_back(FormatTimeOfDay(clock.LocalTimeOf(Start + i), settings));

    SilentRinger ringer;
    AlarmCheck check(clock, ringer);
    std::int64_t second = Start;
    check.Run(labels[0], second, settings);
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        second += step;
        check.Run(labels[static_cast<std::size_t>((second - Start) % span)], second, settings);
    }
    const std::uint64_t made = allocations.load() - before;
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["rings"] = benchmark::Counter(static_cast<double>(ringer.rings));
    ClearAllAlarmSlots();
}

void BM_AlarmCheck_Tick(benchmark::State& state) {
    Tick(state, false, 1);
}
void BM_AlarmCheck_Tick_16ByteText(benchmark::State& state) {
    Tick(state, true, 1);
}
// A tick after a gap of 300 s: 299 skipped seconds are formatted and checked.
void BM_AlarmCheck_CatchUp300s(benchmark::State& state) {
    Tick(state, false, 300);
}
// A tick after a gap of 10 min: only the last 300 s are checked.
void BM_AlarmCheck_CatchUpAfter10Min(benchmark::State& state) {
    Tick(state, false, 600);
}

}  // namespace

BENCHMARK(BM_AlarmCheck_Tick);
BENCHMARK(BM_AlarmCheck_Tick_16ByteText);
BENCHMARK(BM_AlarmCheck_CatchUp300s);
BENCHMARK(BM_AlarmCheck_CatchUpAfter10Min);
