#include "platform/bell/BellPlayer.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/services/BellFile.h"

namespace {

// How long a sound file plays, as libsndfile reads it (Ogg Vorbis, Opus,
// WAV and more); nothing when it cannot.
std::optional<BellPlayer::Clock::duration> SoundLength(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return std::nullopt;
    sf_close(file);
    if (info.samplerate <= 0 || info.frames <= 0)
        return std::nullopt;
    const auto ms = (info.frames * 1000 + info.samplerate - 1) / info.samplerate;
    return std::chrono::milliseconds(ms);
}

}  // namespace

BellPlayer::~BellPlayer() {
    if (context_)
        ca_context_destroy(context_);
    if (bell_)
        ca_proplist_destroy(bell_);
}

int BellPlayer::Open() {
    int result = ca_context_create(&context_);
    if (result != CA_SUCCESS) {
        context_ = nullptr;
        Report("open", result);
        return result;
    }
    ca_context_set_driver(context_, "pulse");
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Wekkary", CA_PROP_APPLICATION_ID, "wekkary",
                            nullptr);
    result = ca_context_open(context_);
    if (result == CA_SUCCESS)
        result = ca_proplist_create(&bell_);
    if (result != CA_SUCCESS) {
        bell_ = nullptr;
        Report("open", result);
        return result;
    }
    ca_proplist_sets(bell_, CA_PROP_EVENT_DESCRIPTION, "Alarm");
    // Naming the file spares libcanberra its theme lookup by event id, which
    // keeps a cache file in the user's cache folder: the program writes no
    // files. Without the file the event id lets it look.
    if (const std::string file = BellFilePath(); !file.empty()) {
        ca_proplist_sets(bell_, CA_PROP_MEDIA_FILENAME, file.c_str());
        length_ = SoundLength(file);
    } else {
        ca_proplist_sets(bell_, CA_PROP_EVENT_ID, "bell");
    }
    Report("open", result);
    return result;
}

int BellPlayer::Play(std::uint32_t id) {
    // Not under the lock: the completion may come from within the call.
    const int result = ca_context_play_full(context_, id, bell_, OnFinished, this);
    std::lock_guard lock(lock_);
    returnedAt_ = Clock::now();
    returned_ = id;
    Report("returned", id, result);
    if (early_) {
        finished_ = id;
        Report("finished", id, *early_);
    }
    early_.reset();
    return result;
}

void BellPlayer::AwaitEnd(Clock::duration limit) {
    std::unique_lock lock(lock_);
    ended_.wait_until(lock, returnedAt_ + length_.value_or(limit), [this] { return finished_ == returned_; });
}

void BellPlayer::OnFinished(ca_context*, std::uint32_t id, int error, void* userdata) {
    auto* self = static_cast<BellPlayer*>(userdata);
    std::lock_guard lock(self->lock_);
    // The play still in its call: reported once the call has returned.
    if (id > self->returned_) {
        self->early_ = error;
        return;
    }
    self->Report("finished", id, error);
    if (id != self->returned_)
        return;
    self->finished_ = id;
    self->ended_.notify_all();
}

void BellPlayer::Report(const char* what, int code) {
    char line[64];
    Write(line, std::snprintf(line, sizeof line, "%s %d\n", what, code));
}

void BellPlayer::Report(const char* what, std::uint32_t id, int code) {
    char line[64];
    Write(line, std::snprintf(line, sizeof line, "%s %u %d\n", what, id, code));
}

// A line shorter than a pipe's atomic size, written whole or not at all
// (the reader may have gone).
void BellPlayer::Write(const char* line, int length) {
    if (length <= 0)
        return;
    [[maybe_unused]] const ssize_t written = write(out_, line, static_cast<std::size_t>(length));
}
