// wekkary-bell: plays the alarm's bell for the program, which starts it with
// its standard input and output connected to it. It reads "play <id>" lines,
// answers as BellPlayer reports, and ends when its input ends (the program
// closed the connection or is gone) or when the thread that started it ends.
// Keeping libcanberra and the sound server's client libraries in this short
// process gives their memory back to the system once a ring is over.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/bell/BellPlayer.h"

namespace {

// The id of a "play <id>" line; 0 for any other line.
std::uint32_t PlayId(const std::string& line) {
    constexpr const char* prefix = "play ";
    if (line.rfind(prefix, 0) != 0)
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(line.c_str() + 5, &end, 10);
    if (errno != 0 || end == line.c_str() + 5 || *end != '\0' || id > UINT32_MAX)
        return 0;
    return static_cast<std::uint32_t>(id);
}

}  // namespace

int main() {
    // Killed with the program's thread that started it, even in a call that
    // does not return; a reader that went away is seen as a failed write.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGPIPE, SIG_IGN);

    BellPlayer player(STDOUT_FILENO);
    if (player.Open() != CA_SUCCESS)
        return 1;
    std::string pending;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::uint32_t id = PlayId(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (id != 0)
                player.Play(id);
        }
    }
    return 0;
}
