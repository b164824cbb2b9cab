/*
 * Checks the alarm table: slot texts are kept byte for byte up to a length limit, and each slot
 * has a numeric result stored apart from its text. Slots are numbered from 1. The table outlives a
 * test, so the fixture clears the slots after each one.
 */
#include "core/AlarmTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AlarmTableTest : public ::testing::Test {
protected:
    void TearDown() override { ClearAllAlarmSlots(); }
};

TEST_F(AlarmTableTest, SlotsStartEmptyAndKeepTheirOwnTexts) {
    for (int k = 1; k <= AlarmSlotCount; ++k) {
        EXPECT_EQ(ReadAlarmSlot(k), "") << "slot " << k;
        EXPECT_EQ(AlarmMatch(k), 0) << "slot " << k;
    }
    for (int k = 1; k <= AlarmSlotCount; ++k) SetAlarmSlot(k, std::to_string(k) + ":00:00 am");
    ClearAlarmSlot(3);
    SetAlarmSlot(5, " anything at all ");
    const char* expected[] = {"1:00:00 am", "2:00:00 am", "", "4:00:00 am", " anything at all "};
    for (int k = 1; k <= AlarmSlotCount; ++k) EXPECT_EQ(ReadAlarmSlot(k), expected[k - 1]) << "slot " << k;

    ClearAllAlarmSlots();
    for (int k = 1; k <= AlarmSlotCount; ++k) EXPECT_EQ(ReadAlarmSlot(k), "") << "slot " << k;
}

TEST_F(AlarmTableTest, LongTextsAreCutTo255BytesOnACharacterBoundary) {
    struct Row {
        const char* name;
        std::string text;
        std::string stored;
    };
    // With the two-byte character behind it the text has 256 bytes. A plain cut at 255 would keep
    // half of the character, so 254 bytes remain.
    const std::string e254(254, 'e');
    const Row table[] = {
        {"255 bytes stay whole", std::string(255, 'a'), std::string(255, 'a')},
        {"256 bytes lose the last", std::string(256, 'a'), std::string(255, 'a')},
        {"a two-byte character across the limit is dropped whole", e254 + "\xC3\xA9", e254},
        {"a two-byte character ending at the limit stays", std::string(253, 'e') + "\xC3\xA9x",
         std::string(253, 'e') + "\xC3\xA9"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        SetAlarmSlot(2, row.text);
        EXPECT_EQ(ReadAlarmSlot(2), row.stored);
    }
}

TEST_F(AlarmTableTest, ResultsArePairedWithTheirSlotByNumber) {
    // A different value for each slot, so a result filed under a wrong number cannot pass.
    for (int k = 1; k <= AlarmSlotCount; ++k) SetAlarmMatch(k, static_cast<std::int16_t>(-k * 100));
    for (int k = 1; k <= AlarmSlotCount; ++k) EXPECT_EQ(AlarmMatch(k), -k * 100) << "slot " << k;
    ClearAllAlarmSlots();  // the results are the check's, not the dialog's
    EXPECT_EQ(AlarmMatch(4), -400);
    // The fixture clears only the slots, so the results have to be set back to zero by hand.
    for (int k = 1; k <= AlarmSlotCount; ++k) SetAlarmMatch(k, 0);
}

}  // namespace
