/*
 * Feeds AlarmCheck chosen clock seconds and checks at which ticks it rings, how many beeps a ring
 * asks for and which comparison results it stores. A Ticker plays the clock window: it sets the
 * fake clock, formats that second as local time and passes the text to the check, while a
 * RecordingRinger notes each ring. Alarm slots and their results are reached through free
 * functions and outlive a Ticker, so the fixture and each table row clear the slots first. The
 * fixture holds the time zone at UTC, so an epoch second maps to a known clock text, and the
 * daylight saving test puts Berlin over it.
 */
#include "core/AlarmCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/AlarmTable.h"
#include "core/TimeText.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Requirements.h"
#include "tests/support/TimeZoneGuard.h"

namespace {

// Records what the rings did, and at which tick.
class RecordingRinger : public IAlarmRinger {
public:
    // Each ring is expected to start with this call, so the tick is noted here and not in
    // MessageBeep, which runs a hundred times a ring.
    void RestoreClockWindow() override {
        pattern += "R";
        ringTicks.push_back(tick);
        // Taken only while empty, so a later ring cannot overwrite the snapshot. It shows what was
        // already stored when the first ring began.
        if (matchesAtFirstRing.empty()) {
            for (int k = 1; k <= AlarmSlotCount; ++k) matchesAtFirstRing.push_back(AlarmMatch(k));
        }
    }
    // Beeps are counted over the ringer's whole life, not per ring. Two full rings give "RBRB"; a
    // ring of 99 beeps would leave out its "B", and a level other than 1 puts a "?" into the
    // pattern.
    void MessageBeep(unsigned level) override {
        ++beeps;
        if (level != 1)
            pattern += "?";
        // One "B" per full hundred, so the pattern stays readable.
        if (beeps % 100 == 0)
            pattern += "B";
    }

    // Set by Ticker::Tick before the check runs. A ring caused by calling the check directly is
    // stamped with the tick before it.
    std::int64_t tick = 0;
    std::string pattern;
    int beeps = 0;
    std::vector<std::int64_t> ringTicks;
    std::vector<std::int16_t> matchesAtFirstRing;
};

constexpr std::int64_t Dec22 = 1797897600;  // 2026-12-22 00:00:00 UTC
constexpr std::int64_t Oct25 = 1792886400;  // 2026-10-25 00:00:00 UTC, Berlin leaves summer time at 01:00 UTC
constexpr std::int64_t Mar29 = 1774742400;  // 2026-03-29 00:00:00 UTC, Berlin enters summer time at 01:00 UTC
constexpr std::int64_t Day = 86400;
// Dec22 + 25200 + 300. Berlin is not in force in the tests that use it, so the Twelve() settings
// write this second as "7:05:00 am".
constexpr std::int64_t At0705 = Dec22 + 7 * 3600 + 5 * 60;  // 7:05:00 am in UTC

TimeSettings Twelve(std::string am = "am", std::string pm = "pm") {
    TimeSettings s;
    s.AmDesignator = std::move(am);
    s.PmDesignator = std::move(pm);
    return s;
}

// The longest clock text: two-digit hour and 7-letter designators, 16 bytes.
TimeSettings Longest() {
    // At 7:05 this gives "07:05:00 morning": 8 bytes of time, a space and 7 letters.
    TimeSettings s = Twelve("morning", "evening");
    s.HourLeadingZero = true;
    return s;
}

TimeSettings TwentyFour() {
    TimeSettings s;
    s.Use24Hour = true;
    return s;
}

// A clock window's tick: the label gets the formatted time, then the check runs.
struct Ticker {
    explicit Ticker(TimeSettings s) : settings(std::move(s)) {}
    // The clock and the ringer's tick must be set before Run, because Run may ring at once and the
    // ring is stamped with that tick. The text and the epoch passed on belong to the same second.
    void Tick(std::int64_t epoch) {
        clock.Set(epoch);
        ringer.tick = epoch;
        check.Run(FormatTimeOfDay(clock.LocalTimeOf(epoch), settings), epoch, settings);
    }
    // Both ends are ticked.
    void TickEverySecond(std::int64_t from, std::int64_t to) {
        for (std::int64_t t = from; t <= to; ++t) Tick(t);
    }

