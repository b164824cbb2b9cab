#include <gtest/gtest.h>

#include <set>

#include "platform/windowing/FocusMemory.h"

namespace {

TEST(FocusMemory, ChoosesWhereTheFocusGoesOnActivation) {
    // Distinct ids for three controls.
    const int ids[3] = {0, 1, 2};
    const void* okId = &ids[0];
    const void* editId = &ids[1];
    const void* otherId = &ids[2];

    struct Row {
        const char* name;
        const void* remembered;
        std::set<const void*> usable;
        const void* activeControl;
        const void* expected;
    };
    const Row rows[] = {
        {"first_showing_gives_active_control", nullptr, {okId, editId}, okId, okId},
        {"later_activation_gives_remembered", editId, {okId, editId}, okId, editId},
        {"remembered_now_disabled_gives_active_control", editId, {okId}, okId, okId},
        {"nothing_usable_leaves_the_choice", editId, {}, okId, nullptr},
        {"no_active_control_and_nothing_remembered", nullptr, {okId, editId}, nullptr, nullptr},
        {"remembered_without_active_control", otherId, {otherId}, nullptr, otherId},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FocusMemory memory;
        if (row.remembered)
            memory.Remember(row.remembered, true);
        const auto canFocus = [&row](FocusMemory::ControlId id) { return row.usable.count(id) > 0; };
        EXPECT_EQ(memory.OnActivate(row.activeControl, canFocus), row.expected);
    }
}

TEST(FocusMemory, LaterFocusReplacesEarlierAndForgetOnlyDropsThatControl) {
    const int ids[2] = {1, 2};
    FocusMemory memory;
    memory.Remember(&ids[0], true);
    memory.Remember(&ids[1], true);
    EXPECT_EQ(memory.Remembered(), &ids[1]);
    memory.Forget(&ids[0]);
    EXPECT_EQ(memory.Remembered(), &ids[1]);
    memory.Forget(&ids[1]);
    EXPECT_EQ(memory.Remembered(), nullptr);
    const auto all = [](FocusMemory::ControlId) { return true; };
    EXPECT_EQ(memory.OnActivate(&ids[0], all), &ids[0]);
}

TEST(FocusMemory, FocusMovedWhileTheWindowIsHiddenIsNotRemembered) {
    // The toolkit activates a hidden window when the active window beside it
    // is hidden, and moves the focus one control on: OK to Cancel.
    const int ids[2] = {1, 2};
    const void* okId = &ids[0];
    const void* cancelId = &ids[1];
    const auto all = [](FocusMemory::ControlId) { return true; };
    FocusMemory memory;
    memory.Remember(okId, true);
    memory.Remember(cancelId, false);
    EXPECT_EQ(memory.Remembered(), okId);
    EXPECT_EQ(memory.OnActivate(okId, all), okId);
    // Shown again, a control the user focuses is remembered as before.
    memory.Remember(cancelId, true);
    EXPECT_EQ(memory.OnActivate(okId, all), cancelId);
    // Before any control has had the focus, hidden focus changes leave the
    // choice to the active control.
    FocusMemory fresh;
    fresh.Remember(cancelId, false);
    EXPECT_EQ(fresh.OnActivate(okId, all), okId);
}

}  // namespace
