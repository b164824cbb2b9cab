#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

// Lowers the process's limit on open files until exactly `free` descriptor
// numbers are left free below it, and puts the limit back afterwards.
class FewFreeDescriptors {
public:
    explicit FewFreeDescriptors(int free) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        std::vector<bool> used;
        DIR* listing = opendir("/proc/self/fd");
        if (listing == nullptr) {
            ADD_FAILURE() << "cannot list /proc/self/fd";
            return;
        }
        const int own = dirfd(listing);
        while (const dirent* entry = readdir(listing)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] == '.' || fd == own)
                continue;
            if (used.size() <= static_cast<std::size_t>(fd))
                used.resize(static_cast<std::size_t>(fd) + 1, false);
            used[static_cast<std::size_t>(fd)] = true;
        }
        closedir(listing);
        // Descriptors above the limit stay open; only new ones are refused.
        rlim_t limit = 0;
        for (int unused = 0; unused < free; ++limit) unused += (limit >= used.size() || !used[limit]) ? 1 : 0;
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~FewFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }
    FewFreeDescriptors(const FewFreeDescriptors&) = delete;
    FewFreeDescriptors& operator=(const FewFreeDescriptors&) = delete;

private:
    rlimit saved_{};
};
