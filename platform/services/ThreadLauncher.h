#pragma once

#include <functional>
#include <optional>
#include <thread>

// How the sound service starts its threads: SystemThreads() by default, a
// launcher that refuses in tests. A refusal is thrown as std::thread's own
// constructor throws it (std::system_error).
using ThreadLauncher = std::function<std::thread(std::function<void()>)>;

ThreadLauncher SystemThreads();

// Runs body on a new thread; nothing when the system refuses one (too many
// threads, or no room for its stack): the caller goes on without it.
std::optional<std::thread> TryStartThread(const ThreadLauncher& launch, std::function<void()> body);
