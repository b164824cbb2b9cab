/*
 * Runs the player process from a detached thread and turns its text replies into state the owner
 * reads under the shared lock. Play, Close and Kill set flags and signal an eventfd; Run wakes
 * from poll, acts on the flags, sends a play line with a fresh id, and hands complete reply lines
 * to Apply. The returned and finished replies then update the state and notify the owner's
 * condition variable. When the replies end, OnEnded settles what is outstanding, and closed_ is
 * set after the player has been reaped.
 */
#include "platform/services/CanberraConnection.h"

#include <canberra.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/services/PlayerProcess.h"

std::shared_ptr<CanberraConnection> CanberraConnection::Open(std::shared_ptr<SoundLock> lock,
                                                             const ThreadLauncher& threads,
                                                             std::string player,
                                                             Clock::duration closeTimeout) {
    // Non-blocking, so that Wake cannot stall while the shared mutex is held.
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        return nullptr;
    std::shared_ptr<CanberraConnection> connection(
        new CanberraConnection(std::move(lock), wake, std::move(player), closeTimeout));
    // The thread keeps the connection alive until the player has been reaped.
    // It is detached so that the owner never waits on a stuck player.
    std::optional<std::thread> thread = TryStartThread(threads, [self = connection] {
        // Open's caller holds this mutex, so Run starts once the owner lets go of it.
        std::unique_lock held(self->lock_->mutex);
        self->Run(held);
    });
    if (!thread)
        return nullptr;
    thread->detach();
    return connection;
}

CanberraConnection::CanberraConnection(std::shared_ptr<SoundLock> lock, int wake, std::string player,
                                       Clock::duration closeTimeout)
    : lock_(std::move(lock)), wake_(wake), player_(std::move(player)), closeTimeout_(closeTimeout) {}

CanberraConnection::~CanberraConnection() {
    close(wake_);
}

void CanberraConnection::Play() {
    finished_ = false;
    // Run has left its loop by then and would not see a request, so the call fails at once.
    if (ended_) {
        returned_ = true;
        result_ = CA_ERROR_DISCONNECTED;
        returnedAt_ = Clock::now();
        return;
    }
    requested_ = true;
    returned_ = false;
    Wake();
}

void CanberraConnection::Close() {
    closing_ = true;
    Wake();
}

void CanberraConnection::Kill() {
    closing_ = true;
    killing_ = true;
    Wake();
}

void CanberraConnection::Wake() const {
    // The counter adds up until it is read: Play then Close may leave 2, which one DrainWake
    // clears. A signal sent before poll starts still wakes it.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void CanberraConnection::DrainWake() const {
    std::uint64_t signalled = 0;
    [[maybe_unused]] const ssize_t drained = read(wake_, &signalled, sizeof signalled);
}

