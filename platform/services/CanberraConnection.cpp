#include "platform/services/CanberraConnection.h"

#include <canberra.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/CanberraLibrary.h"

std::shared_ptr<CanberraConnection> CanberraConnection::Open(std::shared_ptr<SoundLock> lock,
                                                             const ThreadLauncher& threads) {
    std::shared_ptr<CanberraConnection> connection(new CanberraConnection(std::move(lock)));
    // The thread keeps the connection alive until it has destroyed the context,
    // which calls the outstanding completions: nothing calls back into a freed
    // object. It is detached so that the owner never waits on a stuck call.
    std::optional<std::thread> thread = TryStartThread(threads, [self = connection] {
        std::unique_lock held(self->lock_->mutex);
        self->Run(held);
    });
    if (!thread)
        return nullptr;
    thread->detach();
    return connection;
}

CanberraConnection::~CanberraConnection() = default;

void CanberraConnection::Play() {
    requested_ = true;
    returned_ = false;
    finished_ = false;
    lock_->wake.notify_all();
}

void CanberraConnection::Close() {
    closing_ = true;
    lock_->wake.notify_all();
}

void CanberraConnection::Run(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        lock_->wake.wait(lock, [this] { return closing_ || requested_; });
        if (closing_)
            break;
        requested_ = false;
        const std::uint32_t id = ++nextId_;
        latest_ = id;
        inCall_ = id;
        inCallFinished_ = false;
        lock.unlock();
        // Opening may wait for the server, and so may playing.
        const int result =
            Connect() ? ca_->context_play_full(context_, id, bell_, OnFinished, this) : CA_ERROR_NOTAVAILABLE;
        lock.lock();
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
    lock.unlock();
    Disconnect();
    lock.lock();
    closed_ = true;
    lock_->wake.notify_all();
}

void CanberraConnection::OnFinished(ca_context*, std::uint32_t id, int error, void* userdata) {
    auto* self = static_cast<CanberraConnection*>(userdata);
    std::lock_guard lock(self->lock_->mutex);
    if (error == CA_ERROR_DISCONNECTED)
        self->disconnected_ = true;
    if (id == self->inCall_) {
        self->inCallFinished_ = true;
        return;
    }
    const auto it = std::find_if(self->unfinished_.begin(), self->unfinished_.end(),
                                 [id](const TakenPlay& p) { return p.id == id; });
    if (it == self->unfinished_.end())
        return;
    self->unfinished_.erase(it);
    if (id == self->latest_)
        self->finished_ = true;
    self->lock_->wake.notify_all();
}

bool CanberraConnection::Connect() {
    if (context_)
        return true;
    if (!ca_)
        ca_ = CanberraLibrary::Load();
    if (!ca_)
        return false;
    if (ca_->context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return false;
    }
    ca_->context_set_driver(context_, "pulse");
    ca_->context_change_props(context_, CA_PROP_APPLICATION_NAME, "Wekkary", CA_PROP_APPLICATION_ID,
                              "wekkary", nullptr);
    if (ca_->context_open(context_) != CA_SUCCESS || ca_->proplist_create(&bell_) != CA_SUCCESS) {
        Disconnect();
        return false;
    }
    ca_->proplist_sets(bell_, CA_PROP_EVENT_DESCRIPTION, "Alarm");
    // Naming the file spares libcanberra its theme lookup by event id, which
    // keeps a cache file in the user's cache folder: the program writes no
    // files. Without the file the event id lets it look.
    if (const std::string file = CanberraLibrary::BellFile(); !file.empty())
        ca_->proplist_sets(bell_, CA_PROP_MEDIA_FILENAME, file.c_str());
    else
        ca_->proplist_sets(bell_, CA_PROP_EVENT_ID, "bell");
    return true;
}

// Called without the lock: destroying the context calls outstanding
// completions, which take it.
void CanberraConnection::Disconnect() {
    if (context_)
        ca_->context_destroy(context_);
    if (bell_)
        ca_->proplist_destroy(bell_);
    context_ = nullptr;
    bell_ = nullptr;
}
