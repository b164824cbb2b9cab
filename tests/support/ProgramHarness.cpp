#include "ProgramHarness.h"

#include <gtest/gtest.h>

#include "AlarmTable.h"
#include "F1Handling.h"
#include "ProgramForms.h"
#include "StartSequence.h"

EmptyAlarmSlots::EmptyAlarmSlots() {
    ClearAllAlarmSlots();
}

EmptyAlarmSlots::~EmptyAlarmSlots() {
    ClearAllAlarmSlots();
}

void ProgramHarness::Run(const std::function<void(TApplication&)>& body) {
    Services s = services.Get();
    if (clock_)
        s.clock = clock_;
    if (sound_)
        s.sound = sound_;
    const int code = StartSequence(s, ProgramForms(), body);
    EXPECT_EQ(code, 0);
}

void ProgramHarness::RunWithHelp(const std::function<void(TApplication&)>& body) {
    Run([&body](TApplication& app) {
        InstallHelp(app);
        body(app);
    });
}

void ProgramHarness::Tick() {
    ASSERT_TRUE(services.timers.Fire(0));
}
