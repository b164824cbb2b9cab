#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "platform/services/ISound.h"
#include "platform/services/PacedBell.h"
#include "platform/services/ThreadLauncher.h"

// The alert sound: the freedesktop theme's "bell" event played through
// libcanberra's PulseAudio driver, in the sound player (wekkary-bell), a
// short-lived process of its own. Requests are counted into a bounded queue
// and played one after another by a worker thread, each started a short pause
// after the previous sound ended, so that a burst is heard as separate beeps.
// When a sound ends is known from its file's length (or, without a file, from
// the shortest time the server took to report a play finished): the server's
// report may come seconds after the sound, and so only cuts the wait short,
// so that the ring's pace does not depend on the server's latency.
// The connection (a player) is made at the first request of a ring and closed
// once no request has come for KeepConnection after the ring: the player ends,
// and libcanberra and the sound server's client with it; the next ring starts
// a new one, looking for the player in its folders again, so that a player
// missing at one ring is found at the next once it is there. When the player
// is missing or ends mid-ring, there is no
// libcanberra, no sound server or no "bell" sound, the system refuses a
// thread, or the server stops answering (a call that does not return, or a
// play whose end is not reported, within the safety timeout: such plays count
// as not heard, and that player is killed), the rest of that ring uses the
// fallback bell (the X bell, run on the thread that made this object), paced
// the same way; the next ring tries again, on a new connection, once no
// earlier one is still stuck.
// MessageBeep only takes a lock for a moment.
class CanberraSound : public ISound {
public:
    struct Pacing {
        std::chrono::milliseconds Gap{100};              // silence between two sounds
        std::chrono::milliseconds FallbackLength{100};   // the X bell reports no end
        std::chrono::milliseconds SafetyTimeout{3000};   // a call or completion that never comes
        std::chrono::milliseconds KeepConnection{2000};  // after a ring, until the connection is closed
        std::size_t MaxPending = 1000;                   // further requests are dropped
    };

    // fallbackBell runs on the creating thread's event loop; by default the X bell.
    explicit CanberraSound(std::function<void()> fallbackBell = XBell);
    // playerFolders: where the sound player is looked for at each ring, the
    // first that holds it wins; by default the executable's folder and the
    // installed companion folder (needs the application object).
    CanberraSound(std::function<void()> fallbackBell, Pacing pacing, ThreadLauncher threads = SystemThreads(),
                  std::vector<std::string> playerFolders = InstalledPlayerFolders());
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // Every level plays "bell".
    void MessageBeep(unsigned level) override;

    static void XBell();
    static std::vector<std::string> InstalledPlayerFolders();
    // The first folder's sound player; empty when none holds it.
    static std::string FindPlayer(const std::vector<std::string>& folders);

    struct State;

private:
    bool WorkerRunning();

    std::unique_ptr<QObject> uiContext_;
    std::shared_ptr<State> state_;
    std::optional<std::thread> worker_;
    // A ring for which no worker thread could be started.
    std::unique_ptr<PacedBell> bellWithoutWorker_;
};
