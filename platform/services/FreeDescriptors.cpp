/*
 * Tests for room by opening eventfds up to the count, stopping at the first refusal, then closing
 * all it opened.
 */
#include "platform/services/FreeDescriptors.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

bool CanOpenDescriptors(int count) {
    std::vector<int> taken;
    // A negative count would convert to a huge size.
    taken.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    bool enough = true;
    for (int i = 0; i < count; ++i) {
        const int fd = eventfd(0, EFD_CLOEXEC);
        if (fd < 0) {
            enough = false;
            break;
        }
        taken.push_back(fd);
    }
    for (int fd : taken) close(fd);
    return enough;
}
