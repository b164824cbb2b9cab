/*
 * Takes one reading of the real-time clock and derives both the epoch second and the local time of
 * day from it, so the two agree.
 */
#include "platform/services/SystemClock.h"

#include <time.h>

namespace {

TimeOfDay LocalTime(time_t epochSecond, std::uint16_t hundredths) {
    tm local{};
    localtime_r(&epochSecond, &local);
    return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec), hundredths};
}

}  // namespace

ClockReading SystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Truncated: the seconds change only when the clock's own seconds do.
    auto hundredths = static_cast<std::uint16_t>(now.tv_nsec / 10'000'000);
    // A tv_nsec of 987,654,321 gives 98 hundredths; the field stays within 0 to 99.
    return {static_cast<std::int64_t>(now.tv_sec), LocalTime(now.tv_sec, hundredths)};
}

TimeOfDay SystemClock::LocalTimeOf(std::int64_t epochSecond) const {
    return LocalTime(static_cast<time_t>(epochSecond), 0);
}
