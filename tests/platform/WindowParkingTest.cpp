/*
 * Checks that WindowParking remembers the shown windows and their states while a program is
 * minimised, then hands them back once with matching show commands. Park takes the windows front
 * to back; Unpark returns them back to front and clears the record, so a second Unpark gives
 * nothing.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/windowing/WindowParking.h"

namespace {

using Cmd = ShowCommand;
using S = TWindowState;

TEST(WindowParkingTest, EachStateComesBackWithItsShowCommand) {
    WindowParking parking;
    ASSERT_TRUE(parking.Park({{1, S::wsNormal}, {2, S::wsMinimized}, {3, S::wsMaximized}}));
    EXPECT_TRUE(parking.IsParked());
    EXPECT_EQ(parking.ParkedState(2), S::wsMinimized);
    EXPECT_EQ(parking.ParkedState(4), std::nullopt) << "a window that was hidden before is not parked";

    const auto shown = parking.Unpark();
    // Back to front, so that the window that was in front ends on top.
    const std::vector<std::pair<int, Cmd>> expected = {
        {3, Cmd::ShowMaximized}, {2, Cmd::ShowMinNoActivate}, {1, Cmd::ShowNoActivate}};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(parking.IsParked());
    EXPECT_EQ(parking.ParkedState(1), std::nullopt) << "the parked state returns to none";
}

TEST(WindowParkingTest, ParkingTwiceKeepsTheFirstAndUnparkingTwiceShowsNothing) {
    WindowParking parking;
    EXPECT_TRUE(parking.Unpark().empty()) << "restoring a program that is not minimised does nothing";
    ASSERT_TRUE(parking.Park({{1, S::wsNormal}}));
    // The refused call must leave the first list alone: the next Unpark returns window 1, not
    // window 2.
    EXPECT_FALSE(parking.Park({{2, S::wsNormal}})) << "minimising a minimised program changes nothing";
    EXPECT_EQ(parking.Unpark(), (std::vector<std::pair<int, Cmd>>{{1, Cmd::ShowNoActivate}}));
    EXPECT_TRUE(parking.Unpark().empty());
}

TEST(WindowParkingTest, NoShownWindowIsStillAParkedProgram) {
    WindowParking parking;
    // Being parked cannot be told from a non-empty list: an empty Park still counts and lasts
    // until Unpark.
    ASSERT_TRUE(parking.Park({}));
    EXPECT_TRUE(parking.IsParked());
    EXPECT_TRUE(parking.Unpark().empty());
    EXPECT_FALSE(parking.IsParked());
}

}  // namespace
