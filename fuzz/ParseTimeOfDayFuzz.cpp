// Fuzz target for the time-of-day parser.
//
// Every input is parsed under a set of separators and designator sets (and,
// when the separator is not ":", once more with each ":" replaced by it). For
// each parse the property is:
//   - a result is a valid time of day whose formatted text, under each of the
//     four clock layouts, parses back to the same time (to the same text where
//     the designators cannot tell morning from evening);
//   - a failure is EConvertError whose message is "'<input>' is not a valid
//     time", cut to 255 bytes without splitting a UTF-8 character;
//   - anything else (another exception, a sanitizer report) is a fault.
// The input is also split in two to check the sign rule of CompareExact and
// that UpperCaseAscii changes a-z only.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/TimeText.h"

namespace {

struct Designators {
    const char* am;
    const char* pm;
    bool tellsApart;  // a 12-hour text names the half of the day unambiguously
};

constexpr Designators kDesignatorSets[] = {
    {"am", "pm", true},
    {"AM", "PM", true},
    {"", "", false},                                                            // empty
    {"h", "h", false},                                                          // equal
    {"\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C", true},             // multi-byte
    {"a", "p", true},                                                           // prefixes of am, pm
    {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "ap.", true},  // seven 2-byte chars
};

constexpr const char* kSeparators[] = {
    ":", ".", "\xC2\xB7", "\xE2\x88\xB6", "\xF0\x9F\x95\x90",
    " ",  // no typed time can be accepted
};

[[noreturn]] void Fault(const char* what, std::string_view input, std::string_view detail) {
    std::fprintf(stderr, "FAULT: %s\n  input (%zu bytes): '%.*s'\n  detail: '%.*s'\n", what, input.size(),
                 static_cast<int>(input.size()), input.data(), static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Length of the well-formed UTF-8 character at pos, or 1 for a byte that does
// not begin one (the ranges of the Unicode table of well-formed sequences).
std::size_t CharLengthAt(std::string_view s, std::size_t pos) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    std::size_t left = s.size() - pos;
    unsigned lead = b(pos);
    auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
    auto cont = [&](std::size_t i) { return in(b(i), 0x80, 0xBF); };
    if (in(lead, 0xC2, 0xDF) && left >= 2 && cont(pos + 1))
        return 2;
    if (in(lead, 0xE0, 0xEF) && left >= 3) {
        unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned hi = lead == 0xED ? 0x9F : 0xBF;
        if (in(b(pos + 1), lo, hi) && cont(pos + 2))
            return 3;
    }
    if (in(lead, 0xF0, 0xF4) && left >= 4) {
        unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
        unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
        if (in(b(pos + 1), lo, hi) && cont(pos + 2) && cont(pos + 3))
            return 4;
    }
    return 1;
}

// The full message cut to 255 bytes at the start of the character that would
// straddle the limit, reading the text from its beginning.
std::string ExpectedMessage(std::string_view input) {
    std::string full = "'" + std::string(input) + "' is not a valid time";
    std::size_t pos = 0;
    while (pos < full.size()) {
        std::size_t next = pos + CharLengthAt(full, pos);
        if (next > 255)
            break;
        pos = next;
    }
    return full.substr(0, pos);
}

bool StartsWithNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    return i != std::string_view::npos && text[i] >= '0' && text[i] <= '9';
}

void CheckRoundTrip(std::string_view input, const TimeOfDay& time, TimeSettings settings, bool tellsApart) {
    for (int layout = 0; layout < 4; ++layout) {
        settings.Use24Hour = (layout & 1) != 0;
        settings.HourLeadingZero = (layout & 2) != 0;
        std::string text = FormatTimeOfDay(time, settings);
        if (text.size() < 7)
            Fault("formatted text shorter than 7 bytes", input, text);
        TimeOfDay back;
        try {
            back = ParseTimeOfDay(text, settings);
        } catch (const EConvertError& e) {
            Fault("formatted text does not parse", input, e.Message());
        }
        if (settings.Use24Hour || tellsApart) {
            if (!(back == time))
                Fault("formatted text parses to another time", input, text);
        } else if (FormatTimeOfDay(back, settings) != text) {
            Fault("formatted text is not stable under a round trip", input, text);
        }
    }
}

void CheckParse(std::string_view input, const TimeSettings& settings, bool tellsApart) {
    TimeOfDay time;
    try {
        time = ParseTimeOfDay(input, settings);
    } catch (const EConvertError& e) {
        if (e.Message() != ExpectedMessage(input))
            Fault("wrong conversion error message", input, e.Message());
        return;
    }
    if (settings.Separator == " ")
        Fault("a time was accepted with a space as separator", input, "");
    if (time.Hour > 23 || time.Minute > 59 || time.Second > 59 || time.Hundredths != 0)
        Fault("parse result out of range", input, FormatTimeOfDay(time, settings));
    if (!StartsWithNumber(input))
        Fault("accepted a text that does not begin with a number", input, "");
    CheckRoundTrip(input, time, settings, tellsApart);
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

void CheckCompareAndUpper(std::string_view input) {
    std::string_view a = input.substr(0, input.size() / 2);
    std::string_view b = input.substr(input.size() / 2);
    if (Sign(CompareExact(a, b)) != Sign(a.compare(b)))
        Fault("CompareExact sign differs from byte order", input, "");
    if (CompareExact(a, a) != 0)
        Fault("CompareExact of a text with itself is not 0", input, "");
    std::string upper = UpperCaseAscii(input);
    if (upper.size() != input.size())
        Fault("UpperCaseAscii changed the length", input, upper);
    for (std::size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        char want = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        if (upper[i] != want)
            Fault("UpperCaseAscii changed a byte other than a-z", input, upper);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckCompareAndUpper(input);
    for (const char* separator : kSeparators) {
        std::string replaced;
        std::string_view sep(separator);
        if (sep != ":") {
            for (char c : input) {
                if (c == ':')
                    replaced.append(sep);
                else
                    replaced.push_back(c);
            }
        }
        for (const Designators& d : kDesignatorSets) {
            TimeSettings settings;
            settings.Separator = separator;
            settings.AmDesignator = d.am;
            settings.PmDesignator = d.pm;
            CheckParse(input, settings, d.tellsApart);
            if (sep != ":" && replaced != input)
                CheckParse(replaced, settings, d.tellsApart);
        }
    }
    return 0;
}