    TimeSettings settings;
    FakeClock clock;
    RecordingRinger ringer;
    // Must stay below clock and ringer: members are initialised in the order they are declared,
    // and the check is built from both. A new Ticker also means a new check, which has seen no
    // earlier tick.
    AlarmCheck check{clock, ringer};
};

// Both ends are included: Span(A - 1, A + 1) is three ticks. It is empty when from is after to.
std::vector<std::int64_t> Span(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> v;
    for (std::int64_t t = from; t <= to; ++t) v.push_back(t);
    return v;
}

// Keeps the order as given and does not sort, so a row can also make time jump back.
std::vector<std::int64_t> Join(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AlarmCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearAllAlarmSlots();
        // 99 is a marker: a slot whose result was never written cannot pass for a match, which is
        // 0.
        for (int k = 1; k <= AlarmSlotCount; ++k) SetAlarmMatch(k, 99);
    }
    void TearDown() override { ClearAllAlarmSlots(); }
    // Built before SetUp and destroyed after TearDown, so the zone holds for the whole test.
    TimeZoneGuard utc_{"UTC"};
};

struct Scenario {
    const char* name;
    TimeSettings settings;
    std::vector<std::string> slots;  // slot 1 first; missing ones stay empty
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> expectedRings;  // the tick of each ring, in order
};

TEST_F(AlarmCheckTest, RingsAtTheTicksOfItsSecond) {
    const std::int64_t A = At0705;
    // The rows pin the catch-up limit from both sides. Ticks at A - 1 and A + 300 ring, since the
    // alarm is exactly 300 s late; ticks at A - 1 and A + 301 stay silent. When time goes back,
    // seconds already passed count as new, so one alarm can ring twice.
    const std::vector<Scenario> table = {
        {"all slots empty never ring", Twelve(), {}, Span(Dec22, Dec22 + 2 * 3600), {}},
        {"own tick only, not the ticks around it, and again next day",
         Twelve(),
         {"7:05:00 am"},
         Join(Span(A - 3, A + 3), Span(A + Day - 3, A + Day + 3)),
         {A, A + Day}},
        {"case of a to z is ignored", Twelve(), {"7:05:00 AM"}, Span(A - 1, A + 1), {A}},
        {"case ignored over the longest text", Longest(), {"07:05:00 MORNING"}, Span(A - 1, A + 1), {A}},
        {"the last byte of the longest text counts", Longest(), {"07:05:00 MORNIN"}, Span(A - 1, A + 1), {}},
        {"a trailing space does not match", Twelve(), {"7:05:00 am "}, Span(A - 1, A + 1), {}},
        {"evening reading does not match a morning slot",
         Twelve(),
         {"7:05:00 am"},
         Span(A + 12 * 3600 - 1, A + 12 * 3600 + 1),
         {}},
        {"empty designators ring twice a day",
         Twelve("", ""),
         {"7:05:00 "},
         Join(Span(A - 1, A + 1), Span(A + 12 * 3600 - 1, A + 12 * 3600 + 1)),
         {A, A + 12 * 3600}},
        {"equal designators ring twice a day",
         Twelve("x", "x"),
         {"7:05:00 X"},
         Join(Span(A - 1, A + 1), Span(A + 12 * 3600 - 1, A + 12 * 3600 + 1)),
         {A, A + 12 * 3600}},
        {"24-hour slot rings in the evening only",
         TwentyFour(),
         {"19:05:00"},
         Join(Span(A - 1, A + 1), Span(A + 12 * 3600 - 1, A + 12 * 3600 + 1)),
         {A + 12 * 3600}},
        {"each slot rings at its own second",
         Twelve(),
         {"7:05:01 am", "", "7:05:00 am"},
         Span(A - 1, A + 2),
         {A, A + 1}},
        {"a skipped second rings once at the next tick",
         Twelve(),
         {"7:05:00 am"},
         {A - 2, A + 1, A + 2},
         {A + 1}},
        {"a gap of exactly 300 s still catches up", Twelve(), {"7:05:00 am"}, {A - 1, A + 299}, {A + 299}},
        {"the last skipped second of a 300 s gap", Twelve(), {"7:05:00 am"}, {A - 299, A + 1}, {A + 1}},
        {"after a gap of 301 s an alarm 300 s late still rings",
         Twelve(),
         {"7:05:00 am"},
         {A - 1, A + 300},
         {A + 300}},
        {"after a gap of 302 s an alarm 301 s late does not", Twelve(), {"7:05:00 am"}, {A - 1, A + 301}, {}},
        {"a gap of 301 s still rings at the current second", Twelve(), {"7:05:00 am"}, {A - 301, A}, {A}},
        {"two ticks in one second ring once", Twelve(), {"7:05:00 am"}, {A - 1, A, A, A + 1}, {A}},
        {"the first tick does not look back", Twelve(), {"7:05:00 am"}, {A + 1, A + 2}, {}},
        {"clock set back checks only the current second", Twelve(), {"7:05:00 am"}, {A + 10, A - 2}, {}},
        {"an alarm in the replayed span rings again",
         Twelve(),
         {"7:05:00 am"},
         Join({A - 1, A, A + 1, A + 60}, Span(A - 5, A + 1)),
         {A, A}},
        {"clock set back into a gap rings when its second comes round",
         Twelve(),
         {"7:05:00 am"},
         {A + 10, A - 2, A + 3},
         {A + 3}},
    };
    for (const Scenario& row : table) {
        SCOPED_TRACE(row.name);
        ClearAllAlarmSlots();
        for (std::size_t i = 0; i < row.slots.size(); ++i)
            SetAlarmSlot(static_cast<int>(i) + 1, row.slots[i]);
        // A new check for each row, or the last tick of the row before would count as the previous
        // tick and start a catch-up.
        Ticker ticker(row.settings);
        for (std::int64_t t : row.ticks) ticker.Tick(t);
        EXPECT_EQ(ticker.ringer.ringTicks, row.expectedRings);
        // Catches a ring that is cut short or beeps too often, which the tick list alone would not
        // show.
        EXPECT_EQ(ticker.ringer.beeps, 100 * static_cast<int>(row.expectedRings.size()));
    }
}

