/*
 * Runs the start sequence on the harness's doubles, or on a clock or sound put in their place, and
 * expects exit code 0. Tick fires the first timer created and fails once that timer is gone.
 */
#include "tests/support/ProgramHarness.h"

#include <gtest/gtest.h>

#include "app/StartSequence.h"
#include "core/AlarmTable.h"
#include "help/InstalledHelp.h"
#include "ui/ProgramForms.h"

EmptyAlarmSlots::EmptyAlarmSlots() {
    ClearAllAlarmSlots();
}

EmptyAlarmSlots::~EmptyAlarmSlots() {
    ClearAllAlarmSlots();
}

void ProgramHarness::Run(const std::function<void(TApplication&)>& body) {
    const Services s{clock_ ? *clock_ : services.clock, services.timers, services.messageBox,
                     sound_ ? *sound_ : services.sound, services.help,   services.profile};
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
    // A failed assertion leaves only Tick; the calling test goes on.
    ASSERT_TRUE(services.timers.Fire(0));
}
