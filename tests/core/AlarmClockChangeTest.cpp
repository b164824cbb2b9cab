// The alarm check while the wall clock is set forward or back, or changes
// between summer and winter time, as ticks go on arriving once a second of
// real time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/AlarmCheck.h"
#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Requirements.h"
#include "tests/support/TimeZoneGuard.h"

namespace {

// Notes the wall-clock second of the tick in which each ring happened, and
// that every ring made exactly one restore and one hundred requests of level 1.
class RingLog : public IAlarmRinger {
public:
    // A restore opens a new ring: the tick's time and a zero count are pushed together, so rings
    // and beepsPerRing keep the same length and an index means the same ring in both.
    void RestoreClockWindow() override {
        rings.push_back(now);
        beepsPerRing.push_back(0);
    }
    // Each request counts towards the ring opened last. One of another level, or one that comes
    // before any restore, is counted as stray, which also keeps back() off an empty vector.
    void MessageBeep(unsigned level) override {
        if (level != 1 || beepsPerRing.empty()) {
            strayBeeps++;
            return;
        }
        beepsPerRing.back()++;
    }
    std::int64_t now = 0;
    std::vector<std::int64_t> rings;
    std::vector<int> beepsPerRing;
    int strayBeeps = 0;
};

constexpr std::int64_t Day = 86400;
constexpr std::int64_t Dec22 = 1797897600;             // 2026-12-22 00:00:00 UTC
constexpr std::int64_t A = Dec22 + 7 * 3600 + 5 * 60;  // 7:05:00 am UTC
// Both changes fall at 01:00:00 UTC, when Berlin's clock jumps from 2:00 to 3:00 in spring and
// from 3:00 back to 2:00 in autumn.
constexpr std::int64_t SpringChange = 1774746000;  // 2026-03-29 03:00:00 CEST, first second of summer time
constexpr std::int64_t AutumnChange = 1792890000;  // 2026-10-25 02:00:00 CET, first second of winter time

struct Row {
    const char* name;
    const char* zone;
    std::vector<std::string> slots;
    std::int64_t start;                          // wall clock at the first tick
    std::int64_t ticks;                          // one per second of real time
    // A move lasts: it shifts its own tick and the later ones, and moves add up. {5, 1} from A - 5
    // gives A - 1 at tick 4 and A + 1 at tick 5, so the second A is never seen.
    std::map<std::int64_t, std::int64_t> steps;  // tick index -> seconds the clock is moved before it
    std::vector<std::int64_t> expectedRings;     // wall clock of the tick of each ring
    bool use24Hour = false;
};

class AlarmClockChangeTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllAlarmSlots(); }
    void TearDown() override { ClearAllAlarmSlots(); }

    static void RunRows(const std::vector<Row>& table) {
        for (const Row& row : table) {
            SCOPED_TRACE(row.name);
            TimeZoneGuard zone(row.zone);
            // A row with two slots may be followed by one with a single slot, and the old slot 2
            // would still be set then.
            ClearAllAlarmSlots();
            for (std::size_t i = 0; i < row.slots.size(); ++i)
                SetAlarmSlot(static_cast<int>(i) + 1, row.slots[i]);
            TimeSettings settings;
            settings.Use24Hour = row.use24Hour;
            // The formatted text has to come out as the slots are written: "02:15:00" on a 24-hour
            // clock, "7:05:00 am" without the zero otherwise.
            settings.HourLeadingZero = row.use24Hour;
            FakeClock clock;
            RingLog log;
            AlarmCheck check(clock, log);
            std::int64_t offset = 0;
            for (std::int64_t i = 0; i < row.ticks; ++i) {
                if (auto step = row.steps.find(i); step != row.steps.end())
                    offset += step->second;
                const std::int64_t wall = row.start + i + offset;
                clock.Set(wall);
                // Has to be set before Run, which rings from within the call; the ringer's methods
                // are given no time of their own.
                log.now = wall;
                check.Run(FormatTimeOfDay(clock.LocalTimeOf(wall), settings), wall, settings);
            }
            EXPECT_EQ(log.rings, row.expectedRings);
            // Sized by the expected rings, so a missing or extra ring fails here as well as above.
            EXPECT_EQ(log.beepsPerRing, std::vector<int>(row.expectedRings.size(), 100));
            EXPECT_EQ(log.strayBeeps, 0);
        }
    }
};

