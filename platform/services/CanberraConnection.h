#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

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
// Every member function is called with lock->mutex held.
class CanberraConnection {
public:
    static std::shared_ptr<CanberraConnection> Open(std::shared_ptr<SoundLock> lock);
    ~CanberraConnection();
    CanberraConnection(const CanberraConnection&) = delete;
    CanberraConnection& operator=(const CanberraConnection&) = delete;

    // Starts playing the bell once; Returned() tells when the library has
    // taken it (true while nothing was asked), Finished() when the sound has ended.
    void Play();
    bool Returned() const { return returned_; }
    int Result() const { return result_; }  // a libcanberra CA_ code
    bool Finished() const { return finished_; }
    int FinishError() const { return finishError_; }

    void Close();
    bool Closed() const { return closed_; }

private:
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
    std::uint32_t playing_ = 0;  // id of the sound awaiting its completion
    bool finished_ = false;
    int finishError_ = 0;
    bool closing_ = false;
    bool closed_ = false;
    // Touched only by the connection's thread.
    const CanberraLibrary* ca_ = nullptr;
    ca_context* context_ = nullptr;
    ca_proplist* bell_ = nullptr;
    std::uint32_t nextId_ = 0;
};
