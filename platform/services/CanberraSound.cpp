#include "platform/services/CanberraSound.h"

#include <canberra.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/BellFile.h"
#include "platform/services/CanberraConnection.h"
#include "platform/services/CompanionFolders.h"
#include "platform/services/SoundFileLength.h"

#include <QApplication>
#include <QMetaObject>

// Shared by the object, its worker thread and the worker's connections.
// Everything below the lock is guarded by it.
struct CanberraSound::State : SoundLock {
    State(std::function<void()> bell, Pacing p, ThreadLauncher t, std::vector<std::string> folders)
        : fallbackBell(std::move(bell)),
          pacing(p),
          threads(std::move(t)),
          playerFolders(std::move(folders)) {}

    const std::function<void()> fallbackBell;
    const Pacing pacing;
    const ThreadLauncher threads;
    const std::vector<std::string> playerFolders;

    std::size_t pending = 0;
    bool stopping = false;
    bool exited = false;
    QObject* uiContext = nullptr;  // cleared when the object goes away
};

namespace {

using State = CanberraSound::State;
using Clock = CanberraConnection::Clock;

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
            CloseWhenIdle(lock);
        }
        // Ends with the connection; a player stuck in the library, or that
        // does not end within a second, is killed.
        for (const auto& stuck : stuck_) stuck->Kill();
        if (!connection_)
            return;
        if (connection_->Returned())
            connection_->Close();
        else
            connection_->Kill();
        if (!s_.wake.wait_for(lock, std::chrono::seconds(1), [this] { return connection_->Closed(); }))
            connection_->Kill();
        s_.wake.wait(lock, [this] { return connection_->Closed(); });
    }

private:
    // One ring: the requests until the queue runs empty and the plays ended.
    // After a failure of libcanberra the rest of the ring uses the fallback bell.
    void PlayRing(std::unique_lock<std::mutex>& lock) {
        onFallback_ = false;
        while (!s_.stopping) {
            if (s_.pending == 0) {
                if (onFallback_ || !AwaitUnfinished(lock))
                    return;
                continue;
            }
            --s_.pending;
            if (!onFallback_ && !PlayBell(lock))
                onFallback_ = true;
            if (onFallback_)
                PlayFallback(lock);
            s_.wake.wait_for(lock, s_.pacing.Gap, [this] { return s_.stopping; });
        }
    }

    // Between rings the connection is closed once no request has come for a
    // while; the player ends (or is killed after the safety timeout), and the
    // heap the connection took is handed back to the system. A request that
    // comes meanwhile waits for the player's end.
    void CloseWhenIdle(std::unique_lock<std::mutex>& lock) {
        if (!connection_ || s_.wake.wait_for(lock, s_.pacing.KeepConnection,
                                             [this] { return s_.stopping || s_.pending > 0; }))
            return;
        const std::shared_ptr<CanberraConnection> closing = connection_;
        DropConnection();
        s_.wake.wait(lock, [&] { return closing->Closed() || s_.stopping; });
        if (!closing->Closed()) {
            stuck_.push_back(closing);
            return;
        }
        lock.unlock();
        malloc_trim(0);
        lock.lock();
    }

    // Plays "bell" and waits for the sound to end. False when libcanberra
    // cannot play it, or does not return from the call within the safety
    // timeout.
    bool PlayBell(std::unique_lock<std::mutex>& lock) {
        if (GiveUpOnOverdue())
            return false;
        // A player that has gone leaves the rest of the ring to the fallback.
        if (connection_ && connection_->Ended()) {
            DropConnection();
            return false;
        }
        // A server that went away: a new connection may find a new one.
        if (connection_ && connection_->Disconnected())
            DropConnection();
        if (!OpenConnection())
            return false;
        CanberraConnection& c = *connection_;
        c.Play();
        const auto timeout = s_.pacing.SafetyTimeout;
        if (!s_.wake.wait_for(lock, timeout, [&] { return c.Returned() || s_.stopping; })) {
            // Stuck in the library: its player is killed.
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
        // The sound's length paces the ring; the server's report of its end
        // cuts the wait short but is not waited for, as it may come late.
        const Clock::time_point taken = c.ReturnedAt();
        const std::optional<Clock::duration> length = SoundLength();
        s_.wake.wait_until(lock, taken + length.value_or(timeout),
                           [&] { return c.Finished() || c.Disconnected() || s_.stopping; });
        if (s_.stopping)
            return false;
        if (c.Finished() && !fileLength_)
            shortestPlay_ = std::min(shortestPlay_.value_or(Clock::duration::max()), Clock::now() - taken);
        // A player gone mid-play: this play and the rest of the ring go to
        // the fallback bell.
        if (c.Ended())
            onFallback_ = true;
        if (c.Disconnected())
            DropConnection();
        return true;
    }

    // The bell file's own length, read once; else the shortest play so far.
    std::optional<Clock::duration> SoundLength() {
        if (!lengthRead_) {
            lengthRead_ = true;
            if (const std::string file = BellFilePath(); !file.empty())
                fileLength_ = SoundFileLength(file);
        }
        if (fileLength_)
            return *fileLength_;
        return shortestPlay_;
    }

    // Waits, at the end of a ring, for the plays still unfinished, or for
    // more requests. False when the ring is over.
    bool AwaitUnfinished(std::unique_lock<std::mutex>& lock) {
        if (!connection_ || connection_->Unfinished() == 0)
            return false;
        CanberraConnection& c = *connection_;
        s_.wake.wait_until(lock, c.OldestUnfinished() + s_.pacing.SafetyTimeout,
                           [&] { return s_.stopping || s_.pending > 0 || c.Unfinished() == 0 || c.Ended(); });
        if (s_.stopping)
            return false;
        if (c.Ended()) {
            DropConnection();
            onFallback_ = true;
            return true;
        }
        if (GiveUpOnOverdue()) {
            onFallback_ = true;
            return true;
        }
        return s_.pending > 0 || c.Unfinished() > 0;
    }

    // A play whose end has not been reported within the safety timeout: the
    // server takes sounds but does not play them. It and every play still
    // unfinished count as not heard and go back into the queue, for the
    // fallback bell. Closing may itself wait on that server.
    bool GiveUpOnOverdue() {
        if (!connection_ || connection_->Unfinished() == 0 ||
            Clock::now() < connection_->OldestUnfinished() + s_.pacing.SafetyTimeout)
            return false;
        AbandonConnection();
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
        // Null when the system refuses a thread: this ring falls back. The
        // player is looked for anew, so that one installed since the last
        // ring is found.
        connection_ = CanberraConnection::Open(
            shared_, s_.threads, CanberraSound::FindPlayer(s_.playerFolders), s_.pacing.SafetyTimeout);
        return connection_ != nullptr;
    }

    // Plays left unfinished on a connection that is let go count as not heard.
    void DropConnection() {
        s_.pending += connection_->Unfinished();
        connection_->Close();
        connection_.reset();
    }

    // Drops a connection stuck in the library: its player is killed, and it
    // counts as stuck until it has been reaped.
    void AbandonConnection() {
        stuck_.push_back(connection_);
        connection_->Kill();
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
    bool onFallback_ = false;
    bool lengthRead_ = false;
    std::optional<Clock::duration> fileLength_;
    std::optional<Clock::duration> shortestPlay_;
};

}  // namespace