void CanberraConnection::Run(std::unique_lock<std::mutex>& lock) {
    PlayerProcess player;
    // Play may come while the player starts; requested_ then waits for the loop, or for OnEnded if
    // the start fails.
    lock.unlock();
    const bool started = player.Start(player_);
    lock.lock();
    if (!started)
        openResult_ = CA_ERROR_NOTAVAILABLE;
    bool inputClosed = false;
    bool killed = false;
    Clock::time_point killAt = Clock::time_point::max();
    while (started) {
        if (!killed && inputClosed && Clock::now() >= killAt)
            killing_ = true;
        if (killing_ && !killed) {
            player.Kill();
            killed = true;
        }
        // After this no play line is sent; a request that still comes is answered by OnEnded.
        if (closing_ && !inputClosed) {
            player.CloseInput();
            inputClosed = true;
            killAt = Clock::now() + closeTimeout_;
        }
        std::string request;
        if (requested_ && !inputClosed) {
            requested_ = false;
            const std::uint32_t id = ++nextId_;
            latest_ = id;
            inCall_ = id;
            inCallFinished_ = false;
            request = "play " + std::to_string(id) + "\n";
        }
        // Send, poll and Read run unlocked so that the owner can go on meanwhile; received_ is
        // this thread's own.
        lock.unlock();
        // A player that has gone is seen as the end of its replies.
        if (!request.empty())
            player.Send(request);
        pollfd watched[] = {{wake_, POLLIN, 0}, {player.Replies(), POLLIN, 0}};
        int timeout = -1;  // ms
        if (inputClosed && !killed) {
            // Rounded up so that poll does not wake just short of killAt: 0.4 ms left gives 1. A
            // time already past gives 0, as a negative timeout would wait forever.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(killAt - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        const bool woken = poll(watched, 2, timeout) > 0;
        if (woken && watched[0].revents != 0)
            DrainWake();
        const bool replied = woken && watched[1].revents != 0;
        const bool alive = !replied || Read(player.Replies());
        lock.lock();
        if (!alive)
            break;
        // A read may end in mid-line: "returned 3 0\nfin" applies the first line and keeps "fin"
        // for the next read.
        for (std::size_t end = received_.find('\n'); end != std::string::npos; end = received_.find('\n')) {
            Apply(received_.substr(0, end));
            received_.erase(0, end + 1);
        }
    }
    OnEnded();
    lock.unlock();
    player.Reap();
    lock.lock();
    closed_ = true;
    lock_->wake.notify_all();
}

// Called without the lock, once the replies can be read: false at their end.
bool CanberraConnection::Read(int replies) {
    char buffer[1024];
    const ssize_t got = read(replies, buffer, sizeof buffer);
    // An interrupted or empty read is not the player's end; the loop polls again.
    if (got < 0)
        return errno == EINTR || errno == EAGAIN;
    if (got == 0)
        return false;
    received_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

void CanberraConnection::Apply(const std::string& line) {
    unsigned id = 0;
    int code = 0;
    if (std::sscanf(line.c_str(), "returned %u %d", &id, &code) == 2)
        OnReturned(id, code);
    else if (std::sscanf(line.c_str(), "finished %u %d", &id, &code) == 2)
        OnFinished(id, code);
    else if (std::sscanf(line.c_str(), "open %d", &code) == 1)
        openResult_ = code;
}

void CanberraConnection::OnReturned(std::uint32_t id, int result) {
    if (id != inCall_)
        return;
    inCall_ = 0;
    returned_ = true;
    result_ = result;
    returnedAt_ = Clock::now();
    // Its end may have been reported before the call returned.
    if (result == CA_SUCCESS && inCallFinished_)
        finished_ = true;
    else if (result == CA_SUCCESS)
        unfinished_.push_back({id, returnedAt_});
    lock_->wake.notify_all();
}

void CanberraConnection::OnFinished(std::uint32_t id, int error) {
    if (error == CA_ERROR_DISCONNECTED)
        disconnected_ = true;
    // The play is not in unfinished_ yet; OnReturned reads this flag and does the notifying.
    if (id == inCall_) {
        inCallFinished_ = true;
        return;
    }
    const auto it =
        std::find_if(unfinished_.begin(), unfinished_.end(), [id](const TakenPlay& p) { return p.id == id; });
    if (it == unfinished_.end())
        return;
    unfinished_.erase(it);
    // An older play's end just shrinks unfinished_: with 4 and 5 under way, "finished 4" leaves
    // finished_ false.
    if (id == latest_)
        finished_ = true;
    lock_->wake.notify_all();
}

// The player has gone: a call under way returns with why (the open's error,
// else the lost connection), and the plays it had taken end unheard.
void CanberraConnection::OnEnded() {
    // unfinished_ is kept, so that the owner can still count the plays lost with the player.
    ended_ = true;
    disconnected_ = true;
    if (inCall_ != 0 || requested_) {
        inCall_ = 0;
        requested_ = false;
        returned_ = true;
        result_ = openResult_ != CA_SUCCESS ? openResult_ : CA_ERROR_DISCONNECTED;
        returnedAt_ = Clock::now();
    }
    lock_->wake.notify_all();
}
