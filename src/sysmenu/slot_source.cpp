// The save slots as the slot menus see them.
#include "sysmenu/slot_source.h"

#include <algorithm>

#include "persist/define_switches.h"
#include "platform/codepage.h"

SlotSummary SummariseSlot(int32_t) { return {}; }

SlotMenuWords CurrentSlotMenuWords() {
  return {Utf8ToSjis("＜セーブ＞"), Utf8ToSjis("＜ロード＞"), Utf8ToSjis("しおり")};
}

int32_t OfferedSlotCount() { return std::clamp(defineSwitches.saveNumber, 0, kMaxSaveNumber); }

void WriteSlotFromMenu(int32_t) {}
