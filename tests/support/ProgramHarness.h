#pragma once

#include <functional>

#include "tests/support/TestServices.h"
#include "tests/support/TimeZoneGuard.h"

class IClock;
class ISound;
class TApplication;

// Empties the program-wide alarm slots when made and again when it goes, so
// a test neither sees nor leaves a set slot.
class EmptyAlarmSlots {
public:
    EmptyAlarmSlots();
    ~EmptyAlarmSlots();
    EmptyAlarmSlots(const EmptyAlarmSlots&) = delete;
    EmptyAlarmSlots& operator=(const EmptyAlarmSlots&) = delete;
};

// The program as the window tests run it: the real windows made by the start
// sequence, a test double for every service, the time zone pinned to UTC and
// the alarm slots empty before and after.
class ProgramHarness {
public:
    ProgramHarness() = default;
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    // A clock or sound service of the test's own in place of the double.
    void UseClock(IClock& clock) { clock_ = &clock; }
    void UseSound(ISound& sound) { sound_ = &sound; }

    // Runs the start sequence; body runs in place of the event loop, with
    // every window created and the clock window shown. The exit code is 0.
    void Run(const std::function<void(TApplication&)>& body);
    // The same with help installed (F1 and the help requests) before body.
    void RunWithHelp(const std::function<void(TApplication&)>& body);
    // One tick of the clock window's timer.
    void Tick();

    TestServices services;

private:
    TimeZoneGuard zone_{"UTC"};
    EmptyAlarmSlots emptySlots_;
    IClock* clock_ = nullptr;
    ISound* sound_ = nullptr;
};
