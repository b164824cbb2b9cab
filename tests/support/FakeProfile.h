#pragma once

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Profile.h"

// A profile held in memory. Absent keys yield the caller's default; every read
// is recorded as "section/key" so tests can check the order of reads.
class FakeProfile : public IProfile {
public:
    FakeProfile& Set(std::string section, std::string key, std::string value) {
        values_[{std::move(section), std::move(key)}] = std::move(value);
        return *this;
    }

    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const override {
        const std::string* value = Find(section, key);
        return value ? *value : std::string(defaultValue);
    }

    // A present key reads as its leading whole number; one without digits reads 0.
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const override {
        const std::string* value = Find(section, key);
        if (!value) {
            return defaultValue;
        }
        int number = 0;
        std::from_chars(value->data(), value->data() + value->size(), number);
        return number;
    }

    // Marks its designators as a locale's whole words.
    FakeProfile& WithWholeDesignators() {
        wholeDesignators_ = true;
        return *this;
    }
    bool HasWholeDesignators() const override { return wholeDesignators_; }

    const std::vector<std::string>& Reads() const { return reads_; }

private:
    const std::string* Find(std::string_view section, std::string_view key) const {
        reads_.push_back(std::string(section) + "/" + std::string(key));
        auto it = values_.find({std::string(section), std::string(key)});
        return it == values_.end() ? nullptr : &it->second;
    }

    std::map<std::pair<std::string, std::string>, std::string> values_;
    mutable std::vector<std::string> reads_;
    bool wholeDesignators_ = false;
};