// However long the gap since the previous tick, an alarm second that passed
// in it rings at the next tick if it is at most five minutes late, and once.
TEST_F(AlarmCheckTest, CatchUpDependsOnTheAlarmsLatenessNotOnTheGap) {
    struct Row {
        std::int64_t gap;                 // seconds between the two ticks
        std::int64_t late;                // how long before the second tick the alarm second was
        std::vector<std::int64_t> rings;  // ticks that ring, as seconds after the alarm second
    };
    // One row a gap, four lateness cases a row.
    // clang-format off
    const std::vector<Row> table = {
        {301, 1, {1}},   {301, 10, {10}},   {301, 299, {299}},   {301, 301, {0}},  // the first tick's own second
        {360, 1, {1}},   {360, 10, {10}},   {360, 299, {299}},   {360, 301, {}},
        {600, 1, {1}},   {600, 10, {10}},   {600, 299, {299}},   {600, 301, {}},
        {2 * Day + 5, 10, {10}},  // a machine that slept for two days
    };
    // clang-format on
    const std::int64_t A = At0705;
    for (const Row& row : table) {
        SCOPED_TRACE("gap " + std::to_string(row.gap) + " s, the alarm " + std::to_string(row.late) +
                     " s late");
        ClearAllAlarmSlots();
        SetAlarmSlot(1, "7:05:00 am");
        Ticker ticker(Twelve());
        // The second tick is placed by lateness and the first by the gap. With gap 360 and late
        // 301 the ticks are A - 59 and A + 301: the alarm lies between them but is too late. With
        // gap 301 and late 301 the first tick is A itself and rings there. In the two-day row the
        // alarm of the day before also lies in the gap, but only the one 10 s late rings.
        const std::int64_t now = A + row.late;
        ticker.Tick(now - row.gap);
        ticker.Tick(now);
        // The seconds after: nothing rings again.
        ticker.TickEverySecond(now + 1, now + 400);
        std::vector<std::int64_t> expected;
        for (std::int64_t after : row.rings) expected.push_back(A + after);
        EXPECT_EQ(ticker.ringer.ringTicks, expected);
        EXPECT_EQ(ticker.ringer.beeps, 100 * static_cast<int>(expected.size()));
    }
}

