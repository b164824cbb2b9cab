/*
 * Feeds hand-made window reports to Classify and checks the one state each must give, with no real
 * window involved.
 */
#include <gtest/gtest.h>

#include "platform/windowing/SystemWindowState.h"

namespace {

using WmState = SystemWindowReport::WmState;

TEST(SystemWindowStateTest, OnlyAnIconicWindowThatIsNotRolledUpIsMinimised) {
    struct Row {
        const char* why;
        SystemWindowReport report;
        SystemShow expected;
    };
    // The rows fix the precedence: the last flag, shaded, wins over both Iconic and Normal. The
    // middle flag, hidden, decides nothing by itself: Iconic is minimised with or without it, and
    // None stays withdrawn although it is set.
    const Row rows[] = {
        {"mapped normal", {WmState::Normal, false, false}, SystemShow::Shown},
        {"minimised (openbox, mutter, KWin, xfwm4)", {WmState::Iconic, true, false}, SystemShow::Minimised},
        {"iconic, no EWMH state", {WmState::Iconic, false, false}, SystemShow::Minimised},
        {"rolled up by openbox: iconic and hidden, but shaded",
         {WmState::Iconic, true, true},
         SystemShow::Shaded},
        {"rolled up, still normal", {WmState::Normal, false, true}, SystemShow::Shaded},
        {"withdrawn by the program", {WmState::Withdrawn, false, false}, SystemShow::Withdrawn},
        {"never managed", {WmState::None, true, false}, SystemShow::Withdrawn},
    };
    for (const Row& row : rows) EXPECT_EQ(Classify(row.report), row.expected) << row.why;
}

}  // namespace