// An alarm second that was jumped over rings at the first tick after it, if that tick is near
// enough. With steps of 10 min, A - 331 + 30 + 600 lands on A + 299 and rings, while A - 329 + 30
// + 600 lands on A + 301 and does not. The distance past the alarm decides, not the size of the
// step.
TEST_F(AlarmClockChangeTest, ClockSetForwardOrBack) {
    // After a step back the alarm second can come twice. From A - 10 it rings at tick 10, tick 20
    // reads A + 10 - 3600, and tick 3610 reads A and rings again. From A - 3 with {4, -1}, ticks 3
    // and 4 both read A and only the first rings.
    RunRows({
        {"forward 1 s across the alarm rings once, caught up",
         "UTC",
         {"7:05:00 am"},
         A - 5,
         3600,
         {{5, 1}},
         {A + 1}},
        {"forward 2 min across the alarm rings once at the first tick after",
         "UTC",
         {"7:05:00 am"},
         A - 60,
         3600,
         {{30, 120}},
         {A + 90}},
        {"forward 2 min onto the alarm second rings once, not twice",
         "UTC",
         {"7:05:00 am"},
         A - 150,
         600,
         {{30, 120}},
         {A}},
        {"two forward steps of 1 s across two alarms",
         "UTC",
         {"7:05:02 am", "7:05:00 am"},
         A - 3,
         60,
         {{3, 1}, {4, 1}},
         {A + 1, A + 3}},
        {"forward 10 min across the alarm does not ring that day, rings the next",
         "UTC",
         {"7:05:00 am"},
         A - 60,
         Day,
         {{30, 600}},
         {A + Day}},
        {"forward 6 min to 10 s past the alarm rings once, caught up",
         "UTC",
         {"7:05:00 am"},
         A - 380,
         900,
         {{30, 360}},
         {A + 10}},
        {"forward 10 min to 10 s past the alarm rings once, caught up",
         "UTC",
         {"7:05:00 am"},
         A - 620,
         900,
         {{30, 600}},
         {A + 10}},
        {"forward 10 min to 299 s past the alarm rings once, caught up",
         "UTC",
         {"7:05:00 am"},
         A - 331,
         900,
         {{30, 600}},
         {A + 299}},
        {"forward 10 min to 301 s past the alarm does not ring",
         "UTC",
         {"7:05:00 am"},
         A - 329,
         900,
         {{30, 600}},
         {}},
        {"forward 10 min and back again before the alarm second",
         "UTC",
         {"7:05:00 am"},
         A - 60,
         600,
         {{30, 600}, {40, -600}},
         {A}},
        {"back an hour after the ring: no ring at the step, again when its second comes",
         "UTC",
         {"7:05:00 am"},
         A - 10,
         3700,
         {{20, -3600}},
         {A, A}},
        {"back an hour before the alarm rings once, an hour later than it would have",
         "UTC",
         {"7:05:00 am"},
         A - 1800,
         5500,
         {{600, -3600}},
         {A}},
        {"back 1 s right after the ring does not ring the same second twice",
         "UTC",
         {"7:05:00 am"},
         A - 3,
         10,
         {{4, -1}},
         {A}},
    });
}

TEST_F(AlarmClockChangeTest, SummerAndWinterTimeInBerlin) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingZone("Europe/Berlin"));
    const std::int64_t S = SpringChange;
    const std::int64_t T = AutumnChange;
    // T - 1 reads 2:59:59 in summer time and T + 3599 reads it again in winter time, so that slot
    // rings twice. In spring the step from S - 61 to S + 60 passes 3:00:30 at S + 30, but no
    // 2:00:30 exists that night, hence one ring for two slots.
    RunRows({
        {"spring: forward 2 min across the change catches up by local time",
         "Europe/Berlin",
         {"2:00:30 am", "3:00:30 am"},
         S - 120,
         600,
         {{60, 120}},
         {S + 60}},
        {"spring: the first second of summer time rings once",
         "Europe/Berlin",
         {"3:00:00 am", "1:59:59 am"},
         S - 10,
         30,
         {},
         {S - 1, S}},
        {"spring on a 24-hour clock: 02 never comes, 03 does",
         "Europe/Berlin",
         {"02:00:00", "03:00:00"},
         S - 10,
         30,
         {},
         {S},
         true},
        {"autumn: the last second of each occurrence of the repeated hour",
         "Europe/Berlin",
         {"2:59:59 am", "3:00:00 am"},
         T - 3610,
         7300,
         {},
         {T - 1, T + 3599, T + 3600}},
        {"autumn: forward 2 min across the change catches the second occurrence",
         "Europe/Berlin",
         {"2:00:30 am"},
         T - 180,
         600,
         {{120, 120}},
         {T + 60}},
        {"autumn on a 24-hour clock: the repeated hour rings at both occurrences",
         "Europe/Berlin",
         {"02:15:00"},
         T - 3600,
         7200,
         {},
         {T - 3600 + 900, T + 900},
         true},
    });
}

}  // namespace
