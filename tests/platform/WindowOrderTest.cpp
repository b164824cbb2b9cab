/*
 * Checks two parts of WindowOrder separately: the choice of the window to activate when one is
 * hidden, and the front-to-back list that activations build up. ChooseNext is static and gets its
 * list and the hiding id as arguments, so its cases are plain table rows and need no order object.
 * Small helpers make the rows, each setting the flags for one kind of window.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windowing/WindowOrder.h"

namespace {

constexpr int Clock = 1, About = 2, Dialog = 3, AppWindow = 9;

OrderedWindow Shown(int id) {
    return {id, true, true, false, false};
}
OrderedWindow Hidden(int id) {
    return {id, false, true, false, false};
}
OrderedWindow Disabled(int id) {
    return {id, true, false, false, false};
}
OrderedWindow OnTop(int id) {
    return {id, true, true, true, false};
}
// Its other flags match those of an ordinary shown window, so only the last one can make
// ChooseNext skip it.
OrderedWindow AppWin() {
    return {AppWindow, true, true, false, true};
}

TEST(WindowOrderTest, ChoiceOfNextWindowOnHide) {
    struct Case {
        std::string why;
        std::vector<OrderedWindow> frontToBack;
        int hiding;
        std::optional<int> expected;
    };
    // With About hiding, an on-top Dialog and a shown Clock behind it, Clock wins although Dialog
    // is further forward; once Clock is hidden too, Dialog is taken as the fallback.
    const std::vector<Case> cases = {
        {"the window behind the hidden one", {Shown(About), Shown(Clock), Shown(Dialog)}, About, Clock},
        {"front-most other window, even if the hidden one is not in front",
         {Shown(Dialog), Shown(About), Shown(Clock)},
         About,
         Dialog},
        {"hidden windows are skipped", {Shown(About), Hidden(Dialog), Shown(Clock)}, About, Clock},
        {"disabled windows are skipped", {Shown(About), Disabled(Dialog), Shown(Clock)}, About, Clock},
        {"the application window is skipped", {Shown(About), AppWin(), Shown(Clock)}, About, Clock},
        {"a normal window beats an always-on-top one in front of it",
         {Shown(About), OnTop(Dialog), Shown(Clock)},
         About,
         Clock},
        {"an always-on-top window when no other is left",
         {Shown(About), OnTop(Dialog), Hidden(Clock)},
         About,
         Dialog},
        {"the first of several always-on-top windows",
         {OnTop(Dialog), OnTop(Clock), Shown(About)},
         About,
         Dialog},
        {"nothing left to activate",
         {Shown(About), Hidden(Clock), Disabled(Dialog), AppWin()},
         About,
         std::nullopt},
        {"only the hidden window itself", {Shown(About)}, About, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowOrder::ChooseNext(c.frontToBack, c.hiding), c.expected) << c.why;
}

TEST(WindowOrderTest, ActivationMovesAWindowToTheFront) {
    WindowOrder order;
    order.Activated(Clock);
    order.Activated(About);
    order.Activated(Dialog);
    // The latest activation comes first, so the list is the reverse of the call order.
    EXPECT_EQ(order.FrontToBack(), (std::vector<int>{Dialog, About, Clock}));
    order.Activated(Clock);  // again: moved, not added twice
    EXPECT_EQ(order.FrontToBack(), (std::vector<int>{Clock, Dialog, About}));
    order.Remove(Dialog);
    EXPECT_EQ(order.FrontToBack(), (std::vector<int>{Clock, About}));
    order.Remove(Dialog);  // absent: no change
    EXPECT_EQ(order.FrontToBack(), (std::vector<int>{Clock, About}));
}

}  // namespace
