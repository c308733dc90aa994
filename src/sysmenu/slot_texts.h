// The texts of the slot menus: each slot's line and the label the confirmation names it by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sysmenu/slot_source.h"

// A save comment longer than this many bytes is cut (at a character boundary) in the slot's line.
inline constexpr size_t kSlotCommentShownBytes = 24;

// n in full-width digits, Shift-JIS ("０", "１", ..., "２０").
std::string FullWidthNumber(int32_t n);
// The line of slot `number` (from 1) in a menu of `count` slots: the slot word, the number (after a full-width
// space for 1 to 9 when the menu has ten slots or more), a full-width space, and then the time the slot was
// written, its save comment when it has one, or dashes when it is empty.
std::string SlotLine(std::string_view slotWordSjis, int32_t number, int32_t count, const SlotSummary& slot);
// The part of a slot's line that names it: the slot word and the number.
std::string SlotLabel(std::string_view slotWordSjis, std::string_view lineSjis, int32_t count);
