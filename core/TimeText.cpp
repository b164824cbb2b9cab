/*
 * Turns a time of day into text and back under settings read from a profile, and supplies the
 * UTF-8 cutting and the comparisons such texts need. The formatter writes hour, separator, minute,
 * separator and second, then a space and designator on a 12-hour clock. The parser walks the same
 * order but also accepts extra spaces, absent seconds and the plain AM and PM. Both get the
 * separator from one helper, so they agree on it. Inside the reader a failure is just false; the
 * public parse function turns it into an exception.
 */
#include "core/TimeText.h"

#include <limits>

namespace {

constexpr std::string_view IntlSection = "intl";
constexpr std::size_t MaxDesignatorChars = 7;
constexpr char Space = ' ';

bool IsContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes outside A-Z pass unchanged whatever the locale, so the parts of a multi-byte character are
// not disturbed.
char FoldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// An empty separator can only come from settings built by hand; it reads as the
// default so that formatting and parsing stay each other's inverse.
std::string_view EffectiveSeparator(const TimeSettings& settings) {
    if (settings.Separator.empty()) {
        return ":";
    }
    return settings.Separator;
}

// Writes exactly two characters whatever the value: 5 gives "05", and 105 also gives "05".
void AppendTwoDigits(std::string& out, unsigned value) {
    out.push_back(static_cast<char>('0' + (value / 10) % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Digits come out lowest first and are then written in reverse. The do loop makes 0 give "0". The
// hour passed in comes from a 16-bit field, so five of the eight places are enough.
void AppendDecimal(std::string& out, unsigned value) {
    char digits[8];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

// Reads the time-of-day grammar from a running position.
class TimeTextReader {
public:
    // Keeps views and a reference, not copies, so text and settings must outlive the reader.
    TimeTextReader(std::string_view text, const TimeSettings& settings)
        : text_(text), settings_(settings), separator_(EffectiveSeparator(settings)) {}

    // Writes result only when the whole text is valid; on false the caller's value is untouched.
    bool Read(TimeOfDay& result) {
        unsigned hour = 0;
        unsigned minute = 0;
        unsigned second = 0;
        if (!ReadNumber(hour)) {
            return false;
        }
        SkipSpaces();
        if (!Take(separator_, false)) {
            return false;
        }
        if (!ReadNumber(minute)) {
            return false;
        }
        SkipSpaces();
        // Seconds are optional: "7:05 pm" has no second separator, so second stays 0. Once the
        // separator is there digits must follow, so "7:05:" fails.
        if (Take(separator_, false) && !ReadNumber(second)) {
            return false;
        }
        SkipSpaces();
        if (!ApplyDesignator(hour)) {
            return false;
        }
        SkipSpaces();
        // Checked after the designator, because ApplyDesignator must see the hour as typed and may
        // still change it.
        if (hour > 23 || minute > 59 || second > 59) {
            return false;
        }
        if (pos_ != text_.size()) {
            return false;
        }
        result = {static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute),
                  static_cast<std::uint16_t>(second), 0};
        return true;
    }

private:
    void SkipSpaces() {
        while (pos_ < text_.size() && text_[pos_] == Space) {
            ++pos_;
        }
    }

    // Digits after spaces; stops before a further digit once the value reaches
    // 1000, so a number never exceeds 9999.
    bool ReadNumber(unsigned& value) {
        SkipSpaces();
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
            return false;
        }
        value = 0;
        // For "12345" the loop stops at 1234 and leaves the 5, which then fails as a separator or
        // as leftover text. Leading zeros do not use up the limit, so "00007" reads as 7.
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && value < 1000) {
            value = value * 10 + static_cast<unsigned>(text_[pos_] - '0');
            ++pos_;
        }
        return true;
    }

    // Steps over `expected` when the input continues with it (byte for byte, or
    // folding a-z/A-Z when ignoreCase). An empty candidate never matches.
    bool Take(std::string_view expected, bool ignoreCase) {
        // The subtraction cannot wrap, since pos_ moves only over bytes that are there.
        if (expected.empty() || text_.size() - pos_ < expected.size()) {
            return false;
        }
        std::string_view next = text_.substr(pos_, expected.size());
        bool same = ignoreCase ? CompareIgnoringAsciiCase(next, expected) == 0 : next == expected;
        if (!same) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

    // At most one designator, tried in a fixed order; with one the hour is a
    // 12-hour clock hour.
    bool ApplyDesignator(unsigned& hour) {
        // Each Take that matches also moves the position, so the later ones must be skipped by
        // short circuit. If both designators are the same word, it reads as morning.
        bool morning = Take(settings_.AmDesignator, true) || Take("AM", true);
        bool afternoon = !morning && (Take(settings_.PmDesignator, true) || Take("PM", true));
        // Without a designator the hour stands as typed, whatever Use24Hour says: "19:05" is
        // accepted under 12-hour settings too.
        if (!morning && !afternoon) {
            return true;
        }
        if (hour < 1 || hour > 12) {
            return false;
        }
        // 12 becomes 0 first so that one addition serves all afternoon hours: 12 am gives 0, 12 pm
        // gives 12 and 7 pm gives 19.
        if (hour == 12) {
            hour = 0;
        }
        if (afternoon) {
            hour += 12;
        }
        return true;
    }

    std::string_view text_;
    const TimeSettings& settings_;
    std::string_view separator_;
    std::size_t pos_ = 0;
};

}  // namespace

namespace {

// A profile's designator keeps its first 7 characters; a whole word from a
// locale is kept as it is, within the texts' 255 bytes.
std::string ReadDesignator(const IProfile& profile, std::string_view key, std::string_view defaultValue) {
    const std::string value = profile.GetProfileString(IntlSection, key, defaultValue);
    if (profile.HasWholeDesignators()) {
        return std::string(CutText(value));
    }
    return std::string(FirstChars(value, MaxDesignatorChars));
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads outside these three ranges, such as a stray continuation byte, keep length 1.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte has tighter limits after some leads. 0xE0 and 0xF0 raise the lower one
        // to refuse overlong forms; 0xED and 0xF4 lower the upper one to refuse surrogates and
        // values above U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // A sequence broken off by the end of the text counts as a single byte, so the result never
    // reaches past the end.
    if (length == 1 || text.size() - pos < length) {
        return 1;
    }
    auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high) {
        return 1;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuationByte(static_cast<unsigned char>(text[pos + i]))) {
            return 1;
        }
    }
    return length;
}

// Returns a view into text, so the caller must keep the text alive.
std::string_view FirstChars(std::string_view text, std::size_t maxChars) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < maxChars && pos < text.size(); ++count) {
        pos += Utf8CharLength(text, pos);
    }
    return text.substr(0, pos);
}

