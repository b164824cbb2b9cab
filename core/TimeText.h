#pragma once

// Time-of-day text: the one textual form of a time of day, shared by the clock
// display and the alarm slots.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/Profile.h"
#include "core/base/Exception.h"

class EConvertError : public Exception {
public:
    [[gnu::noinline]] explicit EConvertError(std::string message)
        : Exception(std::move(message), __builtin_return_address(0)) {}
    const char* ClassName() const override { return "EConvertError"; }
};

struct TimeSettings {
    std::string Separator = ":";      // one whole UTF-8 character (1 to 4 bytes)
    std::string AmDesignator = "am";  // at most 7 characters, or a locale's whole word
    std::string PmDesignator = "pm";
    bool HourLeadingZero = false;
    bool Use24Hour = false;
};

// Reads the five intl keys (sTime, s1159, s2359, iTLZero, iTime) in that order.
TimeSettings ReadTimeSettings(const IProfile& profile);

TimeOfDay CurrentTimeOfDay(const IClock& clock);

// Formats under the given settings. The Into form reuses the caller's buffer so
// the tick path need not allocate.
std::string FormatTimeOfDay(const TimeOfDay& time, const TimeSettings& settings);
void FormatTimeOfDayInto(std::string& out, const TimeOfDay& time, const TimeSettings& settings);

// Throws EConvertError "'<text>' is not a valid time", the message cut to 255
// bytes on a character boundary.
TimeOfDay ParseTimeOfDay(std::string_view text, const TimeSettings& settings);

std::string UpperCaseAscii(std::string_view text);
// The designator match of the parser: a-z and A-Z compared without case, every
// other byte as it is. Negative, zero or positive like a byte comparison.
int CompareIgnoringAsciiCase(std::string_view first, std::string_view second);
std::int16_t CompareExact(std::string_view first, std::string_view second);

// The program's texts hold at most 255 bytes; a longer value is cut on a UTF-8
// character boundary.
constexpr std::size_t MaxTextBytes = 255;
std::string_view CutText(std::string_view text, std::size_t maxBytes = MaxTextBytes);

// UTF-8 helpers. A byte that does not begin a valid character counts as one
// character of its own, so any byte string can be walked.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);  // 0 at the end
std::string_view FirstChars(std::string_view text, std::size_t maxChars);
