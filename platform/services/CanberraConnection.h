#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/ThreadLauncher.h"

// The lock and wake-up a connection shares with its owner.
struct SoundLock {
    std::mutex mutex;
    std::condition_variable wake;
};

// One libcanberra context, in the sound player (wekkary-bell), a process of
// its own that a thread of this connection starts, speaks to and reaps: the
// program itself never maps libcanberra or the sound server's client
// libraries, and what they take goes with the player. A call that never
// returns (a sound server that stopped answering) holds up only the player
// and this thread: the owner gives up on the connection, which kills the
// player, and opens another later. The thread ends once the player has ended
// and been reaped.
//
// Several plays may be under way at once: a play ends when the server reports
// it finished, which may be long after the sound itself has ended.
//
// Every member function is called with lock->mutex held.
class CanberraConnection {
public:
    using Clock = std::chrono::steady_clock;

    // Null when the system refuses the connection its thread or a
    // descriptor. `player` is the player executable's path; a player that
    // has not ended `closeTimeout` after Close() is killed.
    static std::shared_ptr<CanberraConnection> Open(std::shared_ptr<SoundLock> lock,
                                                    const ThreadLauncher& threads, std::string player,
                                                    Clock::duration closeTimeout);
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
    // A play ended because the connection to the server, or the player, was lost.
    bool Disconnected() const { return disconnected_; }
    // The player has ended (or could not be started): nothing more is played.
    bool Ended() const { return ended_; }

    // Plays taken by the library whose end has not been reported yet, and
    // when the oldest of them was taken (only while there is one).
    std::size_t Unfinished() const { return unfinished_.size(); }
    Clock::time_point OldestUnfinished() const { return unfinished_.front().taken; }

    // Lets the player end once its calls have returned, or kills it after
    // the close timeout.
    void Close();
    // Given up as stuck: the player is killed.
    void Kill();
    bool Closed() const { return closed_; }

private:
    struct TakenPlay {
        std::uint32_t id;
        Clock::time_point taken;
    };

    CanberraConnection(std::shared_ptr<SoundLock> lock, int wake, std::string player,
                       Clock::duration closeTimeout);
    void Run(std::unique_lock<std::mutex>& lock);
    void Wake() const;
    void DrainWake() const;
    // Reads the player's replies that have come; false at their end.
    bool Read(int replies);
    void Apply(const std::string& line);
    void OnReturned(std::uint32_t id, int result);
    void OnFinished(std::uint32_t id, int error);
    void OnEnded();

    const std::shared_ptr<SoundLock> lock_;
    const int wake_;  // an eventfd that Play, Close and Kill signal
    const std::string player_;
    const Clock::duration closeTimeout_;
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
    int openResult_ = 0;
    std::vector<TakenPlay> unfinished_;  // oldest first
    bool closing_ = false;
    bool killing_ = false;
    bool ended_ = false;
    bool closed_ = false;
    // Touched only by the connection's thread.
    std::uint32_t nextId_ = 0;
    std::string received_;
};