CanberraSound::CanberraSound(std::function<void()> fallbackBell)
    : CanberraSound(std::move(fallbackBell), Pacing{}) {}

CanberraSound::CanberraSound(std::function<void()> fallbackBell, Pacing pacing, ThreadLauncher threads,
                             std::vector<std::string> playerFolders)
    : uiContext_(std::make_unique<QObject>()),
      state_(std::make_shared<State>(fallbackBell, pacing, std::move(threads), std::move(playerFolders))),
      bellWithoutWorker_(std::make_unique<PacedBell>(std::move(fallbackBell),
                                                     pacing.Gap + pacing.FallbackLength, pacing.MaxPending)) {
    state_->uiContext = uiContext_.get();
    WorkerRunning();
}

// Starts the worker if it is not running: refused at start-up, it is tried
// again at each ring.
bool CanberraSound::WorkerRunning() {
    if (worker_)
        return true;
    worker_ = TryStartThread(state_->threads, [s = state_] {
        {
            Player player(s);
            player.Run();
        }
        std::lock_guard lock(s->mutex);
        s->exited = true;
        s->wake.notify_all();
    });
    return worker_.has_value();
}

CanberraSound::~CanberraSound() {
    if (!worker_)
        return;
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->uiContext = nullptr;
    state_->wake.notify_all();
    // A worker stuck in a server that does not answer is left behind rather
    // than hanging the end of the program; it touches only the shared state.
    const bool exited =
        state_->wake.wait_for(lock, std::chrono::seconds(2), [this] { return state_->exited; });
    lock.unlock();
    if (exited)
        worker_->join();
    else
        worker_->detach();
}

void CanberraSound::MessageBeep(unsigned) {
    // A ring begun without a worker stays on the paced fallback bell.
    if (bellWithoutWorker_->Busy() || !WorkerRunning()) {
        bellWithoutWorker_->Add();
        return;
    }
    std::lock_guard lock(state_->mutex);
    if (state_->pending >= state_->pacing.MaxPending)
        return;
    ++state_->pending;
    state_->wake.notify_all();
}

std::vector<std::string> CanberraSound::InstalledPlayerFolders() {
    std::vector<std::string> folders;
    for (const QString& folder : CompanionFolders::Default()) folders.push_back(folder.toStdString());
    return folders;
}

std::string CanberraSound::FindPlayer(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "wekkary-bell";
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

void CanberraSound::XBell() {
    QApplication::beep();
}
