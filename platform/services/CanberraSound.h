#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include <QObject>

#include "ISound.h"

// The alert sound: the freedesktop theme's "bell" event played through
// libcanberra's PulseAudio driver. Requests are counted into a bounded queue and
// played one after another by a worker thread, each started a short pause
// after the previous one finished, so that a burst is heard as separate beeps.
// The connection is made at the first request and kept; libcanberra itself is
// loaded then. When there is no libcanberra, no sound server or no "bell"
// sound, or the server stops answering (a call that does not return, or a sound
// that does not end, within the safety timeout), the rest of that ring uses the
// fallback bell (the X bell, run on the thread that made this object), paced
// the same way; the next ring tries libcanberra again, on a new connection,
// while no earlier one is still stuck.
// MessageBeep only takes a lock for a moment.
class CanberraSound : public ISound {
public:
    struct Pacing {
        std::chrono::milliseconds Gap{100};              // silence between two sounds
        std::chrono::milliseconds FallbackLength{100};   // the X bell reports no end
        std::chrono::milliseconds SafetyTimeout{3000};   // a call or completion that never comes
        std::size_t MaxPending = 1000;                   // further requests are dropped
    };

    // fallbackBell runs on the creating thread's event loop; by default the X bell.
    explicit CanberraSound(std::function<void()> fallbackBell = XBell);
    CanberraSound(std::function<void()> fallbackBell, Pacing pacing);
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // Every level plays "bell".
    void MessageBeep(unsigned level) override;

    static void XBell();

    struct State;

private:
    std::unique_ptr<QObject> uiContext_;
    std::shared_ptr<State> state_;
    std::thread worker_;
};
