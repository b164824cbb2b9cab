/*
 * Checks the top-left point that centres an outer rectangle on a screen: half the size difference
 * on each axis, remainder dropped, raised to 0 when negative.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windowing/Centring.h"

namespace {

TEST(CentringTest, CentredOrigin) {
    struct Case {
        std::string why;
        int screenW, screenH, outerW, outerH;
        ScreenPoint expected;
    };
    // The axes are independent: width 700 on 640 gives 0, while height 100 on 480 still gives 190.
    const std::vector<Case> cases = {
        {"even differences", 1280, 1024, 300, 240, {490, 392}},
        {"odd differences drop the remainder", 1280, 1024, 301, 241, {489, 391}},
        {"exactly the screen's size", 640, 480, 640, 480, {0, 0}},
        {"wider than the screen is raised to 0", 640, 480, 700, 100, {0, 190}},
        {"taller than the screen is raised to 0", 640, 480, 100, 481, {270, 0}},
        {"larger both ways", 640, 480, 2000, 2000, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredOrigin(c.screenW, c.screenH, c.outerW, c.outerH), c.expected) << c.why;
}

}  // namespace
