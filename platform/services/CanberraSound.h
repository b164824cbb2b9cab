#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "platform/services/ISound.h"
#include "platform/services/PacedBell.h"

class QProcess;

// The alert sound: the freedesktop theme's "bell" event played through
// libcanberra's PulseAudio driver in the sound player (wekkary-bell), a
// process of its own, so that the program never maps libcanberra or the
// sound server's client libraries. The player is started (QProcess, on this
// thread) at the first request of a ring and sent each request as one line;
// it plays them one after another, paced by the sound's length and a pause,
// and reports each play's call and end. Once everything sent has ended and
// no request has come for KeepConnection, its input is closed and it ends;
// the next ring starts a new one, looking for it in its folders again.
//
// The fallback bell (by default the X bell, paced on this thread) rings what
// the player has not confirmed (a play whose call returned successfully)
// when it cannot be started, ends, fails a play or stays silent for the
// safety timeout while a call is owed: the rest of that ring goes to the
// fallback, and the next ring starts a player again. A play confirmed but
// whose end the server has not reported within the safety timeout (a server
// that takes sounds and plays none) counts as not heard, with every play
// after it: that player is killed. A play the server had started when the
// player died counts as heard.
//
// MessageBeep only writes to a buffer.
class CanberraSound : public ISound {
public:
    struct Pacing {
        std::chrono::milliseconds Gap{100};              // silence between two sounds
        std::chrono::milliseconds FallbackLength{100};   // the X bell reports no end
        std::chrono::milliseconds SafetyTimeout{3000};   // a reply that never comes
        std::chrono::milliseconds KeepConnection{2000};  // after a ring, until the player is let go
        std::size_t MaxPending = 1000;                   // further requests are dropped
    };

    explicit CanberraSound(std::function<void()> fallbackBell = XBell);
    // playerFolders: where the sound player is looked for at each ring, the
    // first that holds it wins; by default the executable's folder and the
    // installed companion folder (read at the first ring).
    CanberraSound(std::function<void()> fallbackBell, Pacing pacing,
                  std::optional<QStringList> playerFolders = std::nullopt);
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // Every level plays "bell".
    void MessageBeep(unsigned level) override;

    // A ring under way: plays sent to the player and not yet ended, or
    // fallback bells still to come.
    bool Ringing() const { return owed_ > 0 || !playing_.empty() || fallback_.Busy(); }

    static void XBell();
    static inline const char* const kPlayerName = "wekkary-bell";

private:
    using Clock = std::chrono::steady_clock;
    struct Confirmed {
        std::uint32_t id;
        Clock::time_point at;
    };

    void Launch();
    bool Start();
    void ReadReplies(QProcess* process);
    void Apply(const QByteArray& line);
    void Ended(QProcess* process);
    void Check();
    void Rearm();
    void LetGo();
    // Stops listening to the player; it goes once it has ended.
    void Drop(QProcess* process);
    // Forgets the player and rings `count` fallback bells.
    void Fallback(std::size_t count);

    const Pacing pacing_;
    std::optional<QStringList> folders_;
    PacedBell fallback_;
    QTimer safety_;  // when a reply owed is overdue
    QTimer idle_;    // when the player is let go
    QProcess* player_ = nullptr;
    bool starting_ = false;          // a start waits for the event loop
    std::uint32_t sent_ = 0;         // plays sent to the player
    std::size_t owed_ = 0;           // of those, not yet confirmed
    std::deque<Confirmed> playing_;  // confirmed, their end not yet reported
    Clock::time_point lastReply_{};  // or when a reply was first owed since
    QObject context_;                // owns the players, receives their signals
};
