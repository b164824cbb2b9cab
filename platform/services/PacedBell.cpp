/*
 * Counts requested rings and plays them from one repeating timer: Add starts it without delay, and
 * Next rings once per tick.
 */
#include "platform/services/PacedBell.h"

PacedBell::PacedBell(std::function<void()> bell, std::chrono::milliseconds interval, std::size_t maxPending)
    : bell_(std::move(bell)), interval_(interval), maxPending_(maxPending) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
}

void PacedBell::Add() {
    if (pending_ >= maxPending_)
        return;
    ++pending_;
    if (timer_.isActive())
        return;
    timer_.setInterval(0);
    timer_.start();
}

void PacedBell::Next() {
    // Stopping only a full interval after the last ring keeps an Add made in that gap from ringing
    // early.
    if (pending_ == 0) {
        timer_.stop();
        return;
    }
    --pending_;
    timer_.setInterval(interval_);
    bell_();
}