TEST_F(AlarmCheckTest, EachRingRestoresThenRequestsOneHundredBeeps) {
    struct Row {
        const char* name;
        std::vector<std::string> slots;
        std::vector<std::int64_t> ticks;
        std::string pattern;
    };
    const std::int64_t A = At0705;
    // The pattern proves that one ring finishes its beeps before the next begins; interleaved
    // rings would read "RRBB". In the last row the tick at A + 2 covers A, A + 1 and A + 2, so
    // both slots ring in that one tick.
    const std::vector<Row> table = {
        {"one slot", {"7:05:00 am"}, {A}, "RB"},
        {"two slots with the same time ring in slot order",
         {"", "7:05:00 am", "", "7:05:00 AM"},
         {A},
         "RBRB"},
        {"five slots with the same time",
         {"7:05:00 am", "7:05:00 am", "7:05:00 am", "7:05:00 am", "7:05:00 am"},
         {A},
         "RBRBRBRBRB"},
        {"skipped seconds and the current one", {"7:05:00 am", "7:05:02 am"}, {A - 1, A + 2}, "RBRB"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        ClearAllAlarmSlots();
        for (std::size_t i = 0; i < row.slots.size(); ++i)
            SetAlarmSlot(static_cast<int>(i) + 1, row.slots[i]);
        Ticker ticker(Twelve());
        for (std::int64_t t : row.ticks) ticker.Tick(t);
        EXPECT_EQ(ticker.ringer.pattern, row.pattern);
    }
}

TEST_F(AlarmCheckTest, StoresAllFiveResultsBeforeTheFirstRing) {
    SetAlarmSlot(1, "7:05:00 am");  // equal
    SetAlarmSlot(2, "7:05:01 am");  // the clock text orders before it
    SetAlarmSlot(3, "");            // unset: the clock text is longer
    SetAlarmSlot(4, "7:05:00 AM");  // equal after upper-casing
    SetAlarmSlot(5, "7:04:59 am");  // the clock text orders after it
    Ticker ticker(Twelve());
    ticker.Tick(At0705);

    const std::vector<std::int16_t>& seen = ticker.ringer.matchesAtFirstRing;
    // Stops the test if nothing rang, since the snapshot would be empty and the indexing below
    // would run past its end.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], 0);
    // The sign is that of the clock text compared with the slot: "7:05:00" orders before
    // "7:05:01", so the result is negative.
    EXPECT_LT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(seen[3], 0);
    EXPECT_GT(seen[4], 0);
    EXPECT_EQ(ticker.ringer.ringTicks.size(), 2u);
    // Ringing must leave the stored results as they were at the first ring.
    for (int k = 1; k <= AlarmSlotCount; ++k)
        EXPECT_EQ(AlarmMatch(k), seen[static_cast<std::size_t>(k - 1)]) << "slot " << k;
}

TEST_F(AlarmCheckTest, ResultsFollowTheLabelTextAndTheSlotsOfThisTick) {
    Ticker ticker(Twelve());
    SetAlarmSlot(1, "7:05:00 am");
    ticker.Tick(At0705);
    EXPECT_EQ(AlarmMatch(1), 0);

    // A second tick in the same second: the results are computed anew from
    // the slots as they are now, but nothing rings again.
    SetAlarmSlot(1, "7:06:00 am");
    SetAlarmSlot(2, "7:05:00 am");
    ticker.Tick(At0705);
    EXPECT_NE(AlarmMatch(1), 0);
    EXPECT_EQ(AlarmMatch(2), 0);
    EXPECT_EQ(ticker.ringer.ringTicks, (std::vector<std::int64_t>{At0705}));

    // The changed slot rings at its new time and no longer at its old one.
    ticker.TickEverySecond(At0705 + 1, At0705 + 61);
    ticker.Tick(At0705 + Day);
    // Slot 1 rings at 7:06:00, 60 s on, and slot 2 at 7:05:00 the next day. Slot 2 was given its
    // time after that second had already rung, so it does not ring on the first day.
    EXPECT_EQ(ticker.ringer.ringTicks, (std::vector<std::int64_t>{At0705, At0705 + 60, At0705 + Day}));

    // The results come from the label text as given, not from the clock.
    ClearAllAlarmSlots();
    SetAlarmSlot(3, "LABEL");
    // Bypasses Tick, so the fake clock and the ringer's tick still stand at the second before. The
    // text is no time at all, yet it matches the slot once case is ignored, and it rings.
    ticker.check.Run("label", At0705 + Day + 1, ticker.settings);
    EXPECT_EQ(AlarmMatch(3), 0);
    EXPECT_EQ(ticker.ringer.ringTicks.size(), 4u);
}

TEST_F(AlarmCheckTest, DaylightSavingChangesInBerlin) {
    WEKKARY_SKIP_IF_MISSING(requirements::MissingZone("Europe/Berlin"));
    // Replaces the fixture's UTC until this test ends. As a local it is destroyed before the
    // fixture's own guard.
    TimeZoneGuard berlin("Europe/Berlin");
    struct Row {
        const char* name;
        std::string slot;
        std::int64_t from, to;
        int step;          // seconds between ticks
        int ticksPerStep;  // ticks in each of those seconds
        std::vector<std::int64_t> expectedRings;
    };
    const std::int64_t halfPast = 30 * 60;
    // In autumn 2:30 am comes at 00:30 UTC and again at 01:30 UTC. With ticks 7 s apart from Oct25
    // + 2, the first ticks at or after those seconds are 1801 and 5406, hence the + 1 and + 6. In
    // spring the clock goes from 1:59:59 to 3:00:00, so 2:30 never comes. The last row ticks at
    // 3597 and 3600, and the alarm at 3599 rings one second late, across the change.
    const std::vector<Row> table = {
        {"repeated autumn hour rings at both occurrences",
         "2:30:00 am",
         Oct25,
         Oct25 + 2 * 3600,
         1,
         1,
         {Oct25 + halfPast, Oct25 + 3600 + halfPast}},
        {"repeated autumn hour with two ticks a second",
         "2:30:00 am",
         Oct25,
         Oct25 + 2 * 3600,
         1,
         2,
         {Oct25 + halfPast, Oct25 + 3600 + halfPast}},
        {"repeated autumn hour with ticks 7 s apart",
         "2:30:00 am",
         Oct25 + 2,
         Oct25 + 2 * 3600,
         7,
         1,
         {Oct25 + halfPast + 1, Oct25 + 3600 + halfPast + 6}},
        {"skipped spring hour does not ring", "2:30:00 am", Mar29, Mar29 + 2 * 3600, 1, 1, {}},
        {"skipped spring hour with ticks 7 s apart", "2:30:00 am", Mar29, Mar29 + 2 * 3600, 7, 1, {}},
        {"the hour after the spring change rings once",
         "3:30:00 am",
         Mar29,
         Mar29 + 2 * 3600,
         1,
         1,
         {Mar29 + 3600 + halfPast}},
        {"the second before the spring change caught up",
         "1:59:59 am",
         Mar29 + 3600 - 3,
         Mar29 + 3600 + 3,
         3,
         1,
         {Mar29 + 3600}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        ClearAllAlarmSlots();
        SetAlarmSlot(1, row.slot);
        Ticker ticker(Twelve());
        for (std::int64_t t = row.from; t <= row.to; t += row.step) {
            // With two ticks a step the same epoch second is passed twice, which must not add a
            // ring.
            for (int i = 0; i < row.ticksPerStep; ++i) ticker.Tick(t);
        }
        EXPECT_EQ(ticker.ringer.ringTicks, row.expectedRings);
    }
}

}  // namespace
