#include "platform/bell/BellPlayer.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/services/BellFile.h"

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
    if (const std::string file = BellFilePath(); !file.empty())
        ca_proplist_sets(bell_, CA_PROP_MEDIA_FILENAME, file.c_str());
    else
        ca_proplist_sets(bell_, CA_PROP_EVENT_ID, "bell");
    Report("open", result);
    return result;
}

void BellPlayer::Play(std::uint32_t id) {
    const int result = ca_context_play_full(context_, id, bell_, OnFinished, this);
    Report("returned", id, result);
}

void BellPlayer::OnFinished(ca_context*, std::uint32_t id, int error, void* userdata) {
    static_cast<BellPlayer*>(userdata)->Report("finished", id, error);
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
    std::lock_guard lock(writing_);
    [[maybe_unused]] const ssize_t written = write(out_, line, static_cast<std::size_t>(length));
}
