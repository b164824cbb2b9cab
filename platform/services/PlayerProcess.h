#pragma once

#include <sys/types.h>

#include <string>

// The sound player, a process of its own started with posix_spawn (the
// program has threads: no fork), its standard input and output one end of a
// socket pair, the other end here. Only those two descriptors reach it. Sends
// never raise SIGPIPE once it has gone. Ended by closing its input, or killed
// by its own pid; reaped by Reap() or at the latest by the destructor.
class PlayerProcess {
public:
    PlayerProcess() = default;
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // False when the player cannot be started (missing, not executable, no
    // descriptors or processes left).
    bool Start(const std::string& path);
    // The descriptor its replies are read from.
    int Replies() const { return socket_; }
    // Sends one line; false when the player has gone.
    bool Send(const std::string& line);
    // Ends its input: it ends once its calls have returned.
    void CloseInput();
    void Kill();
    // Waits for it to end.
    void Reap();

private:
    int socket_ = -1;
    pid_t pid_ = -1;
};
