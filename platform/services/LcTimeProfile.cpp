#include "platform/services/LcTimeProfile.h"

#include <langinfo.h>
#include <wchar.h>
#include <wctype.h>

#include <cctype>
#include <charconv>

#include "core/TimeText.h"

namespace {

constexpr std::string_view DefaultAmPmFormat = "%I:%M:%S %p";
constexpr std::string_view DefaultSeparator = ":";

// One strftime conversion: the flags and the conversion character, and where
// it ends in the format.
struct Conversion {
    std::string_view flags;
    char kind = 0;
    std::size_t end = 0;
};

// Reads the conversion that starts with the '%' at `pos`: GNU flags, a width,
// an E or O modifier, then the conversion character.
Conversion ReadConversion(std::string_view format, std::size_t pos) {
    std::size_t i = pos + 1;
    std::size_t flagsStart = i;
    while (i < format.size() && std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
        ++i;
    }
    std::string_view flags = format.substr(flagsStart, i - flagsStart);
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        ++i;
    }
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) {
        ++i;
    }
    if (i >= format.size()) {
        return {flags, 0, format.size()};
    }
    return {flags, format[i], i + 1};
}

// Replaces %r with `amPmText`, %T with %H:%M:%S and %R with %H:%M; every other
// conversion is kept as written.
std::string Expand(std::string_view format, std::string_view amPmText) {
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        Conversion conversion = ReadConversion(format, i);
        if (conversion.kind == 'r') {
            out.append(amPmText);
        } else if (conversion.kind == 'T') {
            out.append("%H:%M:%S");
        } else if (conversion.kind == 'R') {
            out.append("%H:%M");
        } else {
            out.append(format.substr(i, conversion.end - i));
        }
        i = conversion.end;
    }
    return out;
}

std::optional<Conversion> FirstHour(std::string_view format) {
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        Conversion conversion = ReadConversion(format, i);
        if (std::string_view("HIkl").find(conversion.kind) != std::string_view::npos &&
            conversion.kind != 0) {
            return conversion;
        }
        i = conversion.end;
    }
    return std::nullopt;
}

// strftime pads %H and %I with zeros and %k and %l with spaces; the last of the
// flags -, _ and 0 overrides that.
bool PadsWithZero(const Conversion& hour) {
    char padding = (hour.kind == 'H' || hour.kind == 'I') ? '0' : '_';
    for (char flag : hour.flags) {
        if (flag == '-' || flag == '_' || flag == '0') {
            padding = flag;
        }
    }
    return padding == '0';
}

// The character at `pos` when it is punctuation (in `locale`, or ASCII without
// one), else empty.
std::string PunctuationAt(std::string_view format, std::size_t pos, locale_t locale) {
    if (pos >= format.size()) {
        return {};
    }
    if (format[pos] == '%') {
        // Only "%%" is a literal character here; anything else is a conversion.
        bool literal = pos + 1 < format.size() && format[pos + 1] == '%';
        return literal ? std::string("%") : std::string();
    }
    if (locale == nullptr) {
        auto byte = static_cast<unsigned char>(format[pos]);
        return (byte < 0x80 && std::ispunct(byte)) ? std::string(1, format[pos]) : std::string();
    }
    locale_t previous = uselocale(locale);
    mbstate_t state{};
    wchar_t wide = 0;
    std::size_t length = mbrtowc(&wide, format.data() + pos, format.size() - pos, &state);
    uselocale(previous);
    if (length == 0 || length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
        return {};
    }
    if (!iswpunct_l(static_cast<wint_t>(wide), locale)) {
        return {};
    }
    return std::string(format.substr(pos, length));
}

}  // namespace

LcTimeProfile::LcTimeProfile() {
    // The time category alone, so that a locale missing for another category
    // (LC_MESSAGES, LC_CTYPE) leaves the time format alone. A missing LC_TIME
    // reads as C.
    locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
    if (locale == nullptr) {
        locale = newlocale(LC_TIME_MASK, "C", nullptr);
    }
    if (locale == nullptr) {
        return;
    }
    // The separator is judged by the character classes of the same locale.
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), locale);
    if (locale_t withClasses = newlocale(LC_CTYPE_MASK, name, locale); withClasses != nullptr) {
        locale = withClasses;
    }
    *this = FromLocale(locale);
    freelocale(locale);
}

std::optional<LcTimeProfile> LcTimeProfile::ForLocale(const std::string& name) {
    locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
    if (locale == nullptr) {
        return std::nullopt;
    }
    LcTimeProfile profile = FromLocale(locale);
    freelocale(locale);
    return profile;
}

LcTimeProfile LcTimeProfile::FromLocale(locale_t locale) {
    return FromFormats(nl_langinfo_l(T_FMT, locale), nl_langinfo_l(T_FMT_AMPM, locale),
                       nl_langinfo_l(AM_STR, locale), nl_langinfo_l(PM_STR, locale), locale);
}

LcTimeProfile LcTimeProfile::FromFormats(std::string_view timeFormat, std::string_view amPmFormat,
                                         std::string_view am, std::string_view pm, locale_t locale) {
    std::string amPmText = Expand(amPmFormat.empty() ? DefaultAmPmFormat : amPmFormat, DefaultAmPmFormat);
    std::string expanded = Expand(timeFormat, amPmText);
    Keys keys;
    std::optional<Conversion> hour = FirstHour(expanded);
    if (hour) {
        std::string separator = PunctuationAt(expanded, hour->end, locale);
        keys.emplace_back("sTime", separator.empty() ? std::string(DefaultSeparator) : separator);
    }
    keys.emplace_back("s1159", std::string(am));
    keys.emplace_back("s2359", std::string(pm));
    if (hour) {
        // A 12-hour format without designators would show 7:30 and 19:30 alike,
        // so such a locale reads as a 24-hour clock.
        const bool twelveHour = hour->kind == 'I' || hour->kind == 'l';
        const bool namesDesignators = !am.empty() || !pm.empty();
        keys.emplace_back("iTLZero", PadsWithZero(*hour) ? "1" : "0");
        keys.emplace_back("iTime", twelveHour && namesDesignators ? "0" : "1");
    }
    return LcTimeProfile(std::move(keys));
}

const std::string* LcTimeProfile::Find(std::string_view section, std::string_view key) const {
    if (CompareIgnoringAsciiCase(section, "intl") != 0) {
        return nullptr;
    }
    for (const auto& [name, value] : keys_) {
        if (CompareIgnoringAsciiCase(name, key) == 0) {
            return &value;
        }
    }
    return nullptr;
}

bool LcTimeProfile::HasWholeDesignators() const {
    return true;
}

std::string LcTimeProfile::GetProfileString(std::string_view section, std::string_view key,
                                            std::string_view defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? *value : std::string(defaultValue);
}

int LcTimeProfile::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const {
    const std::string* value = Find(section, key);
    if (value == nullptr) {
        return defaultValue;
    }
    int number = 0;
    std::from_chars(value->data(), value->data() + value->size(), number);
    return number;
}
