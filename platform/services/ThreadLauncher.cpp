/*
 * Starts threads through a replaceable launcher and turns the two exceptions a refused start
 * throws into an empty result; other exceptions reach the caller.
 */
#include "platform/services/ThreadLauncher.h"

#include <new>
#include <system_error>

ThreadLauncher SystemThreads() {
    return [](std::function<void()> body) { return std::thread(std::move(body)); };
}

std::optional<std::thread> TryStartThread(const ThreadLauncher& launch, std::function<void()> body) {
    try {
        return launch(std::move(body));
    } catch (const std::system_error&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
