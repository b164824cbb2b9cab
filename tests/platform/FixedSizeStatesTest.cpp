#include <gtest/gtest.h>

#include <vector>

#include "platform/components/FixedSizeStates.h"

namespace {

using A = FixedSizeStates::Answer;

struct Report {
    bool maximised;
    bool fullScreen;
};

// What a fixed-size window does on each state its compositor reports (and
// after each frame it shows), as weston reports them after its keys.
TEST(FixedSizeStatesTest, AFixedSizeWindowLeavesSizedStatesWithoutAFrameWhileMaximised) {
    struct Row {
        const char* why;
        std::vector<Report> reports;
        std::vector<A> answers;
        std::vector<bool> holding;
        std::vector<bool> leaveAfterFrame;
    };
    const Row rows[] = {
        {"maximised: held, asks for full-screen, shows a frame there, leaves it",
         {{true, false}, {false, true}, {false, false}},
         {A::AskFullScreen, A::Release, A::Release},
         {true, false, false},
         {false, true, false}},
        {"full-screen: one frame, then leaves it",
         {{false, true}, {false, false}},
         {A::None, A::Release},
         {false, false},
         {true, false}},
        {"maximised and full-screen at once: held like maximised",
         {{true, true}, {false, true}, {false, false}},
         {A::AskFullScreen, A::Release, A::Release},
         {true, false, false},
         {false, true, false}},
        {"normal reports: nothing",
         {{false, false}, {false, false}},
         {A::None, A::None},
         {false, false},
         {false, false}},
    };
    for (const Row& row : rows) {
        FixedSizeStates rule;
        for (size_t i = 0; i < row.reports.size(); ++i) {
            EXPECT_EQ(rule.Reported(row.reports[i].maximised, row.reports[i].fullScreen, true),
                      row.answers[i])
                << row.why << ", report " << i;
            EXPECT_EQ(rule.Holding(), row.holding[i]) << row.why << ", report " << i;
            EXPECT_EQ(rule.Framed(), row.leaveAfterFrame[i]) << row.why << ", report " << i;
            // It asks again after each frame until the compositor reports the normal state.
            EXPECT_EQ(rule.Framed(), row.leaveAfterFrame[i]) << row.why << ", report " << i;
        }
    }
}

// A window whose size is not fixed takes the states as given.
TEST(FixedSizeStatesTest, AResizableWindowKeepsTheStates) {
    FixedSizeStates rule;
    EXPECT_EQ(rule.Reported(true, false, false), A::None);
    EXPECT_FALSE(rule.Holding());
    EXPECT_FALSE(rule.Framed());
    EXPECT_EQ(rule.Reported(false, true, false), A::None);
    EXPECT_FALSE(rule.Framed());
}

}  // namespace
