#pragma once

#include <locale.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Profile.h"

// The regional time settings of the locale's LC_TIME, offered as the five keys
// of the profile's intl section: sTime, s1159, s2359, iTLZero and iTime. Every
// other key and section is absent. The designators are the locale's whole words.
class LcTimeProfile : public IProfile {
public:
    // The user's LC_TIME (from LC_ALL, LC_TIME or LANG), read on its own; the
    // process locale is not touched. C when that locale is not installed.
    LcTimeProfile();
    // A named locale, read without touching the process locale; empty when the
    // locale is not installed.
    static std::optional<LcTimeProfile> ForLocale(const std::string& name);
    // The derivation from a locale's T_FMT, T_FMT_AMPM, AM_STR and PM_STR.
    // Whether the character after the hour is punctuation is judged in
    // `locale`; without one, only ASCII punctuation counts.
    static LcTimeProfile FromFormats(std::string_view timeFormat, std::string_view amPmFormat,
                                     std::string_view am, std::string_view pm, locale_t locale = nullptr);

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const override;
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const override;
    bool HasWholeDesignators() const override;

private:
    using Keys = std::vector<std::pair<std::string, std::string>>;
    explicit LcTimeProfile(Keys keys) : keys_(std::move(keys)) {}
    static LcTimeProfile FromLocale(locale_t locale);
    const std::string* Find(std::string_view section, std::string_view key) const;

    Keys keys_;
};
