#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Guard.h"
#include "core/base/Exception.h"
#include "tests/support/TestServices.h"

namespace {

void Raise() {
    throw Exception("Kaputt");
}

// The regional settings are read once, when the application object is made,
// and are the ones it hands out afterwards.
TEST(ApplicationTest, TheTimeSettingsAreReadFromTheProfileOnceWhenTheApplicationIsMade) {
    TestServices services;
    services.profile.Set("intl", "sTime", ".").Set("intl", "iTime", "1").Set("intl", "s1159", "vorm");
    TApplication app(services.Get());
    const std::vector<std::string> order = {"intl/sTime", "intl/s1159", "intl/s2359", "intl/iTLZero",
                                            "intl/iTime"};
    EXPECT_EQ(services.profile.Reads(), order);
    const TimeSettings& settings = app.GetTimeSettings();
    EXPECT_EQ(settings.Separator, ".");
    EXPECT_EQ(settings.AmDesignator, "vorm");
    EXPECT_TRUE(settings.Use24Hour);
    EXPECT_EQ(FormatTimeOfDay({19, 5, 9, 0}, settings), "19.05.09");
    EXPECT_EQ(services.profile.Reads().size(), order.size()) << "read once";
}

// The guard shows an error through the application that is alive, the
// innermost when there are two, and prints it to stderr when there is none.
TEST(ApplicationTest, TheGuardReportsToTheLiveApplicationAndToStderrWithoutOne) {
    TestServices outerServices;
    TestServices innerServices;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunGuarded(Raise));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kaputt.\n");
    {
        TApplication outer(outerServices.Get());
        outer.SetTitle("Outer");
        {
            TApplication inner(innerServices.Get());
            EXPECT_FALSE(RunGuarded(Raise));
        }
        EXPECT_FALSE(RunGuarded(Raise));
    }
    ASSERT_EQ(innerServices.messageBox.calls.size(), 1u);
    EXPECT_EQ(innerServices.messageBox.calls[0].text, "Kaputt.");
    ASSERT_EQ(outerServices.messageBox.calls.size(), 1u);
    EXPECT_EQ(outerServices.messageBox.calls[0].caption, "Outer");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunGuarded(Raise));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kaputt.\n");
    EXPECT_TRUE(RunGuarded([] {}));
}

}  // namespace
