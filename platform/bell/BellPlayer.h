#pragma once

#include <canberra.h>

#include <cstdint>
#include <mutex>

// One libcanberra context that plays the bell and reports on a descriptor,
// one line each: "open <code>" once, "returned <id> <code>" when a play call
// has returned and "finished <id> <code>" when the server has reported that
// play ended (codes are libcanberra's CA_ codes). The completions come from
// the sound server client's own thread, hence the lock around each line.
class BellPlayer {
public:
    explicit BellPlayer(int out) : out_(out) {}
    // Destroying the context reports the plays still unfinished.
    ~BellPlayer();
    BellPlayer(const BellPlayer&) = delete;
    BellPlayer& operator=(const BellPlayer&) = delete;

    // Opens the context on the sound server and reports the result.
    int Open();
    // Starts playing the bell once and reports when the call returned.
    void Play(std::uint32_t id);

private:
    void Report(const char* what, int code);
    void Report(const char* what, std::uint32_t id, int code);
    void Write(const char* line, int length);
    static void OnFinished(ca_context*, std::uint32_t id, int error, void* userdata);

    const int out_;
    std::mutex writing_;
    ca_context* context_ = nullptr;
    ca_proplist* bell_ = nullptr;
};
