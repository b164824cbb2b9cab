// wekkary-bell: plays the alarm's bell for the program, which starts it with
// its standard input and output connected to it. It reads "play <id>" lines
// and plays them one after another, each after the previous sound has ended
// and a pause, answering as BellPlayer reports; it ends when its input ends
// (the program let it go or is gone), when a play fails, or when the thread
// that started it ends. Arguments: the pause and the longest wait for a
// play's end, in milliseconds. Keeping libcanberra and the sound server's
// client libraries in this short process gives their memory back to the
// system once a ring is over.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/bell/BellPlayer.h"

namespace {

// A number in 0..UINT32_MAX that is the whole text; nothing otherwise.
std::optional<std::uint32_t> Number(const char* text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The id of a "play <id>" line; 0 for any other line.
std::uint32_t PlayId(const std::string& line) {
    constexpr const char* prefix = "play ";
    if (line.rfind(prefix, 0) != 0)
        return 0;
    return Number(line.c_str() + 5).value_or(0);
}

std::chrono::milliseconds Milliseconds(int argc, char** argv, int index,
                                       std::chrono::milliseconds otherwise) {
    if (index >= argc)
        return otherwise;
    return std::chrono::milliseconds(Number(argv[index]).value_or(otherwise.count()));
}

}  // namespace

int main(int argc, char** argv) {
    // Killed with the program's thread that started it, even in a call that
    // does not return; a reader that went away is seen as a failed write.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGPIPE, SIG_IGN);
    const std::chrono::milliseconds pause = Milliseconds(argc, argv, 1, std::chrono::milliseconds(100));
    const std::chrono::milliseconds longest = Milliseconds(argc, argv, 2, std::chrono::milliseconds(3000));

    BellPlayer player(STDOUT_FILENO);
    if (player.Open() != CA_SUCCESS)
        return 1;
    for (std::string line; std::getline(std::cin, line);) {
        const std::uint32_t id = PlayId(line);
        if (id == 0)
            continue;
        if (player.Play(id) != CA_SUCCESS)
            return 1;
        player.AwaitEnd(longest);
        std::this_thread::sleep_for(pause);
    }
    return 0;
}
