#include "CanberraSound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include <QApplication>
#include <QMetaObject>

// Shared by the object, its worker thread and libcanberra's completion
// callback (which runs on libcanberra's own thread). Everything below the
// mutex is guarded by it.
struct CanberraSound::State {
    State(std::function<void()> bell, Pacing p) : fallbackBell(std::move(bell)), pacing(p) {}

    const std::function<void()> fallbackBell;
    const Pacing pacing;

    std::mutex mutex;
    std::condition_variable wake;
    std::size_t pending = 0;
    bool stopping = false;
    bool exited = false;
    QObject* uiContext = nullptr;  // cleared when the object goes away
    std::uint32_t playing = 0;     // id of the sound awaiting its completion
    bool finished = false;
    int finishError = CA_SUCCESS;
};

namespace {

using State = CanberraSound::State;

// The few libcanberra functions the player uses, resolved from the library
// loaded at the first connection: the program does not link it, so a clock
// that never rings does not load it and the sound server's client libraries.
struct Canberra {
    int (*context_create)(ca_context**);
    int (*context_set_driver)(ca_context*, const char*);
    int (*context_change_props)(ca_context*, ...);
    int (*context_open)(ca_context*);
    int (*context_play_full)(ca_context*, std::uint32_t, ca_proplist*, ca_finish_callback_t, void*);
    int (*context_destroy)(ca_context*);
    int (*proplist_create)(ca_proplist**);
    int (*proplist_sets)(ca_proplist*, const char*, const char*);
    int (*proplist_destroy)(ca_proplist*);
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once per process and never unloaded (its sound server client keeps
// threads of its own); null when the library or one of its functions is missing.
const Canberra* LoadCanberra() {
    static const Canberra* const loaded = []() -> const Canberra* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Canberra api;
        const bool complete = Resolve(library, "ca_context_create", api.context_create) &&
                              Resolve(library, "ca_context_set_driver", api.context_set_driver) &&
                              Resolve(library, "ca_context_change_props", api.context_change_props) &&
                              Resolve(library, "ca_context_open", api.context_open) &&
                              Resolve(library, "ca_context_play_full", api.context_play_full) &&
                              Resolve(library, "ca_context_destroy", api.context_destroy) &&
                              Resolve(library, "ca_proplist_create", api.proplist_create) &&
                              Resolve(library, "ca_proplist_sets", api.proplist_sets) &&
                              Resolve(library, "ca_proplist_destroy", api.proplist_destroy);
        return complete ? &api : nullptr;
    }();
    return loaded;
}

void Finished(ca_context*, std::uint32_t id, int error, void* userdata) {
    auto* s = static_cast<State*>(userdata);
    std::lock_guard lock(s->mutex);
    if (id != s->playing)
        return;
    s->finished = true;
    s->finishError = error;
    s->wake.notify_all();
}

// The freedesktop theme's bell, looked for as the sound theme lookup does: the
// user's data folder first, then each system data folder. Empty when missing.
std::string BellFile() {
    std::string folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        folders = home;
    else if (const char* user = std::getenv("HOME"); user && *user)
        folders = std::string(user) + "/.local/share";
    const char* system = std::getenv("XDG_DATA_DIRS");
    folders += ":";
    folders += system && *system ? system : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        for (const char* extension : {"oga", "ogg", "wav"}) {
            const std::string path = folder + "/sounds/freedesktop/stereo/bell." + extension;
            if (access(path.c_str(), R_OK) == 0)
                return path;
        }
    }
    return {};
}

// Plays the queued requests; owns the libcanberra context.
class Player {
public:
    explicit Player(State& s) : s_(s) {}
    ~Player() { Disconnect(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Run() {
        std::unique_lock lock(s_.mutex);
        for (;;) {
            s_.wake.wait(lock, [this] { return s_.stopping || s_.pending > 0; });
            if (s_.stopping)
                return;
            PlayRing(lock);
        }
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

    // Plays "bell" and waits for its end (or the safety timeout). False when
    // libcanberra cannot play it.
    bool PlayBell(std::unique_lock<std::mutex>& lock) {
        const std::uint32_t id = ++nextId_;
        s_.playing = id;
        s_.finished = false;
        lock.unlock();
        const int result =
            Connect() ? ca_->context_play_full(context_, id, bell_, Finished, &s_) : CA_ERROR_NOTAVAILABLE;
        lock.lock();
        if (result != CA_SUCCESS) {
            s_.playing = 0;
            if (result != CA_ERROR_NOTFOUND)
                DisconnectUnlocked(lock);
            return false;
        }
        s_.wake.wait_for(lock, s_.pacing.SafetyTimeout, [this] { return s_.finished || s_.stopping; });
        s_.playing = 0;
        if (s_.finished && s_.finishError == CA_ERROR_DISCONNECTED)
            DisconnectUnlocked(lock);
        return true;
    }

    void PlayFallback(std::unique_lock<std::mutex>& lock) {
        if (s_.uiContext)
            QMetaObject::invokeMethod(s_.uiContext, s_.fallbackBell, Qt::QueuedConnection);
        s_.wake.wait_for(lock, s_.pacing.FallbackLength, [this] { return s_.stopping; });
    }

    // Called without the lock held: opening may wait for the server.
    bool Connect() {
        if (context_)
            return true;
        if (!ca_)
            ca_ = LoadCanberra();
        if (!ca_)
            return false;
        if (ca_->context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return false;
        }
        ca_->context_set_driver(context_, "pulse");
        ca_->context_change_props(context_, CA_PROP_APPLICATION_NAME, "Wekkary", CA_PROP_APPLICATION_ID, "wekkary",
                                  nullptr);
        if (ca_->context_open(context_) != CA_SUCCESS || ca_->proplist_create(&bell_) != CA_SUCCESS) {
            Disconnect();
            return false;
        }
        ca_->proplist_sets(bell_, CA_PROP_EVENT_DESCRIPTION, "Alarm");
        // Naming the file spares libcanberra its theme lookup by event id,
        // which keeps a cache file in the user's cache folder: the program
        // writes no files. Without the file the event id lets it look.
        if (const std::string file = BellFile(); !file.empty())
            ca_->proplist_sets(bell_, CA_PROP_MEDIA_FILENAME, file.c_str());
        else
            ca_->proplist_sets(bell_, CA_PROP_EVENT_ID, "bell");
        return true;
    }

    // Destroying the context calls outstanding completions, which take the lock.
    void DisconnectUnlocked(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        Disconnect();
        lock.lock();
    }

    void Disconnect() {
        if (context_)
            ca_->context_destroy(context_);
        if (bell_)
            ca_->proplist_destroy(bell_);
        context_ = nullptr;
        bell_ = nullptr;
    }

    State& s_;
    const Canberra* ca_ = nullptr;  // set by the first connection that finds the library
    ca_context* context_ = nullptr;
    ca_proplist* bell_ = nullptr;
    std::uint32_t nextId_ = 0;
};

}  // namespace

CanberraSound::CanberraSound(std::function<void()> fallbackBell) : CanberraSound(std::move(fallbackBell), Pacing{}) {}

CanberraSound::CanberraSound(std::function<void()> fallbackBell, Pacing pacing)
    : uiContext_(std::make_unique<QObject>()),
      state_(std::make_shared<State>(std::move(fallbackBell), pacing)) {
    state_->uiContext = uiContext_.get();
    worker_ = std::thread([s = state_] {
        {
            Player player(*s);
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
