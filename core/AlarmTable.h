#pragma once

// The five program-wide alarm slots and the results of the latest check.

#include <cstdint>
#include <string>
#include <string_view>

constexpr int AlarmSlotCount = 5;

// Slot k (1..5) for AlarmTime1..AlarmTime5; empty means unset. The table does no
// checking of its own beyond the 255-byte cut.
const std::string& ReadAlarmSlot(int k);
void SetAlarmSlot(int k, std::string_view text);
void ClearAlarmSlot(int k);
void ClearAllAlarmSlots();

// AlarmMatch1..AlarmMatch5 of the latest check.
std::int16_t AlarmMatch(int k);
void SetAlarmMatch(int k, std::int16_t value);
