/*
 * Sets TZ and has the C library reread it, then on destruction puts the earlier value back, or
 * unsets it if there was none. Nested guards must therefore end in reverse order.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Pins the process time zone for the life of the guard.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> saved_;
};
