#pragma once

#include <string>
#include <string_view>

// The regional settings source, with the semantics of the system profile's
// string and integer reads: an absent key yields the default, a present key its
// value (which may be empty).
class IProfile {
public:
    virtual ~IProfile() = default;
    virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const = 0;
    virtual int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const = 0;
    // Whether its designators are whole words to keep as they are (a locale's
    // own words), rather than values cut to the profile's 7 characters.
    virtual bool HasWholeDesignators() const { return false; }
};
