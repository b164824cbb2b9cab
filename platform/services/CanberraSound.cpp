#include "CanberraSound.h"

#include <canberra.h>

#include <mutex>
#include <vector>

#include "CanberraConnection.h"

#include <QApplication>
#include <QMetaObject>

// Shared by the object, its worker thread and the worker's connections.
// Everything below the lock is guarded by it.
struct CanberraSound::State : SoundLock {
    State(std::function<void()> bell, Pacing p) : fallbackBell(std::move(bell)), pacing(p) {}

    const std::function<void()> fallbackBell;
    const Pacing pacing;

    std::size_t pending = 0;
    bool stopping = false;
    bool exited = false;
    QObject* uiContext = nullptr;  // cleared when the object goes away
};

namespace {

using State = CanberraSound::State;

// Plays the queued requests through a libcanberra connection.
class Player {
public:
    explicit Player(std::shared_ptr<State> s) : shared_(std::move(s)), s_(*shared_) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Run() {
        std::unique_lock lock(s_.mutex);
        for (;;) {
            s_.wake.wait(lock, [this] { return s_.stopping || s_.pending > 0; });
            if (s_.stopping)
                break;
            PlayRing(lock);
        }
        // Ends with the connection, unless that is stuck in the library; the
        // object's destructor does not wait for a stuck one.
        if (!connection_)
            return;
        connection_->Close();
        if (connection_->Returned())
            s_.wake.wait(lock, [this] { return connection_->Closed(); });
    }

private:
    // One ring: the requests until the queue runs empty. After a failure of
    // libcanberra the rest of the ring uses the fallback bell.
    void PlayRing(std::unique_lock<std::mutex>& lock) {
        bool useCanberra = true;
        while (s_.pending > 0 && !s_.stopping) {
            --s_.pending;
            if (useCanberra)
                useCanberra = PlayBell(lock);
            if (!useCanberra)
                PlayFallback(lock);
            s_.wake.wait_for(lock, s_.pacing.Gap, [this] { return s_.stopping; });
        }
    }

    // Plays "bell" and waits for its end. False when libcanberra cannot play
    // it, or does not return from the call or end the sound within the safety
    // timeout.
    bool PlayBell(std::unique_lock<std::mutex>& lock) {
        if (!OpenConnection())
            return false;
        CanberraConnection& c = *connection_;
        c.Play();
        const auto timeout = s_.pacing.SafetyTimeout;
        if (!s_.wake.wait_for(lock, timeout, [&] { return c.Returned() || s_.stopping; })) {
            // Stuck in the library: the connection is left to end by itself
            // whenever the call returns.
            AbandonConnection();
            return false;
        }
        if (s_.stopping)
            return false;
        if (c.Result() != CA_SUCCESS) {
            // No bell sound: the connection is fine. Anything else: open anew.
            if (c.Result() != CA_ERROR_NOTFOUND)
                DropConnection();
            return false;
        }
        if (!s_.wake.wait_for(lock, timeout, [&] { return c.Finished() || s_.stopping; })) {
            // The server took the sound but never ended it: it is not playing
            // what it is given, so the beep counts as not heard. Closing may
            // itself wait on that server.
            AbandonConnection();
            return false;
        }
        if (s_.stopping)
            return false;
        if (c.FinishError() == CA_ERROR_DISCONNECTED)
            DropConnection();
        return true;
    }

    // At most one connection stuck in the library at a time: while one is,
    // the fallback bell sounds instead of opening more.
    bool OpenConnection() {
        if (connection_)
            return true;
        std::erase_if(stuck_, [](const auto& c) { return c->Closed(); });
        if (!stuck_.empty())
            return false;
        connection_ = CanberraConnection::Open(shared_);
        return true;
    }

    void DropConnection() {
        connection_->Close();
        connection_.reset();
    }

    // Drops a connection that may not close soon; it counts as stuck until it has.
    void AbandonConnection() {
        stuck_.push_back(connection_);
        DropConnection();
    }

    void PlayFallback(std::unique_lock<std::mutex>& lock) {
        if (s_.uiContext)
            QMetaObject::invokeMethod(s_.uiContext, s_.fallbackBell, Qt::QueuedConnection);
        s_.wake.wait_for(lock, s_.pacing.FallbackLength, [this] { return s_.stopping; });
    }

    const std::shared_ptr<State> shared_;
    State& s_;
    std::shared_ptr<CanberraConnection> connection_;
    std::vector<std::shared_ptr<CanberraConnection>> stuck_;
};

}  // namespace

CanberraSound::CanberraSound(std::function<void()> fallbackBell) : CanberraSound(std::move(fallbackBell), Pacing{}) {}

CanberraSound::CanberraSound(std::function<void()> fallbackBell, Pacing pacing)
    : uiContext_(std::make_unique<QObject>()),
      state_(std::make_shared<State>(std::move(fallbackBell), pacing)) {
    state_->uiContext = uiContext_.get();
    worker_ = std::thread([s = state_] {
        {
            Player player(s);
            player.Run();
        }
        std::lock_guard lock(s->mutex);
        s->exited = true;
        s->wake.notify_all();
    });
}

CanberraSound::~CanberraSound() {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->uiContext = nullptr;
    state_->wake.notify_all();
    // A worker stuck in a server that does not answer is left behind rather
    // than hanging the end of the program; it touches only the shared state.
    const bool exited = state_->wake.wait_for(lock, std::chrono::seconds(2), [this] { return state_->exited; });
    lock.unlock();
    if (exited)
        worker_.join();
    else
        worker_.detach();
}

void CanberraSound::MessageBeep(unsigned) {
    std::lock_guard lock(state_->mutex);
    if (state_->pending >= state_->pacing.MaxPending)
        return;
    ++state_->pending;
    state_->wake.notify_all();
}

void CanberraSound::XBell() { QApplication::beep(); }
