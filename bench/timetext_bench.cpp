// Time-of-day text against the C library: formatting against strftime with the
// equivalent format, parsing against strptime. Each formatting benchmark also
// reports the heap allocations per call, counted by the global operator new
// replaced below.

#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/TimeText.h"

namespace {

// Constant-initialised, so allocations made during other static initialisation already count
// correctly. It is not reset: a benchmark takes the difference between two readings.
std::atomic<long> allocations{0};

}  // namespace

// Kept out of line: inlined into callers, GCC takes the malloc/free pair for a
// mismatch with new/delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough, because the count publishes no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failed allocation here, so an empty
    // request asks for one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
// The sized form must be replaced along with the plain one: the compiler may call either for a
// block that came from malloc above.
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

// Bound of the second counters below; it keeps the hour from TimeAt within 0 to 23.
constexpr int SecondsPerDay = 24 * 60 * 60;

TimeSettings TwelveHour() {
    return TimeSettings{};
}  // "7:05:09 pm"

TimeSettings TwentyFourHourZero() {
    TimeSettings settings;
    settings.HourLeadingZero = true;
    settings.Use24Hour = true;
    return settings;  // "19:05:09"
}

TimeSettings TwelveHourLongDesignators() {
    TimeSettings settings;
    settings.AmDesignator = "vormitt";
    settings.PmDesignator = "nachmit";
    return settings;  // "7:05:09 nachmit", past the small-string buffer
}

// Expects 0 to 86399. For 68709 the hour is 68709 / 3600 = 19, the minute 1145 % 60 = 5 and the
// second 68709 % 60 = 9, so 19:05:09.
TimeOfDay TimeAt(int second) {
    return {static_cast<std::uint16_t>(second / 3600), static_cast<std::uint16_t>(second / 60 % 60),
            static_cast<std::uint16_t>(second % 60), 0};
}

// Call it after the timed loop, with a count read just before that loop. kAvgIterations divides
// the difference by the iterations run, so the counter shows allocations per call and not a total.
void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
}

void FormatReturningText(benchmark::State& state, const TimeSettings& settings) {
    int second = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        std::string text = FormatTimeOfDay(TimeAt(second), settings);
        benchmark::DoNotOptimize(text.data());
        // 7919 shares no factor with 86400, so the walk meets every second of the day once before
        // it repeats. Each step moves 2:11:59 on, which mixes one- and two-digit hours and both
        // designators.
        second = (second + 7919) % SecondsPerDay;
    }
    ReportAllocations(state, before);
}

void FormatIntoBuffer(benchmark::State& state, const TimeSettings& settings) {
    std::string text;
    // Reserved before the first reading of the counter, so the buffer's own allocation is left
    // out. The longest text here, such as "12:05:09 nachmit", has 16 bytes, so the buffer does not
    // grow in the loop.
    text.reserve(64);
    int second = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        FormatTimeOfDayInto(text, TimeAt(second), settings);
        benchmark::DoNotOptimize(text.data());
        second = (second + 7919) % SecondsPerDay;
    }
    ReportAllocations(state, before);
}

void Strftime(benchmark::State& state, const char* format) {
    char buffer[64];
    // Only hour, minute and second are filled in the loop. The formats used below read no other
    // field.
    tm fields{};
    int second = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        fields.tm_hour = second / 3600;
        fields.tm_min = second / 60 % 60;
        fields.tm_sec = second % 60;
        benchmark::DoNotOptimize(strftime(buffer, sizeof buffer, format, &fields));
        benchmark::DoNotOptimize(buffer);
        second = (second + 7919) % SecondsPerDay;
    }
    ReportAllocations(state, before);
}

// Steps of 127 seconds give 681 texts from 0:00:00 on, with minute and second changing from one to
// the next. The parsing benchmarks build them before their loop, so this work is not timed.
std::vector<std::string> TextsOfTheDay(const TimeSettings& settings) {
    std::vector<std::string> texts;
    for (int second = 0; second < SecondsPerDay; second += 127) {
        texts.push_back(FormatTimeOfDay(TimeAt(second), settings));
    }
    return texts;
}

void Parse(benchmark::State& state, const TimeSettings& settings) {
    const std::vector<std::string> texts = TextsOfTheDay(settings);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseTimeOfDay(texts[next], settings));
        // Wraps by comparison, which keeps a division out of the timed loop.
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
}

void Strptime(benchmark::State& state, const TimeSettings& settings, const char* format) {
    const std::vector<std::string> texts = TextsOfTheDay(settings);
    std::size_t next = 0;
    tm fields{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(strptime(texts[next].c_str(), format, &fields));
        benchmark::DoNotOptimize(fields);
        next = next + 1 == texts.size() ? 0 : next + 1;
    }
}

void ParseFailure(benchmark::State& state) {
    const TimeSettings settings = TwelveHour();
    for (auto _ : state) {
        // Hour 7 and minute 5 are read, then "p.m." matches neither designator and is left over,
        // so the parser throws. The time covers building the message, the throw and the catch.
        try {
            ParseTimeOfDay("7:05 p.m.", settings);
        } catch (const EConvertError& error) {
            benchmark::DoNotOptimize(error.Message().data());
        }
    }
}

// In the C locale %P is "am"/"pm" and %-I the hour without padding.
BENCHMARK_CAPTURE(FormatReturningText, h12, TwelveHour());
BENCHMARK_CAPTURE(FormatIntoBuffer, h12, TwelveHour());
BENCHMARK_CAPTURE(Strftime, h12, "%-I:%M:%S %P");
BENCHMARK_CAPTURE(FormatReturningText, hh24, TwentyFourHourZero());
BENCHMARK_CAPTURE(FormatIntoBuffer, hh24, TwentyFourHourZero());
BENCHMARK_CAPTURE(Strftime, hh24, "%H:%M:%S");
BENCHMARK_CAPTURE(FormatReturningText, h12_long_designators, TwelveHourLongDesignators());
BENCHMARK_CAPTURE(FormatIntoBuffer, h12_long_designators, TwelveHourLongDesignators());

BENCHMARK_CAPTURE(Parse, h12, TwelveHour());
BENCHMARK_CAPTURE(Strptime, h12, TwelveHour(), "%I:%M:%S %p");
BENCHMARK_CAPTURE(Parse, hh24, TwentyFourHourZero());
BENCHMARK_CAPTURE(Strptime, hh24, TwentyFourHourZero(), "%H:%M:%S");
BENCHMARK(ParseFailure);

}  // namespace
