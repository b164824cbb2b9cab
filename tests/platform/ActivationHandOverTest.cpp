/*
 * Checks when ActivationHandOver treats the last activation as a side effect of the clock window
 * being iconified, and so returns the window order from before it. Windows are plain numbers and
 * times are passed in as milliseconds, so no real window or clock is involved.
 */
#include <gtest/gtest.h>

#include "platform/windowing/ActivationHandOver.h"

namespace {

constexpr int kClock = 1;
constexpr int kAbout = 2;
constexpr int kDialog = 3;

// Each activation brings its window to the front, so the last id listed is the active window.
WindowOrder Order(std::initializer_list<int> backToFront) {
    WindowOrder order;
    for (int id : backToFront) order.Activated(id);
    return order;
}

TEST(ActivationHandOverTest, TheWindowManagersActivationJustBeforeTheIconifyIsUndone) {
    struct Row {
        const char* why;
        WindowOrder before;  // the order before the last activation
        int activated;
        long long activatedMs;
        long long iconifiedMs;
        bool handOver;
    };
    // The limit includes its end: 1250 is 250 ms after the activation and still counts, 1251 does
    // not. The later rows stay 1 ms apart, so only the order or the activated window can decide
    // them.
    const Row rows[] = {
        {"xfwm4: the About box activated as the clock window goes", Order({kAbout, kClock}), kAbout, 1000,
         1001, true},
        {"the same, reported late on a loaded machine", Order({kAbout, kClock}), kAbout, 1000, 1250, true},
        {"the user activated the About box a while before", Order({kAbout, kClock}), kAbout, 1000, 1251,
         false},
        {"the clock window was not the active one", Order({kClock, kDialog}), kAbout, 1000, 1001, false},
        {"the clock window itself was activated last", Order({kClock, kAbout}), kClock, 1000, 1001, false},
        {"no window had been active", WindowOrder{}, kAbout, 1000, 1001, false},
    };
    for (const Row& row : rows) {
        ActivationHandOver handOver;
        handOver.Activated(row.activated, row.before, row.activatedMs);
        const auto order = handOver.OrderBeforeHandOver(kClock, row.iconifiedMs);
        ASSERT_EQ(order.has_value(), row.handOver) << row.why;
        if (order) {
            EXPECT_EQ(order->FrontToBack(), row.before.FrontToBack()) << row.why;
        }
    }
}

TEST(ActivationHandOverTest, AKeyOrButtonPressedSinceMakesTheActivationTheUsers) {
    ActivationHandOver handOver;
    handOver.Activated(kDialog, Order({kDialog, kClock}), 1000);
    handOver.Pressed();  // Tab into the dialog, then the clock window is iconified from outside
    // At 10 ms this is well within the time limit, so the press alone rules it out.
    EXPECT_FALSE(handOver.OrderBeforeHandOver(kClock, 1010).has_value());
}

TEST(ActivationHandOverTest, NothingBeforeAnyActivation) {
    const ActivationHandOver handOver;
    EXPECT_FALSE(handOver.OrderBeforeHandOver(kClock, 0).has_value());
}

}  // namespace
