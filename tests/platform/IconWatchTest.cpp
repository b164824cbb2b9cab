/*
 * Feeds window manager reports by hand to the state machine that gets an icon window iconified,
 * and checks the one action it answers to each. A test calls Mapped, then Observe once per report,
 * and Withdrawn to end the round. Whole report sequences are compared first, then the reports that
 * arrive outside a mapping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/windowing/IconWatch.h"

namespace {

using A = IconWatch::Action;
using S = SystemShow;

// The reports each window manager gave for the icon window mapped asking to
// start iconified, then the user's restore, and what the program does on each.
TEST(IconWatchTest, ARestoreCountsOnlyAfterTheWindowManagerShowedTheIcon) {
    struct Row {
        const char* why;
        std::vector<S> reports;
        std::vector<A> expected;
    };
    // In the mutter row the first Shown asks for iconifying, the second finds the request already
    // made, Minimised confirms the icon, and so the last Shown is a restore.
    const Row rows[] = {
        {"openbox, xfwm4: iconic at once, then restored", {S::Minimised, S::Shown}, {A::None, A::Restore}},
        {"KWin: normal for a moment, then iconic, then restored",
         {S::Shown, S::Minimised, S::Shown},
         {A::RequestIconify, A::None, A::Restore}},
        {"mutter: mapped normal and left so until asked",
         {S::Shown, S::Shown, S::Minimised, S::Shown},
         {A::RequestIconify, A::None, A::None, A::Restore}},
        {"not yet mapped: nothing", {S::Withdrawn, S::Minimised, S::Shown}, {A::None, A::None, A::Restore}},
        {"a withdrawal by the window manager is no restore",
         {S::Minimised, S::Withdrawn, S::Shown},
         {A::None, A::None, A::Restore}},
    };
    for (const Row& row : rows) {
        IconWatch watch;
        watch.Mapped();
        std::vector<A> got;
        for (S report : row.reports) got.push_back(watch.Observe(report));
        EXPECT_EQ(got, row.expected) << row.why;
    }
}

TEST(IconWatchTest, AWithdrawnIconIgnoresEveryReportUntilMappedAgain) {
    IconWatch watch;
    EXPECT_EQ(watch.Observe(S::Shown), A::None) << "never mapped";
    watch.Mapped();
    ASSERT_EQ(watch.Observe(S::Minimised), A::None);
    EXPECT_TRUE(watch.IsConfirmed());
    watch.Withdrawn();
    EXPECT_FALSE(watch.IsConfirmed());
    EXPECT_EQ(watch.Observe(S::Shown), A::None) << "the program's own withdrawal is done";
    watch.Mapped();
    // The first round had been confirmed, so a confirmation left over from it would turn this
    // Shown into a restore.
    EXPECT_EQ(watch.Observe(S::Shown), A::RequestIconify) << "a new minimise starts over";
}

}  // namespace
