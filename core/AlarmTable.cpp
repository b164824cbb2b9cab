/*
 * Keeps five alarm texts and five comparison results in file-scope variables, reached through two
 * parallel tables of pointers. Each numbered call passes one shared range check before its 1-based
 * number becomes an index. Texts are cut on the way in, so reading returns them as stored. Nothing
 * here locks, so calls from several threads need outside ordering.
 */
#include "core/AlarmTable.h"

#include <array>
#include <cassert>

#include "core/TimeText.h"

namespace {

// The five slots, empty (unset) at start, and the results of the latest check.
std::string AlarmTime1, AlarmTime2, AlarmTime3, AlarmTime4, AlarmTime5;
// Zero is also CompareExact's result for equal texts, so these mean something only after
// SetAlarmMatch has stored a check.
std::int16_t AlarmMatch1 = 0, AlarmMatch2 = 0, AlarmMatch3 = 0, AlarmMatch4 = 0, AlarmMatch5 = 0;

const std::array<std::string*, AlarmSlotCount> AlarmTimes = {&AlarmTime1, &AlarmTime2, &AlarmTime3,
                                                             &AlarmTime4, &AlarmTime5};
const std::array<std::int16_t*, AlarmSlotCount> AlarmMatches = {&AlarmMatch1, &AlarmMatch2, &AlarmMatch3,
                                                                &AlarmMatch4, &AlarmMatch5};

// A bad number stops a build with asserts; with NDEBUG the caller falls back instead.
bool ValidSlot(int k) {
    assert(k >= 1 && k <= AlarmSlotCount && "alarm slot numbers run from 1 to 5");
    return k >= 1 && k <= AlarmSlotCount;
}

}  // namespace

const std::string& ReadAlarmSlot(int k) {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    if (!ValidSlot(k))
        return none;
    return *AlarmTimes[static_cast<std::size_t>(k - 1)];
}

void SetAlarmSlot(int k, std::string_view text) {
    if (!ValidSlot(k))
        return;
    AlarmTimes[static_cast<std::size_t>(k - 1)]->assign(CutText(text));
}

void ClearAlarmSlot(int k) {
    if (!ValidSlot(k))
        return;
    AlarmTimes[static_cast<std::size_t>(k - 1)]->clear();
}

void ClearAllAlarmSlots() {
    for (std::string* slot : AlarmTimes) slot->clear();
}

std::int16_t AlarmMatch(int k) {
    if (!ValidSlot(k))
        return 0;
    return *AlarmMatches[static_cast<std::size_t>(k - 1)];
}

void SetAlarmMatch(int k, std::int16_t value) {
    if (!ValidSlot(k))
        return;
    *AlarmMatches[static_cast<std::size_t>(k - 1)] = value;
}