std::string_view CutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // Find where the character that straddles the cut begins; bytes that do not
    // form a valid character count one by one.
    std::size_t cut = maxBytes;
    // Three steps back suffice, as a character has at most four bytes. With a cut at 255 and a
    // three-byte character at 253, byte 254 is a continuation, then 253 + 3 > 255 moves the cut to
    // 253.
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        std::size_t start = cut - back;
        if (IsContinuationByte(static_cast<unsigned char>(text[start]))) {
            continue;
        }
        if (start + Utf8CharLength(text, start) > cut) {
            cut = start;
        }
        break;
    }
    return text.substr(0, cut);
}

TimeSettings ReadTimeSettings(const IProfile& profile) {
    TimeSettings settings;
    std::string separator = profile.GetProfileString(IntlSection, "sTime", ":");
    // A present key may hold an empty value, which the default passed above does not cover.
    settings.Separator = separator.empty() ? std::string(":") : std::string(FirstChars(separator, 1));
    settings.AmDesignator = ReadDesignator(profile, "s1159", "am");
    settings.PmDesignator = ReadDesignator(profile, "s2359", "pm");
    settings.HourLeadingZero = profile.GetProfileInt(IntlSection, "iTLZero", 0) != 0;
    settings.Use24Hour = profile.GetProfileInt(IntlSection, "iTime", 0) != 0;
    return settings;
}

