#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/services/ThreadLauncher.h"

struct CanberraLibrary;
struct ca_context;
struct ca_proplist;

// The lock and wake-up a connection shares with its owner.
struct SoundLock {
    std::mutex mutex;
    std::condition_variable wake;
};

// One libcanberra context, playing the bell on a thread of its own. A call
// into the library that never returns (a sound server that stopped answering)
// holds up only this thread: the owner gives up on the connection and opens
// another later. The thread owns the context and destroys it when closed, once
// its call has returned; the thread ends then.
//
// Several plays may be under way at once: a play ends when the server reports
// it finished, which may be long after the sound itself has ended.
//
// Every member function is called with lock->mutex held.
class CanberraConnection {
public:
    using Clock = std::chrono::steady_clock;

    // Null when the system refuses the connection its thread.
    static std::shared_ptr<CanberraConnection> Open(std::shared_ptr<SoundLock> lock,
                                                    const ThreadLauncher& threads);
    ~CanberraConnection();
    CanberraConnection(const CanberraConnection&) = delete;
    CanberraConnection& operator=(const CanberraConnection&) = delete;

    // Starts playing the bell once; Returned() tells when the library has
    // taken it (true while nothing was asked), Finished() when the server has
    // reported that play ended.
    void Play();
    bool Returned() const { return returned_; }
    int Result() const { return result_; }  // a libcanberra CA_ code
    Clock::time_point ReturnedAt() const { return returnedAt_; }
    bool Finished() const { return finished_; }
    // A play ended because the connection to the server was lost.
    bool Disconnected() const { return disconnected_; }

    // Plays taken by the library whose end has not been reported yet, and
    // when the oldest of them was taken (only while there is one).
    std::size_t Unfinished() const { return unfinished_.size(); }
    Clock::time_point OldestUnfinished() const { return unfinished_.front().taken; }

    void Close();
    bool Closed() const { return closed_; }

private:
    struct TakenPlay {
        std::uint32_t id;
        Clock::time_point taken;
    };

    explicit CanberraConnection(std::shared_ptr<SoundLock> lock) : lock_(std::move(lock)) {}
    void Run(std::unique_lock<std::mutex>& lock);
    bool Connect();
    void Disconnect();
    static void OnFinished(ca_context*, std::uint32_t id, int error, void* userdata);

    const std::shared_ptr<SoundLock> lock_;
    // Guarded by lock_->mutex.
    bool requested_ = false;
    bool returned_ = true;  // no call outstanding
    int result_ = 0;
    Clock::time_point returnedAt_;
    std::uint32_t latest_ = 0;  // id of the latest play
    std::uint32_t inCall_ = 0;  // id of the play whose call has not returned yet
    bool inCallFinished_ = false;
    bool finished_ = false;
    bool disconnected_ = false;
    std::vector<TakenPlay> unfinished_;  // oldest first
    bool closing_ = false;
    bool closed_ = false;
    // Touched only by the connection's thread.
    const CanberraLibrary* ca_ = nullptr;
    ca_context* context_ = nullptr;
    ca_proplist* bell_ = nullptr;
    std::uint32_t nextId_ = 0;
};
