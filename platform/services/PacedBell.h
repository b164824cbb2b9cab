#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include <QTimer>

// Rings a bell as often as asked, one ring every `interval`, on the thread
// that made it (from its event loop, the first ring at once). For the rest of
// a ring the sound player could not play.
class PacedBell {
public:
    PacedBell(std::function<void()> bell, std::chrono::milliseconds interval, std::size_t maxPending);
    PacedBell(const PacedBell&) = delete;
    PacedBell& operator=(const PacedBell&) = delete;

    // One more ring; dropped while maxPending are waiting.
    void Add();
    // Rings still to come, or the last one's interval not yet over.
    bool Busy() const { return timer_.isActive(); }

private:
    void Next();

    const std::function<void()> bell_;
    const std::chrono::milliseconds interval_;
    const std::size_t maxPending_;
    std::size_t pending_ = 0;
    QTimer timer_;
};