TimeOfDay CurrentTimeOfDay(const IClock& clock) {
    return clock.Now().Local;
}

std::string FormatTimeOfDay(const TimeOfDay& time, const TimeSettings& settings) {
    std::string text;
    FormatTimeOfDayInto(text, time, settings);
    return text;
}

// clear() comes before the settings are read, so out must not be one of the settings' own strings.
void FormatTimeOfDayInto(std::string& out, const TimeOfDay& time, const TimeSettings& settings) {
    out.clear();
    unsigned hour = time.Hour;
    if (!settings.Use24Hour) {
        // Hour 0 shows as 12, 12 stays and 13 becomes 1.
        if (hour == 0) {
            hour = 12;
        } else if (hour >= 13) {
            hour -= 12;
        }
    }
    // Tested after the 12-hour conversion, so 19 becomes 7 and then "07".
    if (settings.HourLeadingZero && hour < 10) {
        out.push_back('0');
    }
    AppendDecimal(out, hour);
    std::string_view separator = EffectiveSeparator(settings);
    out.append(separator);
    AppendTwoDigits(out, time.Minute);
    out.append(separator);
    AppendTwoDigits(out, time.Second);
    if (settings.Use24Hour) {
        return;
    }
    out.push_back(Space);
    // Uses the original hour, since the converted one no longer tells morning from afternoon.
    out.append(time.Hour < 12 ? settings.AmDesignator : settings.PmDesignator);
}

TimeOfDay ParseTimeOfDay(std::string_view text, const TimeSettings& settings) {
    TimeOfDay result;
    if (TimeTextReader(text, settings).Read(result)) {
        return result;
    }
    std::string message;
    // The fixed words take 22 bytes, so one reservation covers the whole message.
    message.reserve(text.size() + 24);
    message.append("'").append(text).append("' is not a valid time");
    throw EConvertError(std::string(CutText(message)));
}

// Compares as unsigned bytes, so those from 0x80 up sort after ASCII even where char is signed. A
// text that is a prefix of the other sorts first.
int CompareIgnoringAsciiCase(std::string_view first, std::string_view second) {
    std::size_t common = first.size() < second.size() ? first.size() : second.size();
    for (std::size_t i = 0; i < common; ++i) {
        auto a = static_cast<unsigned char>(FoldAsciiCase(first[i]));
        auto b = static_cast<unsigned char>(FoldAsciiCase(second[i]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (first.size() == second.size()) {
        return 0;
    }
    return first.size() < second.size() ? -1 : 1;
}

// Length and non-ASCII bytes stay the same, so converting a text piece by piece gives the same
// result as converting it whole.
std::string UpperCaseAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return result;
}

// Gives the difference of the first unequal bytes, or else of the lengths: "AM" against "PM" is 65
// - 80 = -15, and "7:05" against "7:05:09" is 4 - 7 = -3. Zero means identical texts.
std::int16_t CompareExact(std::string_view first, std::string_view second) {
    std::size_t common = first.size() < second.size() ? first.size() : second.size();
    for (std::size_t i = 0; i < common; ++i) {
        auto a = static_cast<unsigned char>(first[i]);
        auto b = static_cast<unsigned char>(second[i]);
        if (a != b) {
            return static_cast<std::int16_t>(static_cast<int>(a) - static_cast<int>(b));
        }
    }
    // Lengths of real texts are at most 255; longer views are clamped so the
    // sign still holds.
    constexpr auto limit = static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
    if (first.size() >= second.size()) {
        std::size_t diff = first.size() - second.size();
        return static_cast<std::int16_t>(diff > limit ? limit : diff);
    }
    std::size_t diff = second.size() - first.size();
    return static_cast<std::int16_t>(-static_cast<int>(diff > limit ? limit : diff));
}
