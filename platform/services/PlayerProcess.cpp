/*
 * Runs a child program whose standard input and output are one end of a socket pair, while the
 * parent keeps the other end in socket_. Start must succeed before Send; CloseInput then ends the
 * child's input, and Kill and Reap end the child itself. A positive pid_ means a child not yet
 * reaped.
 */
#include "platform/services/PlayerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

PlayerProcess::~PlayerProcess() {
    if (pid_ > 0) {
        // Killed first, since Reap blocks until the child has exited.
        Kill();
        Reap();
    }
    if (socket_ >= 0)
        close(socket_);
}

bool PlayerProcess::Start(const std::string& path) {
    if (path.empty())
        return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies; every other descriptor of the
    // program is closed in the child.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The player starts with default signal handling and no blocked signals,
    // whatever the program's threads have set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const int failed = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. With this end still open here, the parent would never read end
    // of file after the player exits.
    close(ends[1]);
    if (failed != 0) {
        // A failed spawn may leave pid_ unspecified, and Kill and Reap act on any positive value.
        pid_ = -1;
        close(ends[0]);
        return false;
    }
    socket_ = ends[0];
    return true;
}

bool PlayerProcess::Send(const std::string& line) {
    std::size_t sent = 0;
    while (sent < line.size()) {
        // With MSG_NOSIGNAL a player that has gone gives an error return instead of SIGPIPE, which
        // by default ends the program. A stream socket may take only part of the line, hence the
        // loop.
        const ssize_t n = send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void PlayerProcess::CloseInput() {
    if (socket_ >= 0)
        shutdown(socket_, SHUT_WR);
}

void PlayerProcess::Kill() {
    if (pid_ > 0)
        kill(pid_, SIGKILL);
}

void PlayerProcess::Reap() {
    if (pid_ <= 0)
        return;
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The system may reuse a reaped pid, so clearing it keeps a later Kill from hitting another
    // process.
    pid_ = -1;
}
