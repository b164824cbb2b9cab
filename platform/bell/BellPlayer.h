#pragma once

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

// One libcanberra context that plays the bell and reports on a descriptor,
// one line each: "open <code>" once, "returned <id> <code>" when a play call
// has returned and "finished <id> <code>" when the server has reported that
// play ended (codes are libcanberra's CA_ codes), always after its
// "returned". The completions come from the sound server client's own
// thread, hence the lock around each line.
class BellPlayer {
public:
    using Clock = std::chrono::steady_clock;

    explicit BellPlayer(int out) : out_(out) {}
    // Destroying the context reports the plays still unfinished.
    ~BellPlayer();
    BellPlayer(const BellPlayer&) = delete;
    BellPlayer& operator=(const BellPlayer&) = delete;

    // Opens the context on the sound server and reports the result.
    int Open();
    // Starts playing the bell once and reports when the call returned.
    int Play(std::uint32_t id);
    // Waits until the sound of the last play has ended: its file's length
    // after the call returned, or the server's report of its end if that
    // comes first. Without a known length, for the report, at most `limit`.
    void AwaitEnd(Clock::duration limit);

private:
    void Report(const char* what, int code);
    void Report(const char* what, std::uint32_t id, int code);
    void Write(const char* line, int length);
    static void OnFinished(ca_context*, std::uint32_t id, int error, void* userdata);

    const int out_;
    ca_context* context_ = nullptr;
    ca_proplist* bell_ = nullptr;
    std::optional<Clock::duration> length_;  // the bell file's, when it can be read
    Clock::time_point returnedAt_;
    // Guarded by lock_.
    std::mutex lock_;
    std::condition_variable ended_;
    std::uint32_t returned_ = 0;  // the last play whose call has returned
    std::uint32_t finished_ = 0;  // the last play the server reported ended
    std::optional<int> early_;    // the last play's end, reported before its call returned
};
