#pragma once

#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

// What a test needs from the system beyond its build: a time zone, a locale,
// a program. Each check gives the reason a need is missing (empty when it is
// there), for the test to skip with:
//   WEKKARY_SKIP_IF_MISSING(MissingZone("Europe/Berlin"));
// A missing need never fails a test nor lets it pass without running.
namespace requirements {

// Empty when the zone is in the time zone database, else why not.
inline std::string MissingZone(const std::string& zone) {
    const char* tzdir = std::getenv("TZDIR");
    const std::string folder = (tzdir != nullptr && *tzdir != '\0') ? tzdir : "/usr/share/zoneinfo";
    if (::access((folder + "/" + zone).c_str(), R_OK) == 0)
        return {};
    return "the time zone " + zone + " is not installed (package tzdata)";
}

// Empty when every locale is installed, else the first one that is not.
inline std::string MissingLocales(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
        if (locale == nullptr)
            return std::string("the locale ") + name + " is not installed (package locales-all)";
        freelocale(locale);
    }
    return {};
}

// Empty when the program is on PATH, else why not.
inline std::string MissingProgram(const std::string& name, const std::string& package) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::string::size_type start = 0;
    while (start <= folders.size()) {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start);
        candidate += '/';
        candidate += name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return {};
        start = end + 1;
    }
    return name + " is not installed (package " + package + ")";
}

// Empty when the file exists, else why the test cannot run.
inline std::string MissingFile(const std::string& path, const std::string& what) {
    if (!path.empty() && ::access(path.c_str(), R_OK) == 0)
        return {};
    return what + (path.empty() ? std::string(" was not found") : " (" + path + ") is missing");
}

}  // namespace requirements

// Skips the running test, with the reason, when `missing` gives one.
#define WEKKARY_SKIP_IF_MISSING(missing)                                           \
    if (const std::string wekkary_missing_ = (missing); !wekkary_missing_.empty()) \
    GTEST_SKIP() << wekkary_missing_
